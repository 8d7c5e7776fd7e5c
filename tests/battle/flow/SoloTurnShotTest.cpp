// A solo turn's shot on a loaded battle: the service shot's aim unlocks after the floor hint's
// second, the drag and tap release the shot through the room's ExitShot, PlayWait passes to Play
// on GoPlay, and Play launches the served ball along the aim at the serve's speed; the finished
// ball's end goes out once and moves the turn on to the item move.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/standin/PresentationStandIns.h"
#include "battle/standin/TurnPresentationStandIn.h"

namespace {

using battle_test::BattleWorld;
using Framework::Touch::TouchGesture;
using Ovani::GameStateID;

using battle_test::Aim;

TEST(SoloTurnShot, AimUnlocksReleasesAndLaunchesTheServedBall) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    Ovani::BallBaseController* ball = battle.EnterBall({0, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
    ASSERT_NE(ball, nullptr);
    battle.Do([&] { battle.director->GoShot(); });
    battle.Frames(1);
    ASSERT_EQ(battle.director->CurrentState(), GameStateID::ServiceShot);

    // Before the hint's second the aim is locked: a drag starts nothing.
    battle.Frames(20);
    Aim(battle, TouchGesture::Began, 540, 900);
    EXPECT_FALSE(battle.director->gameShotController->IsBeginDrag());
    battle.Frames(10);
    ASSERT_TRUE(battle.director->gameShotController->isActive);

    // Pulled down and to the left: a positive aim of about 26.6 degrees.
    Aim(battle, TouchGesture::Began, 540, 900);
    Aim(battle, TouchGesture::Drag, 440, 700);
    Aim(battle, TouchGesture::Tap, 440, 700);
    const float aim = std::atan2(200.0f, -100.0f) * 57.29578f - 90.0f;
    EXPECT_NEAR(battle.director->ShotAngle, -(aim + 180.0f), 1e-3f);
    EXPECT_FLOAT_EQ(battle.director->shotPower, 0.5f);
    EXPECT_EQ(battle.director->NextState(), GameStateID::PlayWait);
    battle.Frames(3);
    ASSERT_EQ(battle.director->CurrentState(), GameStateID::Play);
    EXPECT_TRUE(battle.director->isPlay());
    // Launched along the aim (yaw 180 - ShotAngle is the aim itself) at the serve's speed.
    EXPECT_FLOAT_EQ(ball->speedPower, 0.5f);
    const float yaw = ball->transform()->eulerAngles().y;
    EXPECT_NEAR(std::fmod(yaw + 360.0f, 360.0f), std::fmod(aim + 360.0f, 360.0f), 1e-2f);

    // The ball's end: reported once, and the turn moves to the item move.
    battle.Do([&] { ball->SetBallFlags(Ovani::Flag(Ovani::BallFlags::Finish)); });
    battle.Frames(2);
    EXPECT_EQ(battle.director->CurrentState(), GameStateID::WaitItemNextPosition);
    EXPECT_FALSE(battle.director->isPlay());
}

// A turn's sounds go through the battle's sound port, in order: the shot phase's call (the last
// challenge in the final wave), the ball's build sound as each pull begins, the cancelled aim's
// effect, and the audience at the turn's end.
TEST(SoloTurnShot, TheShotAndTheTurnOverSoundThroughTheBattlesSoundPort) {
    struct Case {
        int32_t waves;
        const char* phase;
    };
    for (const Case& c : {Case{3, "SE(80011)"}, Case{1, "SE(80012)"}}) {
        SCOPED_TRACE(c.waves);
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
        battle.Do([&] {
            battle.standIns->quest->waves = c.waves;
            sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(Engine::World::Current());
        });
        Ovani::BallBaseController* ball = battle.EnterBall({0, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
        ASSERT_NE(ball, nullptr);
        battle.Do([&] { battle.director->GoShot(); });
        battle.Frames(31);
        ASSERT_EQ(battle.director->CurrentState(), GameStateID::ServiceShot);
        // Pulled up past the limit: the aim is cancelled.
        Aim(battle, TouchGesture::Began, 540, 900);
        Aim(battle, TouchGesture::Drag, 540, 1100);
        Aim(battle, TouchGesture::Tap, 540, 1100);
        battle.Frames(31);
        // Then pulled straight down and released; the ball's end is the turn's end.
        Aim(battle, TouchGesture::Began, 540, 900);
        Aim(battle, TouchGesture::Drag, 540, 700);
        Aim(battle, TouchGesture::Tap, 540, 700);
        battle.Frames(3);
        ASSERT_EQ(battle.director->CurrentState(), GameStateID::Play);
        battle.Do([&] { ball->SetBallFlags(Ovani::Flag(Ovani::BallFlags::Finish)); });
        battle.Frames(2);
        ASSERT_EQ(battle.director->CurrentState(), GameStateID::WaitItemNextPosition);
        // The release's sound (20004) comes from the room's shot event, which the player's own
        // client runs too.
        EXPECT_EQ(sound->calls,
                  (std::vector<std::string>{c.phase, "SE(70001)", "SE(70002)", "SE(70001)", "SE(20004)", "Bgs(500005)"}));
    }
}

// The floor hint stands on the pull floor with the served ball's time: the whole seconds (99 at
// most, the tens digit only from 10 up) and the tenths. A drag hides it; a cancel shows it again.
TEST(SoloTurnShot, TheFloorHintShowsTheServedBallsTimeOnThePullFloor) {
    struct Case {
        int32_t life;
        int32_t tens, units, tenths;
        bool showTens;
    };
    for (const Case& c : {Case{12345, 9, 9, 4, true}, Case{950, 0, 9, 5, false}, Case{3000, 3, 0, 0, true}}) {
        SCOPED_TRACE(c.life);
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        ASSERT_NE(battle.EnterBall({0, 0, -5}, 0.0f, c.life, 0.0f, Ovani::ObjectState::Wait), nullptr);
        battle.Do([&] { battle.director->GoShot(); });
        battle.Frames(1);
        const auto& hint = battle.standIns->ui->floorHint;
        ASSERT_TRUE(hint.visible);
        EXPECT_FALSE(hint.tutorial);
        EXPECT_EQ(hint.position, battle.director->pullFloorPosition);
        EXPECT_EQ(hint.tens, c.tens);
        EXPECT_EQ(hint.units, c.units);
        EXPECT_EQ(hint.tenths, c.tenths);
        EXPECT_EQ(hint.showTens, c.showTens);
        battle.Frames(30);
        Aim(battle, TouchGesture::Began, 540, 900);
        Aim(battle, TouchGesture::Drag, 540, 700);
        EXPECT_FALSE(hint.visible);
        battle.Do([&] { battle.director->OnShotCancelDragEvent(); });
        EXPECT_TRUE(hint.visible);
        EXPECT_EQ(battle.standIns->ui->floorHintShows, 2);
    }
}

// A napalm ball is not rolled by the release: after its performance it jumps, without one it
// waits; either way the play button takes no press. Any other ball moves.
TEST(SoloTurnShot, TheReleaseJumpsANapalmBallAndMovesAnyOther) {
    struct Case {
        Ovani::ObjectID kind;
        bool performance;
        Ovani::ObjectState state;
        bool playButton;
    };
    for (const Case& c : {Case{Ovani::ObjectIDs::Ball_NapalmBall, true, Ovani::ObjectState::Jump, false},
                          Case{Ovani::ObjectIDs::Ball_NapalmBall, false, Ovani::ObjectState::Wait, false},
                          Case{Ovani::ObjectIDs::Ball_Normal, true, Ovani::ObjectState::Move, true}}) {
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        Ovani::BallBaseController* ball = battle.EnterBall({0, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
        ASSERT_NE(ball, nullptr);
        battle.Do([&] {
            ball->objectID = c.kind;  // the special balls' own kinds come later; the shot goes by the id
            battle.director->isDispSpecialShotPerformance = c.performance;
            battle.standIns->ui->playButtonInteractable = true;
            battle.director->SetupShot(false);
        });
        EXPECT_TRUE(ball->IsState(c.state));
        EXPECT_EQ(battle.standIns->ui->playButtonInteractable, c.playButton);
    }
}

// The shot's camera work and pulse, once per shot: the service shot ends any slow motion and
// frames the field through the game camera; a just-hit shot (after a return shot) shakes the
// camera as it leaves; the release brings the view back to its default field of view and gives the
// turn player's hand one medium pulse, unless vibration is off; leaving, the game camera again.
TEST(SoloTurnShot, TheReleaseShakesTheCameraForAJustHitAndPulsesOnce) {
    struct Case {
        const char* name;
        bool afterReturnShot, vibration;
        std::vector<std::string> calls;
    };
    // The service shot's end puts out the special-shot aura.
    const char* const kAuraOff = "SetTurnCharacterSpecialShotEffect(false)";
    // Play begins: the player list shows the shot.
    const char* const kShotMode = "SetPlayerListShotMode(true)";
    const Case cases[] = {
        {"a serve", false, true, {kAuraOff, "SetNextFieldOfView(55)", "Vibrate(1)", "SetNextFieldOfView(55)", kShotMode}},
        {"after a return shot", true, true,
         {"ShakeGameCamera()", kAuraOff, "SetNextFieldOfView(55)", "Vibrate(1)", "SetNextFieldOfView(55)", kShotMode}},
        {"vibration off", false, false, {kAuraOff, "SetNextFieldOfView(55)", "SetNextFieldOfView(55)", kShotMode}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        ASSERT_NE(battle.EnterBall({0, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait), nullptr);
        auto& turn = battle.standIns->turnPresentation->calls;
        auto& cameras = battle.standIns->cameras->calls;
        battle.Do([&] {
            battle.standIns->blur->BeginBlur();
            battle.director->isVibration = c.vibration;
            battle.director->isAfterReturnShot_ = c.afterReturnShot;
            turn.clear();
            cameras.clear();
            battle.director->GoShot();
        });
        battle.Frames(1);
        ASSERT_EQ(battle.director->CurrentState(), GameStateID::ServiceShot);
        EXPECT_FALSE(battle.standIns->blur->active);
        EXPECT_EQ(cameras, (std::vector<std::string>{"SwitchGameCamera()"}));
        battle.Frames(30);
        Aim(battle, TouchGesture::Began, 540, 900);
        Aim(battle, TouchGesture::Drag, 540, 700);
        Aim(battle, TouchGesture::Tap, 540, 700);
        battle.Frames(3);
        ASSERT_EQ(battle.director->CurrentState(), GameStateID::Play);
        EXPECT_EQ(turn, c.calls);
        EXPECT_FLOAT_EQ(battle.standIns->turnPresentation->nextFieldOfView, battle.director->gameShotController->defaultFOV);
        EXPECT_EQ(cameras, (std::vector<std::string>{"SwitchGameCamera()", "SwitchGameCamera()"}));
    }
}

// The floor hint's animation plays once through its clip: finished only once the clip's time has
// passed since it was shown, and a new showing starts it again.
TEST(SoloTurnShot, TheFloorHintsAnimationFinishesAfterItsClip) {
    Ovani::InfoServiceShotController hint;
    hint.clipLength = 0.5f;
    hint.Show(false, 3000);
    for (int i = 0; i < 14; ++i) hint.Update(1.0f / 30.0f);
    EXPECT_FALSE(hint.IsFinish());
    hint.Update(1.0f / 30.0f);
    EXPECT_TRUE(hint.IsFinish());
    EXPECT_TRUE(hint.IsEnableControl());  // the clip is shorter than the delay: 0.1 s before its end
    hint.Show(false, 3000);
    EXPECT_FALSE(hint.IsFinish());
    hint.Hide();
    hint.Update(1.0f);
    EXPECT_FALSE(hint.IsFinish());  // a hidden hint plays nothing
}

}  // namespace
