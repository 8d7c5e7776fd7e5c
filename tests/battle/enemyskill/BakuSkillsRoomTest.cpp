// The baku's and the present boxes' skills on the whole road, in a room of two built the shipping
// way and played by the scripted player on the baku gallery's waves: the enemy turn or the box
// sends each skill as the room's enemy-turn action (1050), the registry finds its actuator on
// both clients, and the kind plays it there. Both worlds show the same and pass the same digests.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/enemy/kinds/EnemyBakuSaucerController.h"
#include "battle/enemy/kinds/EnemyXmasTreeController.h"
#include "battle/flow/GameManager.h"
#include "battle/standin/BattleStandIns.h"

namespace battle_test {
namespace {

using Ovani::Battle::EnemyBakuController;
using Ovani::Battle::EnemyBakuSaucerController;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyXmasTreeController;

constexpr uint32_t kQuest = 9004;
constexpr Ovani::EffectID kChargeBullet = static_cast<Ovani::EffectID>(202);

template <class Kind>
std::vector<Kind*> Standing(BattleSetup& s) {
    return s.Do([&] {
        std::vector<Kind*> out;
        for (EnemyBaseController* e : Ovani::Battle::EnemyManager::Of(s.world())->Lists()) {
            if (auto* k = dynamic_cast<Kind*>(e); k && !k->IsDown() && !k->IsDisAppeared()) out.push_back(k);
        }
        return out;
    });
}

TEST(BakuSkillsRoom, TheBakusTurnSkillsPlayAlikeOnBothWorlds) {
    // What each world showed of the baku's turn skills as the enemy turns fired them.
    struct Seen {
        std::set<int32_t> saucerPowers;
        bool shotLanded = false;
    };
    std::vector<Seen> seen(2);
    const auto watch = [&seen](BattleRoom& room, long long) {
        for (size_t i = 0; i < 2; ++i) {
            BattleSetup& s = room.battle(i);
            const auto bakus = Standing<EnemyBakuController>(s);
            if (bakus.empty()) continue;
            const EnemyBakuController* k = bakus.front();
            for (EnemyBakuSaucerController* saucer : Standing<EnemyBakuSaucerController>(s)) {
                if (saucer->IsState(Ovani::ObjectState::Attack)) seen[i].saucerPowers.insert(saucer->power);
            }
            seen[i].shotLanded = seen[i].shotLanded || (!seen[i].saucerPowers.empty() && k->Saucers().empty());
        }
    };
    const GalleryRun run = PlayGalleryRoom(2, kQuest, {98501}, 36000, GalleryScript(), watch);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(run.digests.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "first seat" : "second seat");
        EXPECT_TRUE(run.won[i]) << run.traces[i];
        // Three asked of two saucers: both fly, each taking 500 (attack 1000, rate 500).
        EXPECT_EQ(seen[i].saucerPowers, std::set<int32_t>{500});
        EXPECT_TRUE(seen[i].shotLanded);
    }
    EXPECT_EQ(run.digests[1], run.digests[0]);
}

TEST(BakuSkillsRoom, PresentBoxesChargeTheirTreeWithoutPausingThePlay) {
    struct Seen {
        size_t charges = 0, landed = 0;
        int32_t gauge = 0;
        bool paused = false;
    };
    std::vector<Seen> seen(2);
    const auto watch = [&seen](BattleRoom& room, long long) {
        for (size_t i = 0; i < 2; ++i) {
            BattleSetup& s = room.battle(i);
            const auto made = s.standIns->effects->Of(kChargeBullet);
            seen[i].charges = made.size();
            seen[i].landed = static_cast<size_t>(std::count_if(made.begin(), made.end(), [](const auto* e) { return e->destroyed && e->moves > 10; }));
            seen[i].paused = seen[i].paused || s.Do([&] { return Ovani::Battle::EnemyManager::Of(s.world())->IsActiveSkillPaused(); });
            for (const EnemyXmasTreeController* tree : Standing<EnemyXmasTreeController>(s)) seen[i].gauge = std::max(seen[i].gauge, tree->gaugeValue);
        }
    };
    const GalleryRun run = PlayGalleryRoom(2, kQuest, {98001}, 20000, GalleryScript(), watch);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(run.digests.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "first seat" : "second seat");
        EXPECT_TRUE(run.won[i]) << run.traces[i];
        // Each charge flew its arc on both and was given back; the play went on meanwhile.
        EXPECT_GE(seen[i].charges, 2u);
        EXPECT_EQ(seen[i].landed, seen[i].charges);
        EXPECT_FALSE(seen[i].paused);
        // 40000 a charge: the gauge filled on both.
        EXPECT_GE(seen[i].gauge, 80000);
    }
    EXPECT_EQ(seen[1].charges, seen[0].charges);
    EXPECT_EQ(run.digests[1], run.digests[0]);
}

}  // namespace
}  // namespace battle_test
