#pragma once
// A client world with a battle in it, for the tests: the shipping set-up (battle/setup: the
// battle's stand-ins, the asset service over the battle's packaged content in tests/fixtures/battle,
// the object pools loaded with every kind, and a director that has finished loading), with a few
// test conveniences on top. The frame is 1/30 s with two physics steps of 1/60 s.
//
//   BattleWorld battle;              // a world of its own, solo
//   battle.Frames(2);                // through Wait, into Start
//   battle.ForcePlay();
//   auto* ball = battle.EnterBall({0, 0, -5}, 30, param);
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "FixtureQuestData.h"
#include "assets/assetsystem/AssetManager.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/FieldObjectTables.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameStatesContinue.h"
#include "battle/flow/GameWaveController.h"
#include "battle/player/PlayerManager.h"
#include "battle/setup/BattleSetup.h"
#include "battle/RecordingKinds.h"
#include "battle/standin/BattleStandIns.h"
#include "battle/standin/JudgeGuideStandIn.h"
#include "battle/standin/PlayerStandIns.h"
#include "engine/assets/AssetPackage.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/json/JsonUtility.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {

using Framework::Utility::ObjectPool::ObjectPoolManager;
using Framework::Utility::ObjectPool::PoolType;

inline constexpr double kFrame = Ovani::Battle::kBattleFrame;

// A set-up step that must hold; a failing one ends the test (or benchmark) with its reason.
inline void Require(bool holds, const char* what) { Ovani::Battle::RequireSetUp(holds, what); }

inline bool StepUntil(Engine::World& world, const std::function<bool()>& done, int maxFrames = 300) {
    return Ovani::Battle::StepWorldUntil(world, done, maxFrames);
}

// The battle of one world, on the battle's packaged content of the fixtures. With `ownLoop` the
// world steps at 1/30 s; a room harness that steps the world itself leaves it.
class BattleSetup : public Ovani::Battle::BattleSetup {
public:
    explicit BattleSetup(Engine::World& world, bool ownLoop = true)
        : Ovani::Battle::BattleSetup(world, OvaniClient::FixturePackagedCatalogue(), ownLoop) {
        AddKinds(RecordingKinds());
        // Continues are paid for (a test of the payment puts its own answer here).
        world.Get<Ovani::BattleFlowServices>().continueGame = [] { return Engine::FromResult(Ovani::ContinuePayment::Paid); };
    }

    // The director into play, as the shot's release leaves it (the turn states come later).
    void ForcePlay(int32_t remainingTurn = 3) {
        Do([&] {
            director->ChangeState(Ovani::GameStateID::Play);
            director->set_isPlay(true);
            director->set_remainingTurn(remainingTurn);
        });
    }

    // A ball of the normal kind entered through the registry, as the ball manager creates one.
    Ovani::BallBaseController* EnterBall(const Engine::Vector3& position, float yaw, int32_t life, float speed,
                                         Ovani::ObjectState state = Ovani::ObjectState::Move) {
        return Do([&]() -> Ovani::BallBaseController* {
            const size_t before = balls->Count();
            balls->Create(Ovani::ObjectIDs::Ball_Normal, 0, position, {0.0f, yaw, 0.0f}, life, state, 1, 0.0f, life, speed, 0, 0.0f);
            return balls->Count() > before ? balls->Balls().back() : nullptr;
        });
    }
};

// One touch of the shot's aim, at a screen point.
inline void Aim(BattleSetup& s, Framework::Touch::TouchGesture g, float x, float y) {
    s.Do([&] {
        Framework::Touch::TouchParameter t(0, {x, y});
        t.Gesture = g;
        s.director->gameShotController->OnTouchEvent(t);
    });
}

// The turn player pulls straight down from the middle of the screen and lets go: a shot straight
// ahead, once the aim is unlocked.
inline void ReleaseShot(BattleSetup& s) {
    Aim(s, Framework::Touch::TouchGesture::Began, 540.0f, 900.0f);
    Aim(s, Framework::Touch::TouchGesture::Drag, 540.0f, 700.0f);
    Aim(s, Framework::Touch::TouchGesture::Tap, 540.0f, 700.0f);
}

struct OwnedWorld {
    std::unique_ptr<Engine::World> owned = std::make_unique<Engine::World>();
};

// A solo battle in a world of its own.
class BattleWorld : private OwnedWorld, public BattleSetup {
public:
    BattleWorld() : BattleSetup(*owned) {}
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) owned->Get<Engine::PlayerLoop>().Step();
    }
    // Loads and, as the battle scene does, tells the room that loading began.
    void Start() {
        Do([] { Ovani::AppNetworkManager::Current().OnLoadingBegin(); });
        Load([this] { Frames(1); });
    }
};

}  // namespace battle_test
