// The reduced touch control on a battle of the director's: a drag runs the current player
// through the room's PlayerMove, a release stops it, and nothing runs off the turn, out of play
// or in the middle of a swing.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/player/PlayerStage.h"
#include "battle/player/PlayerTouchControl.h"

namespace battle_test {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using Framework::Touch::TouchGesture;
using Ovani::ObjectState;
using Ovani::PlayerTouchControl;
using OvaniTest::Touch;

TEST(PlayerTouchControlTest, TheRunHeadsAcrossTheMiddleOnThePlayersLine) {
    struct Case {
        float x, expected;
    };
    for (const Case& c : std::vector<Case>{{0.5f, 0.5f}, {5.0f, 3.0f}, {-4.0f, -3.0f}, {3.0f, 3.0f}}) {
        const Vector3 target = PlayerTouchControl::MoveTarget(Vector3(c.x, 0.0f, 7.0f), -18.0f);
        EXPECT_EQ(target, Vector3(c.expected, 0.0f, -18.0f)) << c.x;
    }
}

struct TouchStage {
    Ovani::PlayerManager* manager = nullptr;
    Ovani::PlayerBaseController* player = nullptr;
};

TouchStage MakeTouchStage() {
    TouchStage s;
    s.manager = Engine::SceneObject::Create("PlayerManager")->AddComponent<Ovani::PlayerManager>();
    s.player = OvaniTest::MakeSwingPlayer(OvaniTest::MakeJudgeGuide());
    s.manager->Add(s.player);
    s.manager->SetCurrentPlayerController(0);
    return s;
}

TEST(PlayerTouchControlTest, ADragRunsTheCurrentPlayerAndTheReleaseStopsIt) {
    BattleWorld battle;
    battle.Start();
    battle.Do([] { Ovani::AppNetworkManager::Current().OnLoadingEnd(); });
    battle.ForcePlay();
    TouchStage s = battle.Do([] { return MakeTouchStage(); });
    PlayerTouchControl control(battle.world());

    battle.Do([&] {
        control.TouchEvent(Touch(TouchGesture::Began, Vector2(100, 100)));
        control.TouchEvent(Touch(TouchGesture::Drag, Vector2(150, 100)));
        EXPECT_TRUE(control.IsDrag());
    });
    battle.Frames(2);
    EXPECT_TRUE(battle.Do([&] { return s.player->IsState(ObjectState::Move); }));
    battle.Do([&] {
        s.player->dragDirection = Vector2(-20, 0);
        control.TouchEvent(Touch(TouchGesture::Tap, Vector2(150, 100)));
        EXPECT_FALSE(control.IsDrag());
        EXPECT_FALSE(control.IsBeginDrag());
        EXPECT_EQ(control.EndDragPosition(), Vector2(150, 100));
        EXPECT_TRUE(s.player->IsState(ObjectState::Wait));
        EXPECT_EQ(s.player->dragDirection, Vector2());

        // In the middle of a swing a drag is taken but runs nothing.
        s.player->Attack(false, nullptr, 0.0f);
        control.TouchEvent(Touch(TouchGesture::Began, Vector2(100, 100)));
        control.TouchEvent(Touch(TouchGesture::Stationary, Vector2(160, 100)));
        EXPECT_TRUE(control.IsDrag());
        // Any other gesture drops the touch.
        control.TouchEvent(Touch(TouchGesture::LongPress, Vector2(160, 100)));
        EXPECT_FALSE(control.IsBeginDrag());
    });
    battle.Frames(2);
    EXPECT_TRUE(battle.Do([&] { return s.player->IsState(ObjectState::Attack); }));

    // Out of play the drag runs nothing either.
    battle.Do([&] {
        s.player->Wait();
        battle.director->set_isPlay(false);
        control.TouchEvent(Touch(TouchGesture::Began, Vector2(100, 100)));
        control.TouchEvent(Touch(TouchGesture::Drag, Vector2(150, 100)));
    });
    battle.Frames(2);
    EXPECT_TRUE(battle.Do([&] { return s.player->IsState(ObjectState::Wait); }));
}

}  // namespace
}  // namespace battle_test
