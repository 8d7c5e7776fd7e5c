// The companion balls' gallery quest (9021): its deck's cards carry the plasma, meteor and option
// moves of one gauge, and the scripted player makes every serve the gauge pays for a special shot
// of the turn's card (the test keeps the gauge full). Solo, every ball comes on with its
// companions and changes back to a normal ball, and the quest is won; in a room of two the two
// worlds make the same balls and bullets under the same Guids, end with the field lit again and
// agree at every barrier.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/actuator/BulletManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/skill/BallKinds.h"

namespace {

constexpr uint32_t kQuest = 9021;
// The companions: the plasma beam, the option's turrets and shots, the meteor shower and meteors.
const std::set<int32_t> kCompanions = {127, 171, 172, 400, 401};
// The special balls: plasma, option, meteor.
const std::set<int32_t> kBalls = {126, 170, 154};

// What one world has shown so far: its companions' and special balls' "guid:kind", the kinds,
// whether a normal ball came after a special one, and the field's darkest and last brightness.
struct Seen {
    std::set<std::string> objects;
    std::set<int32_t> kinds;
    bool normalAfterSpecial = false, special = false;
    float darkest = 1.0f, brightness = 1.0f;

    void Look(battle_test::BattleSetup& s) {
        s.Do([&] {
            battle_test::FillGaugeAtServe(s);
            for (const auto& ref : s.registry->lists()) {
                if (!ref) continue;
                const auto kind = static_cast<int32_t>(ref->objectID);
                if (!kCompanions.count(kind) && !kBalls.count(kind)) continue;
                kinds.insert(kind);
                objects.insert(ref->guid().ToString() + ":" + std::to_string(kind));
            }
            bool specialNow = false, normalNow = false;
            for (const auto* ball : s.balls->Balls()) {
                specialNow = specialNow || kBalls.count(static_cast<int32_t>(ball->objectID));
                normalNow = normalNow || ball->objectID == Ovani::ObjectIDs::Ball_Normal;
            }
            if (specialNow) special = true;
            if (special && normalNow && !specialNow) normalAfterSpecial = true;
            darkest = std::min(darkest, s.director->filterColor.r);
            brightness = s.director->filterColor.r;
        });
    }
};

void ExpectEveryCompanion(const Seen& seen) {
    for (int32_t kind : kBalls) EXPECT_TRUE(seen.kinds.count(kind)) << "ball " << kind;
    for (int32_t kind : kCompanions) EXPECT_TRUE(seen.kinds.count(kind)) << "bullet " << kind;
    EXPECT_TRUE(seen.normalAfterSpecial);
    // The special shots darkened the field and gave its light back.
    EXPECT_LT(seen.darkest, 0.99f);
    EXPECT_FLOAT_EQ(seen.brightness, 1.0f);
}

TEST(CompanionGallery, SoloEveryBallBringsItsCompanionsAndChangesBack) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kQuest, {});
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), battle_test::SpecialShotScript());
    Seen seen;
    battle_test::PlayBattle(battle, driver, 30 * 60 * 4, [&] { seen.Look(battle); });
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    EXPECT_TRUE(driver.IsWon());
    ExpectEveryCompanion(seen);
}

TEST(CompanionGallery, ARoomOfTwoMakesTheSameBallsAndBulletsAndAgreesAtEveryBarrier) {
    Seen seen[2];
    const auto run = battle_test::PlayGalleryRoom(2, kQuest, {}, 36000, battle_test::SpecialShotScript(),
                                                  [&seen](battle_test::BattleRoom& room, long long) {
                                                      for (size_t i = 0; i < 2; ++i) seen[i].Look(room.battle(i));
                                                  });
    battle_test::ExpectAllWonAlike(run);
    for (const Seen& s : seen) ExpectEveryCompanion(s);
    // Every companion and special ball stood on both worlds under the same Guid.
    EXPECT_EQ(seen[1].objects, seen[0].objects);
}

}  // namespace
