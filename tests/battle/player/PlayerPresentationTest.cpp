// What the turn player's touches and poses tell others: the tutorial's steps, the battle screen's
// guides, the aim pose from the service shot, the stage light and the tutorial's shot controller.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/flow/GameShotController.h"
#include "battle/flow/ShotAimPose.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/player/PlayerStage.h"
#include "battle/standin/TutorialScriptStandIn.h"
#include "engine/scene/SceneObject.h"
#include "framework/input/TouchManager.h"

namespace battle_test {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using Framework::Touch::TouchGesture;
using Ovani::PlayerBaseController;
using Ovani::Battle::TutorialProgress;
using Ovani::Battle::TutorialScriptStandIn;
using Ovani::Battle::TutorialStepInput;
using OvaniTest::Touch;

// A solo battle in play with this client's turn player, its manager and a tutorial script.
struct Played {
    BattleWorld battle;
    Ovani::PlayerManager* manager = nullptr;
    PlayerBaseController* player = nullptr;
    std::shared_ptr<TutorialScriptStandIn> script = std::make_shared<TutorialScriptStandIn>();

    Played() {
        battle.Start();
        battle.Do([] { Ovani::AppNetworkManager::Current().OnLoadingEnd(); });
        battle.ForcePlay();
        battle.world().Provide<TutorialScriptStandIn>(script);
        battle.Do([this] {
            manager = Engine::SceneObject::Create("PlayerManager")->AddComponent<Ovani::PlayerManager>();
            player = OvaniTest::MakeSwingPlayer(OvaniTest::MakeJudgeGuide());
            manager->Add(player);
            manager->SetCurrentPlayerController(0);
        });
    }
};

TEST(PlayerPresentationTest, TheTutorialGoesOnOnlyAtTheStepThatWaitsForThatTouch) {
    Played s;
    s.battle.Do([&] {
        PlayerBaseController* p = s.player;
        // Outside the tutorial battle a touch never moves the script.
        s.script->stepInput = TutorialStepInput::Touch;
        p->OnTouchEvent(Touch(TouchGesture::Began, Vector2(10, 10)));
        EXPECT_EQ(s.script->tutorialProgress, TutorialProgress::ServiceShot);

        s.battle.director->isTutorialPlay_ = true;
        // A step that waits for a touch goes on once; touches on the frames after it wait for the
        // script's next instruction.
        for (int i = 0; i < 4; ++i) p->OnTouchEvent(Touch(TouchGesture::Began, Vector2(10, 10)));
        EXPECT_EQ(s.script->tutorialProgress, TutorialProgress::ReturnTapBall);
        p->OnTouchEvent(Touch(TouchGesture::LongPress, Vector2(10, 10)));

        // The flick step: a touch that begins, or a paused tap, leaves it waiting; a paused flick
        // of a begun touch moves it on, and a flick with no touch begun does not.
        s.script->stepInput = TutorialStepInput::Flick;
        p->OnTouchEvent(Touch(TouchGesture::Began, Vector2(10, 10)));
        p->OnTouchEvent(Touch(TouchGesture::LongPress, Vector2(10, 10)));
        s.manager->PausedAll();
        p->OnTouchEvent(Touch(TouchGesture::Flick, Vector2(10, 60)));
        p->OnTouchEvent(Touch(TouchGesture::Began, Vector2(10, 10)));
        p->OnTouchEvent(Touch(TouchGesture::Tap, Vector2(10, 10)));
        EXPECT_EQ(s.script->tutorialProgress, TutorialProgress::ReturnTapBall);
        EXPECT_FALSE(p->Control().IsBeginDrag());
        p->OnTouchEvent(Touch(TouchGesture::Began, Vector2(10, 10)));
        p->OnTouchEvent(Touch(TouchGesture::Flick, Vector2(10, 60)));
        EXPECT_EQ(s.script->tutorialProgress, TutorialProgress::ReturnFlickBall);

        // A paused tap moves on a step that waits for any touch.
        s.script->stepInput = TutorialStepInput::Touch;
        p->OnTouchEvent(Touch(TouchGesture::Began, Vector2(10, 10)));
        p->OnTouchEvent(Touch(TouchGesture::Tap, Vector2(10, 10)));
        EXPECT_EQ(s.script->tutorialProgress, TutorialProgress::DefeatEnemy);
        s.manager->UnPausedAll();
    });
}

TEST(PlayerPresentationTest, TheBattleScreenGuidesFollowTheStickTheReleaseAndTheReturningFlick) {
    Played s;
    Ovani::BallBaseController* ball = s.battle.EnterBall({0, 0, 0}, 180.0f, 3000, 0.0f);
    ASSERT_NE(ball, nullptr);
    const auto& calls = s.battle.standIns->controlGuide->calls;
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.name);
        return out;
    };
    s.battle.Do([&] {
        PlayerBaseController* p = s.player;
        p->OnTouchEvent(Touch(TouchGesture::Began, Vector2(100, 100)));
        p->OnTouchEvent(Touch(TouchGesture::Drag, Vector2(150, 100)));
        ASSERT_EQ(calls.size(), 1u);
        // The guide runs from the stick's centre, pulled to its radius, to the finger.
        EXPECT_EQ(calls[0].name, "Drag");
        EXPECT_EQ(calls[0].begin, Vector2(130, 100));
        EXPECT_EQ(calls[0].position, Vector2(150, 100));

        // A flick that returns the ball shows its stroke, then the release ends the stick's guide
        // and marks the finger.
        Framework::Touch::TouchParameter flick = Touch(TouchGesture::Flick, Vector2(100, 40));
        flick.BeginPosition = Vector2(100, 100);
        p->OnTouchEvent(flick);
        ASSERT_EQ(p->Control().HitBallLists().size(), 1u);
        EXPECT_EQ(names(), (std::vector<std::string>{"Drag", "Flick", "DragCancel", "Tap"}));
        EXPECT_EQ(calls[1].begin, Vector2(100, 100));
        EXPECT_EQ(calls[1].position, Vector2(100, 40));
        EXPECT_EQ(calls[3].position, Vector2(100, 40));

        // A tap at nothing, and a release with no touch begun, show no flick; the latter nothing.
        ball->transform()->set_position(Vector3(0, 0, 20));
        p->Wait();
        p->OnTouchEvent(Touch(TouchGesture::Began, Vector2(10, 10)));
        p->OnTouchEvent(Touch(TouchGesture::Tap, Vector2(12, 10)));
        p->OnTouchEvent(Touch(TouchGesture::Tap, Vector2(12, 10)));
        EXPECT_EQ(names(), (std::vector<std::string>{"Drag", "Flick", "DragCancel", "Tap", "DragCancel", "Tap"}));
    });
}

