// The wood's nut drop on the whole road, in a room of two built the shipping way on the wood
// gallery's wave: the turn player sends the drop as the room's enemy-turn action (1050), the
// registry finds its actuator on both worlds, the wood rustles, the turn player takes the
// placeholders off their groups (1060), and each group, which does not go back, moves on to its
// nut formation: a drop of exactly two brings both nuts onto the field of both worlds.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GalleryWaveRoom.h"
#include "battle/enemy/EnemyPositionManager.h"
#include "battle/enemy/kinds/EnemyWoodController.h"
#include "battle/enemy/kinds/EnemyWoodNutsController.h"

namespace battle_test {
namespace {

using Ovani::Battle::EnemyManager;
using Ovani::Battle::EnemyWoodController;
using Ovani::Battle::EnemyWoodNutsController;

// tests/fixtures/master/gallery/wood: the wood with two placeholder groups (1 and 2, neither
// going back), each with a nut as its second formation, and a drop of exactly two.
constexpr uint32_t kWoodQuest = 9006, kWoodWave = 100001, kDropTwo = 100501;

EnemyWoodController* Wood(BattleSetup& s) { return FirstEnemy<EnemyWoodController>(s); }

// The dropped nuts standing on this world's field, by group.
std::vector<int32_t> DroppedNutGroups(BattleSetup& s) {
    return s.Do([&] {
        std::vector<int32_t> groups;
        for (auto* e : EnemyManager::Of(s.world())->Lists()) {
            auto* nut = dynamic_cast<EnemyWoodNutsController*>(e);
            if (nut && nut->IsDrop() && !nut->IsDisAppeared() && !nut->IsState(Ovani::ObjectState::Appear)) groups.push_back(nut->enemyGroupIndex());
        }
        return groups;
    });
}

TEST(WoodDropNutsRoom, ADropOfExactlyTwoBringsBothPlaceholderGroupsOnToTheirNutsOnBothWorlds) {
    BattleRoom room;
    StartAtFirstServe(room, kWoodQuest, kWoodWave);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    ASSERT_TRUE(room.Until([&] { return alice.Do([&] { return Wood(alice) != nullptr; }) && bob.Do([&] { return Wood(bob) != nullptr; }); }, 60));
    EXPECT_TRUE(DroppedNutGroups(alice).empty());
    SendEnemyTurnAction(alice, kDropTwo, alice.Do([&] { return Wood(alice)->guid().ToString(); }), std::vector<int32_t>{1, 2});
    const std::vector<int32_t> both{1, 2};
    const auto sorted = [](std::vector<int32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    ASSERT_TRUE(room.Until([&] { return sorted(DroppedNutGroups(alice)) == both && sorted(DroppedNutGroups(bob)) == both; }, 600))
        << DroppedNutGroups(alice).size() << " / " << DroppedNutGroups(bob).size();
    for (BattleSetup* s : {&alice, &bob}) {
        s->Do([&] {
            // Each placeholder group shows its nut formation; the wood rustled once and rests.
            auto* formations = dynamic_cast<Ovani::Battle::EnemyPositionManager*>(EnemyManager::Of(s->world())->positions());
            ASSERT_NE(formations, nullptr);
            for (int32_t g : both) EXPECT_EQ(formations->GetEnemyPositonGroup(g)->RootIndex(), 1) << g;
            EXPECT_EQ(Wood(*s)->dropNutsCount, 0);
        });
    }
    // No more than the two: the drop is spent on both.
    room.Until([&] { return false; }, 90);
    EXPECT_EQ(sorted(DroppedNutGroups(alice)), both);
    EXPECT_EQ(sorted(DroppedNutGroups(bob)), both);
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

}  // namespace
}  // namespace battle_test
