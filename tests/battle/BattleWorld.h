#pragma once
// A client world with a battle in it: the battle's stand-ins, the asset service over the battle's
// packaged content (tests/fixtures/battle), the object pools loaded with every kind, and a
// director that has finished loading. The frame is 1/30 s with two physics steps of 1/60 s.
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

inline constexpr double kFrame = 1.0 / 30.0;

// A set-up step that must hold; a failing one ends the test (or benchmark) with its reason.
inline void Require(bool holds, const char* what) {
    if (!holds) throw std::runtime_error(std::string("battle set-up: ") + what);
}

inline bool StepUntil(Engine::World& world, const std::function<bool()>& done, int maxFrames = 300) {
    auto& loop = world.Get<Engine::PlayerLoop>();
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        loop.Step();
    }
    return done();
}

// The battle of one world. With `ownLoop` the world steps at 1/30 s; a room harness that steps
// the world itself leaves it.
class BattleSetup {
public:
    explicit BattleSetup(Engine::World& world, bool ownLoop = true) : world_(world) {
        Engine::World::Scope scope(world_);
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-battle-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        world_.Get<Engine::ApplicationState>().SetRoot(root_);
        if (ownLoop) {
            world_.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(kFrame));
        }
        world_.Get<Engine::AssetPackage>().SetPackagedCatalogue(std::filesystem::path(OVANI_FIXTURES_DIR) /
                                                               "battle/packaged/catalog.json");
        standIns = std::make_unique<Ovani::Battle::BattleStandIns>(world_);
        standIns->Install();
        // Continues are paid for (a test of the payment puts its own answer here).
        world_.Get<Ovani::BattleFlowServices>().continueGame = [] { return Engine::FromResult(Ovani::ContinuePayment::Paid); };
        host_ = Engine::SceneObject::Create("BattleAssets");
        host_->AddComponent<Ovani::AssetSystem::AssetManager>();
    }
    ~BattleSetup() {
        Engine::World::Scope scope(world_);
        if (Engine::SceneObject* d = director_.get()) Engine::DestroyImmediate(d);
        if (Engine::SceneObject* p = playerManager_.get()) Engine::DestroyImmediate(p);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Runs `fn` with this world current.
    template <class F>
    decltype(auto) Do(F&& fn) {
        Engine::World::Scope scope(world_);
        return fn();
    }

    // Steps `step` until the asset service is ready, then loads the pools and the director;
    // `step` advances every world that must move together (one, or all in a room).
    void Load(const std::function<void()>& step) {
        LoadPools(step);
        Do([&] {
            Engine::SceneObject* o = Engine::SceneObject::Create("GameManager");
            o->AddComponent<Ovani::GameWaveController>();
            director = o->AddComponent<Ovani::GameManager>();
            director_ = o;
        });
        FinishDirector(step);
    }

    // The first half of Load: the pools with every kind and, for a whole battle, the players'
    // template and the player manager. With `startupTables` the pools also know their start-up
    // tables in the battle's packaged content, which a battle scene's own load reads.
    void LoadPools(const std::function<void()>& step, bool startupTables = false) {
        Require(Until(step, [&] { return Do([] { return Ovani::AssetSystem::AssetManager::Instance()->IsInitialized(); }); }),
                "the asset service is ready");
        Do([&] {
            pools = host_->AddComponent<ObjectPoolManager>();
            pools->PermanentObjectRoot = host_->CreateChild("Permanent");
            pools->TemporaryObjectRoot = host_->CreateChild("Temporary");
            if (startupTables) {
                pools->refObjectTable = Engine::AssetReference(Ovani::Battle::BattleStandIns::kObjectTableKey);
                pools->refEffectTable = Engine::AssetReference("guid-effecttable");
                pools->refPlayerSkillTable = Engine::AssetReference("guid-playerskilltable");
                pools->refBallSkillTable = Engine::AssetReference("guid-ballskilltable");
                pools->refEnemyExtraDataTable = Engine::AssetReference("guid-enemyextratable");
                pools->refEnemySkillDataTable = Engine::AssetReference("guid-enemyskilltable");
                pools->refPreloadObjectTable = Engine::AssetReference("guid-preloadtable");
                pools->refPlayerObjectTable = Engine::AssetReference("guid-playerobjecttable");
            }
            poolLoad_ = Ovani::Battle::BattleStandIns::LoadPools(*pools);
            colorLoad_ = pools->LoadTable<Ovani::BallColorTable>(
                Engine::AssetReference(Ovani::Battle::BattleStandIns::kBallColorTableKey));
        });
        Require(Until(step, [&] { return poolLoad_.IsCompleted() && colorLoad_.IsCompleted(); }), "the pools load");
        Require(!poolLoad_.IsFaulted(), "the pools load without a fault");
        if (wholeBattle) {
            // The players' template, named in the object table the pools have just loaded.
            Engine::Task<void> players = Do([&] {
                return pools->LoadSceneObject(Ovani::Battle::StandInIDs::Player, PoolType::Temporary, true);
            });
            Require(Until(step, [&] { return players.IsCompleted(); }) && !players.IsFaulted(), "the player template loads");
            Do([&] { UsePlayerManager(); });
        }
    }

    // The last half of Load for a director that the battle scene's template made.
    void AdoptDirector(const std::function<void()>& step) {
        Do([&] {
            director = Ovani::GameManager::Instance();
            Require(director != nullptr, "the battle scene made the director");
            director_ = director->sceneObject();
        });
        FinishDirector(step);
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

    Engine::World& world() { return world_; }

    // A whole battle, set before Load: the field's slope toward the players, and the player
    // manager making the quest's characters from the player template when the opening asks,
    // each standing on the pull floor behind the turn's ball when its turn comes.
    bool wholeBattle = false;
    Ovani::PlayerManager* playerManager = nullptr;

    std::unique_ptr<Ovani::Battle::BattleStandIns> standIns;
    ObjectPoolManager* pools = nullptr;
    Ovani::GameManager* director = nullptr;
    Ovani::ObjectManager* registry = nullptr;
    Ovani::BallManager* balls = nullptr;

private:
    bool Until(const std::function<void()>& step, const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) step();
        return done();
    }
    void FinishDirector(const std::function<void()>& step) {
        Require(Until(step, [&] { return director->creation().IsCompleted(); }), "the director loads");
        Require(director->isResourcesLoaded, "the director has its resources");
        Do([&] {
            registry = Ovani::ObjectManager::Instance();
            balls = Ovani::BallManager::Instance();
            balls->ballColorTable = colorLoad_.Result();
            // The field slopes down toward the players, so a served ball comes back to the racket.
            if (wholeBattle) balls->addForce = Engine::Vector3(0, 0, 6);
            // The turn player's judge guide, which the opening makes.
            if (wholeBattle) director->judgeGuideAssetPath = Ovani::Battle::kJudgeGuideAssetKey;
        });
    }
    void UsePlayerManager() {
        Engine::SceneObject* o = Engine::SceneObject::Create("PlayerManager");
        playerManager = o->AddComponent<Ovani::PlayerManager>();
        playerManager->defaultPlayerPosition = kPlayerStand;
        standIns->players->UseManager(playerManager, Ovani::Battle::StandInIDs::Player);
        playerManager_ = o;
    }
    // Where the turn player stands: on the pull floor, the turn's ball waiting just ahead.
    static constexpr Engine::Vector3 kPlayerStand{0.0f, 0.0f, -5.05f};

    Engine::World& world_;
    std::filesystem::path root_;
    Engine::SceneObject* host_ = nullptr;
    Engine::Ref<Engine::SceneObject> director_;
    Engine::Ref<Engine::SceneObject> playerManager_;
    Engine::Task<void> poolLoad_;
    Engine::Task<std::shared_ptr<Ovani::BallColorTable>> colorLoad_;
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
