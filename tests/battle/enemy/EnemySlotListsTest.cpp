// An enemy's copies of its slot's lists: whatever the enemy held from its last set-up, it ends up
// with the new slot's list alone (none for none), on the storage it held.
#include "battle/enemy/EnemySlotLists.h"

#include <gtest/gtest.h>

#include "net/room/tables/WaveTables.h"

namespace Ovani::Battle {
namespace {

using Info = Table::EnemyActiveAttackInfo;

Info Attack(uint32_t skill, std::vector<int32_t> groups = {}) {
    Info a;
    a.EnemySkillTableID = skill;
    if (!groups.empty()) a.TargetGroupIndices = groups;
    return a;
}

std::optional<std::vector<uint32_t>> Skills(const SlotList<Info>& list) {
    if (!list) return std::nullopt;
    std::vector<uint32_t> out;
    for (const Info& a : *list) out.push_back(a.EnemySkillTableID);
    return out;
}

TEST(EnemySlotListsTest, ACopyHoldsTheSlotsListAloneWhateverTheEnemyHeldBefore) {
    const Table::List<Info> none;
    const Table::List<Info> empty = std::vector<Info>{};
    const Table::List<Info> two = std::vector<Info>{Attack(7), Attack(8, {1})};
    struct Held {
        const char* what;
        SlotList<Info> list;
    };
    for (const Table::List<Info>* from : {&none, &empty, &two}) {
        Held helds[] = {{"none", std::nullopt},
                        {"empty", SlotList<Info>(std::in_place)},
                        {"three with targets", SlotList<Info>(std::in_place, {Attack(1, {0, 2}), Attack(2), Attack(3, {4})})}};
        for (Held& held : helds) {
            SCOPED_TRACE(held.what);
            CopySlotList(held.list, *from);
            ASSERT_EQ(held.list.has_value(), from->has_value());
            if (!*from) continue;
            std::vector<uint32_t> want;
            for (const Info& a : **from) want.push_back(a.EnemySkillTableID);
            EXPECT_EQ(Skills(held.list), want);
            // The targets are the slot's, not what the entry held before.
            for (size_t k = 0; k < held.list->size(); ++k) EXPECT_EQ((*held.list)[k].TargetGroupIndices, (**from)[k].TargetGroupIndices);
        }
    }
}

TEST(EnemySlotListsTest, ACopyIsWrittenIntoTheRoomTheEnemyHolds) {
    SlotList<Info> list(std::in_place, {Attack(1), Attack(2), Attack(3)});
    const Info* room = list->data();
    CopySlotList(list, std::vector<Info>{Attack(9), Attack(10)});
    EXPECT_EQ(list->data(), room);
    EXPECT_EQ(Skills(list), (std::vector<uint32_t>{9, 10}));
}

}  // namespace
}  // namespace Ovani::Battle