TEST(PlayerPresentationTest, TheChestAndHeadLeanTowardTheServiceAimAtMostThirtyDegrees) {
    namespace Aim = Ovani::Battle::ShotAimPose;
    struct Case {
        float angle, limit, chest, head;
    } cases[] = {
        {0, 100, 0, 0}, {50, 100, 15, 15}, {-50, 100, -15, 345}, {250, 100, 30, 30}, {-250, 100, -30, 330}, {25, 50, 15, 15},
    };
    for (const Case& c : cases) {
        const Aim::Pose pose = Aim::Of(c.angle, c.limit);
        EXPECT_EQ(pose.chest, Vector3(0, c.chest, 0)) << c.angle;
        EXPECT_EQ(pose.head, Vector3(0, c.head, 0)) << c.angle;
    }

    // The director's aim (its own, or mirrored from the room) poses the turn character: the body
    // faces the last drawn aim, and turns back to the front once the aim passes the limit.
    Played s;
    s.battle.Do([&] {
        Ovani::GameShotController& shot = *s.battle.director->gameShotController;
        shot.Simulated(40.0f, Ovani::BallSkillShotType::Normal);
        s.battle.director->ShotDragEvent(50.0f);
        EXPECT_EQ(s.player->nextRotation, Engine::Quaternion::Euler(0, 40, 0));
        EXPECT_EQ(s.player->ChestRotation(), Vector3(0, 15, 0));
        s.battle.director->ShotDragEvent(-150.0f);
        EXPECT_EQ(s.player->nextRotation, Engine::Quaternion::identity());
        EXPECT_EQ(s.player->HeadRotaion(), Vector3(0, 330, 0));
    });
}

TEST(PlayerPresentationTest, TheDisplayModeSwitchesTheStageLightAndTheTutorialShotFollowsTheAura) {
    Played s;
    s.battle.Do([&] {
        const auto& lights = s.battle.standIns->background->lightModes;
        s.player->SwitchDispMode(Ovani::Battle::ModelMode::High);
        s.player->SwitchDispMode(Ovani::Battle::ModelMode::High);
        s.player->SwitchDispMode(Ovani::Battle::ModelMode::Low);
        EXPECT_THAT(lights, testing::ElementsAre("event", "event", "game"));

        if (!Framework::Touch::TouchManager::Instance()) {
            Engine::SceneObject::Create("TouchManager")->AddComponent<Framework::Touch::TouchManager>();
        }
        Ovani::GameShotController& shot = *s.battle.director->gameShotController;
        shot.SetDisable();
        using Ovani::Battle::PlayerEffectController;
        // Only the tutorial battle's special-shot step hands the shot to the aura.
        s.player->PlayEffect(PlayerEffectController::ID::SpecialShot);
        EXPECT_FALSE(shot.IsEnabled());
        s.battle.director->isTutorialPlay_ = true;
        s.player->PlayEffect(PlayerEffectController::ID::SpecialShot);
        EXPECT_FALSE(shot.IsEnabled());
        s.script->isSpecialShot = true;
        s.player->PlayEffect(PlayerEffectController::ID::SpecialShot);
        EXPECT_TRUE(shot.IsEnabled());
        s.player->StopEffect(PlayerEffectController::ID::SpecialShot);
        EXPECT_FALSE(shot.IsEnabled());
    });
}

}  // namespace
}  // namespace battle_test
