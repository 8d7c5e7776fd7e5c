// The tutorial script hears of a return only in the step that asks for that kind, and of a new
// enemy group only in tutorial play.
#include <gtest/gtest.h>

#include "battle/flow/TutorialHooks.h"
#include "battle/standin/TutorialScriptStandIn.h"

namespace {

using namespace Ovani::Battle;

TEST(TutorialHooksTest, ReturnsCountInTheirOwnStepAndGroupsOnlyInTheTutorial) {
    struct Case {
        TutorialProgress step;
        bool isFlick;
        int counted;
    };
    const Case cases[] = {
        {TutorialProgress::ReturnTapBall, false, 1},   {TutorialProgress::ReturnTapBall, true, 0},
        {TutorialProgress::ReturnFlickBall, true, 1},  {TutorialProgress::ReturnFlickBall, false, 0},
        {TutorialProgress::DefeatEnemy, false, 0},
    };
    for (const auto& c : cases) {
        TutorialScriptStandIn script;
        script.tutorialProgress = c.step;
        TutorialHooks::IncTutorialReturnCount(&script, c.isFlick);
        EXPECT_EQ(script.counter, c.counted) << static_cast<int>(c.step) << c.isFlick;
    }
    TutorialHooks::IncTutorialReturnCount(nullptr, true);  // no script: nothing

    TutorialScriptStandIn script;
    TutorialHooks::TutorialEntryEnemyFromGroupIndex(&script, false);
    EXPECT_FALSE(script.isAppearNewEnemyGroup);
    TutorialHooks::TutorialEntryEnemyFromGroupIndex(&script, true);
    EXPECT_TRUE(script.isAppearNewEnemyGroup);
}

}  // namespace
