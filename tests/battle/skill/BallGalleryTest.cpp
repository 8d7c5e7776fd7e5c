// The balls' gallery quest (9003): its deck's cards each carry a special move of one gauge, and
// the scripted player makes every serve the gauge pays for a special shot of the next card (the
// test keeps the gauge full). The deck's ball skills come on as their own kinds, play through the
// special shot's performance and change back to a normal ball, and the quest is won.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "battle/FixtureQuest.h"
#include "battle/GalleryQuest.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/skill/BallKinds.h"
#include "battle/skill/SpecialShotWatch.h"

namespace {

namespace Kinds = Ovani::BallObjectIDs;

TEST(BallGallery, EveryBallOfTheDeckPlaysItsSpecialShotAndChangesBack) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, 9003, {});
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), battle_test::SpecialShotScript());
    std::set<int32_t> kinds;
    bool normalAfterSpecial = false;
    driver.Observe(0);
    for (long long frame = 1; frame <= 30 * 60 * 2 && !driver.IsOver(); ++frame) {
        // The gauge is full at every serve, so that each serve is the next card's special shot.
        battle.Do([&] {
            if (battle.director->CurrentState() == Ovani::GameStateID::ServiceShot) battle.director->specialShotParameter.Max();
        });
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        battle.Do([&] {
            bool special = false;
            for (const auto* ball : battle.balls->Balls()) {
                kinds.insert(static_cast<int32_t>(ball->objectID));
                special = special || ball->objectID != Ovani::ObjectIDs::Ball_Normal;
            }
            if (!kinds.empty() && kinds.size() > 1 && !special && !battle.balls->Balls().empty()) normalAfterSpecial = true;
        });
    }
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    EXPECT_TRUE(driver.IsWon());
    for (Ovani::ObjectID kind :
         {Kinds::Ball_AliceBall, Kinds::Ball_Multi_Parent, Kinds::Ball_Multi_Child, Kinds::Ball_SuperBall}) {
        EXPECT_TRUE(kinds.count(static_cast<int32_t>(kind))) << static_cast<int32_t>(kind);
    }
    EXPECT_TRUE(normalAfterSpecial);
}

// In a room of two through the gallery as it ships: every ball of the deck comes on alike on both
// worlds, only the turn's world sends damage, each changes back to a normal ball, the darkened
// moments end balanced with the player's easy mode as it was, and the digests agree.
TEST(BallGallery, InARoomOfTwoEveryBallPlaysAlikeAndChangesBack) {
    const std::set<Ovani::ObjectID> balls = {Kinds::Ball_AliceBall, Kinds::Ball_Multi_Parent, Kinds::Ball_Multi_Child,
                                             Kinds::Ball_SuperBall};
    battle_test::PlayGalleryRoomWatched(9003, balls, {}, 36000);
}

}  // namespace
