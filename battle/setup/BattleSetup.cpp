#include "battle/field/ObjectKinds.h"
#include "battle/setup/BattleSetup.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/common/CommonObject.h"
#include "assets/assetsystem/AssetManager.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "assets/objectpool/PoolTables.h"
#include "assets/objectpool/PoolWarming.h"
#include "engine/core/Debug.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/FieldObjectTables.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSceneLoading.h"
#include "battle/flow/GameWaveController.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/player/PlayerManager.h"
#include "battle/actuator/BulletUnionVorchController.h"
#include "battle/field/FieldIds.h"
#include "battle/standin/AppearStandIns.h"
#include "battle/standin/BattleStandIns.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/JudgeGuideStandIn.h"
#include "battle/standin/PlayerStandIns.h"
#include "battle/standin/QuestWavesStandIn.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/Catalogue.h"
#include "engine/device/Application.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

using Framework::Utility::ObjectPool::ObjectPoolManager;
using Framework::Utility::ObjectPool::PoolType;

namespace {

// Where the turn player stands: on the pull floor, the turn's ball waiting just ahead.
constexpr Engine::Vector3 kPlayerStand{0.0f, 0.0f, -5.05f};

Engine::Task<std::shared_ptr<const Api::Game::UserGameInfo>> Answered(std::shared_ptr<const Api::Game::UserGameInfo> info) {
    co_return info;
}

// The battle's packaged content as it joined a client's.
struct JoinedBattleContent {
    std::shared_ptr<Engine::ResourceLocationMap> map;
};

// The root scene's component, once the battle's root scene is there.
GameSceneRoot* FindSceneRoot() {
    auto* scene = Engine::SceneManager::Current().GetSceneByName("GameSceneRoot");
    if (!scene) return nullptr;
    for (auto* object : scene->GetRootGameObjects()) {
        if (auto* root = object->GetComponent<GameSceneRoot>()) return root;
    }
    return nullptr;
}

void WarmStartKinds() {
    auto* pools = ObjectPoolManager::Instance();
    if (!pools) return;
    // The kinds a battle takes from its first turns on, made before its first played frame so
    // that their first requests find ready instances instead of building them mid-frame; more
    // are made when a battle holds more at once. After the director, whom a new ball's hooks
    // look for; the same list in the same order on every client.
    const std::pair<Ovani::ObjectID, int32_t> startKinds[] = {
        {StandInIDs::Player, InGameDataManager::kCardCount},
        {Ovani::ObjectIDs::Ball_Normal, 1},
        {Ovani::BulletUnionVorchController::kObjectID, 1},
        {StandInIDs::SkillPanel, 4},
        {StandInIDs::Item, 6},
        {StandInIDs::Mascot, 1},
    };
    for (const auto& [id, count] : startKinds) WarmObject(*pools, id, count);
}

}  // namespace

void RequireSetUp(bool holds, const char* what) {
    if (!holds) throw std::runtime_error(std::string("battle set-up: ") + what);
}

bool StepWorldUntil(Engine::World& world, const std::function<bool()>& done, int maxFrames) {
    auto& loop = world.Get<Engine::PlayerLoop>();
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        loop.Step();
    }
    return done();
}

BattleSetup::BattleSetup(Engine::World& world, const std::filesystem::path& packagedCatalogue, bool ownLoop,
                         bool clientWorld)
    : world_(world), clientWorld_(clientWorld) {
    Engine::World::Scope scope(world_);
    if (ownLoop) world_.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(kBattleFrame));
    if (clientWorld_) {
        JoinPackagedContent(packagedCatalogue);
    } else {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-battle-XXXXXX").string();
        RequireSetUp(mkdtemp(pattern.data()) != nullptr, "the battle's device folder is made");
        root_ = pattern;
        world_.Get<Engine::ApplicationState>().SetRoot(root_);
        world_.Get<Engine::AssetPackage>().SetPackagedCatalogue(packagedCatalogue);
    }
    standIns = std::make_unique<BattleStandIns>(world_);
    standIns->Install();
    host_ = Engine::SceneObject::Create("BattleAssets");
    if (!AssetSystem::AssetManager::Instance()) host_->AddComponent<AssetSystem::AssetManager>();
}

void BattleSetup::AddKinds(const std::vector<ObjectKind>& kinds) {
    Engine::World::Scope scope(world_);
    ObjectKinds::RegisterTemplates(kinds);
    addedKinds_.push_back(&kinds);
}

void BattleSetup::JoinPackagedContent(const std::filesystem::path& catalogue) {
    // Once per client: a later battle of the same session finds it there.
    auto& joined = world_.Get<JoinedBattleContent>();
    if (joined.map) return;
    std::ifstream in(catalogue, std::ios::binary);
    RequireSetUp(in.good(), "the battle's packaged catalogue is there");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    joined.map = Engine::ResourceLocationMap::Parse(text, catalogue.parent_path().string() + "/", true, "default");
    RequireSetUp(joined.map != nullptr, "the battle's packaged catalogue reads");
    // Ahead of what the client has: a key both name is the battle's own template or table.
    auto& package = world_.Get<Engine::AssetPackage>();
    const auto others = package.ResourceLocators();
    package.ClearResourceLocators();
    package.AddResourceLocator(joined.map);
    for (const auto& locator : others) package.AddResourceLocator(locator);
    if (auto* assets = AssetSystem::AssetManager::Instance()) assets->ResetService();
}

BattleSetup::~BattleSetup() {
    Engine::World::Scope scope(world_);
    // In a client's world the battle goes with its scenes, as the client leaves them (the way
    // out tears the director down first).
    if (!clientWorld_) {
        if (Engine::SceneObject* d = director_.get()) Engine::DestroyImmediate(d);
        if (Engine::SceneObject* p = playerManager_.get()) Engine::DestroyImmediate(p);
    }
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
}

bool BattleSetup::Until(const std::function<void()>& step, const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i) step();
    return done();
}

void BattleSetup::WatchLoadFailures() {
    // The caller leaves the battle with the reason (the error dialog, then the out-game).
    world_.Get<BattleLoadServices>().onLoadFailed = [failure = loadFailure_](const std::string& reason) {
        if (failure->empty()) *failure = reason;
    };
}

void BattleSetup::Load(const std::function<void()>& step) {
    // A later wave's pools may fail as they do in a battle loaded through its scenes.
    WatchLoadFailures();
    LoadPools(step);
    Do([&] {
        // A stand-in battle sets no quest data up, but its finish reads the (empty) data: made
        // now, with the battle, and not in the finish's frame.
        InGameDataManager::Instance();
        // The director from its template, as the battle scene makes it: with the templates of its
        // presentation objects.
        RegisterGameSceneTemplates();
        Engine::SceneObject* o = Engine::Instantiate(kGameManagerAddress);
        RequireSetUp(o != nullptr, "the director's template builds");
        director = o->GetComponent<Ovani::GameManager>();
        director_ = o;
    });
    FinishDirector(step);
}

void BattleSetup::LoadPools(const std::function<void()>& step, bool startupTables) {
    RequireSetUp(Until(step, [&] { return Do([] { return AssetSystem::AssetManager::Instance()->IsInitialized(); }); }),
                 "the asset service is ready");
    Do([&] {
        pools = host_->AddComponent<ObjectPoolManager>();
        pools->PermanentObjectRoot = host_->CreateChild("Permanent");
        pools->TemporaryObjectRoot = host_->CreateChild("Temporary");
        if (startupTables) {
            pools->refObjectTable = Engine::AssetReference(BattleStandIns::kObjectTableKey);
            pools->refEffectTable = Engine::AssetReference("guid-effecttable");
            pools->refPlayerSkillTable = Engine::AssetReference("guid-playerskilltable");
            pools->refBallSkillTable = Engine::AssetReference("guid-ballskilltable");
            pools->refEnemyExtraDataTable = Engine::AssetReference("guid-enemyextratable");
            pools->refEnemySkillDataTable = Engine::AssetReference("guid-enemyskilltable");
            pools->refPreloadObjectTable = Engine::AssetReference("guid-preloadtable");
            pools->refPlayerObjectTable = Engine::AssetReference("guid-playerobjecttable");
        }
        poolLoad_ = BattleStandIns::LoadPools(*pools, startupTables, addedKinds_);
        ballSkillLoad_ = standIns->ballSkills->Load();
        colorLoad_ = pools->LoadTable<Ovani::BallColorTable>(Engine::AssetReference(BattleStandIns::kBallColorTableKey));
        turnSkillIconLoad_ = pools->LoadTable<Ovani::EnemyTurnSkillInfoIconResourceTable>(
            Engine::AssetReference(BattleStandIns::kEnemyTurnSkillIconTableKey));
    });
    RequireSetUp(Until(step,
                       [&] {
                           return poolLoad_.IsCompleted() && colorLoad_.IsCompleted() && turnSkillIconLoad_.IsCompleted() &&
                                  ballSkillLoad_.IsCompleted();
                       }),
                 "the pools load");
    // Without its own table the ball skill manager answers from the pools' start-up one.
    Do([&] {
        if (ballSkillLoad_.IsFaulted()) Engine::Debug::LogWarning("the ball skill manager's table did not load");
    });
    // The turn-skill dialog's pictures; without them it lists the skills without a picture.
    Do([&] {
        if (turnSkillIconLoad_.IsFaulted() || !turnSkillIconLoad_.Result()) {
            Engine::Debug::LogWarning("the enemy turn skills' icon table did not load");
        } else {
            standIns->ui->turnSkillIcons = turnSkillIconLoad_.Result();
        }
    });
    RequireSetUp(!poolLoad_.IsFaulted(), "the pools load without a fault");
    if (wholeBattle) {
        // The players' template, named in the object table the pools have just loaded.
        Engine::Task<void> players = Do([&] { return pools->LoadSceneObject(StandInIDs::Player, PoolType::Temporary, true); });
        RequireSetUp(Until(step, [&] { return players.IsCompleted(); }) && !players.IsFaulted(), "the player template loads");
        Do([&] { UsePlayerManager(); });
    }
}

void BattleSetup::AdoptDirector(const std::function<void()>& step) {
    Do([&] {
        director = Ovani::GameManager::Instance();
        RequireSetUp(director != nullptr, "the battle scene made the director");
        director_ = director->sceneObject();
    });
    FinishDirector(step);
}

void BattleSetup::LoadScenes(const std::function<void()>& step, SceneLoad load) {
    LoadPools(step, true);
    std::optional<std::vector<uint8_t>> firstWave;
    if (load.firstWave) firstWave = load.firstWave();
    std::shared_ptr<std::string> failure = loadFailure_;
    Do([&] {
        auto& scenes = world_.Get<Engine::SceneManager>();
        // A client's own builder of the root scene stays its (it holds the tutorial battle too).
        if (!clientWorld_) RegisterGameSceneRoot(scenes);
        RegisterGameScene(scenes);
        RegisterInGameUIScene(scenes);
        RegisterGameSceneTemplates();
        if (!CommonObject::Instance()) Engine::SceneObject::Create("CommonObject")->AddComponent<CommonObject>();
        if (CommonObject* common = CommonObject::Instance(); common && standIns) standIns->ballSkills->ReloadWith(*common);
        auto& services = world_.Get<BattleLoadServices>();
        // Without a game info given, the root scene asks the game API for it itself.
        services.fetchGameInfo = nullptr;
        if (load.gameInfo) services.fetchGameInfo = [info = load.gameInfo] { return Answered(info); };
        services.onProgress = std::move(load.onProgress);
        WatchLoadFailures();
        // The waves the root scene loaded, the first in place of the quest's own when asked.
        if (waves) {
            // The first wave's bytes are the function's own, held as long as it is.
            waves->source = [firstWave = std::move(firstWave)](uint32_t id) -> const std::vector<uint8_t>* {
                auto& data = InGameDataManager::Instance();
                if (firstWave && id == data.GameStartWaveId()) return &*firstWave;
                return data.GetWaveItem(id);
            };
        }
        if (Engine::Scene* entered = clientWorld_ ? scenes.GetSceneByName("GameSceneRoot") : nullptr) {
            entered->CreateObject("GameSceneRoot")->AddComponent<GameSceneRoot>();
        } else {
            scenes.LoadSceneAsync("GameSceneRoot", Engine::LoadSceneMode::Additive);
        }
    });
    auto loaded = [&] {
        return Do([] {
            auto* root = FindSceneRoot();
            return root && root->isInit() && GameScene::IsInit();
        });
    };
    for (int i = 0; i < 3000 && failure->empty() && !loaded(); ++i) step();
    if (!failure->empty()) throw std::runtime_error(*failure);
    if (!loaded()) throw std::runtime_error("the battle's scenes did not load");
    AdoptDirector(step);
}

void BattleSetup::FinishDirector(const std::function<void()>& step) {
    RequireSetUp(Until(step, [&] { return director->creation().IsCompleted(); }), "the director loads");
    RequireSetUp(director->isResourcesLoaded, "the director has its resources");
    Do([&] {
        registry = Ovani::ObjectManager::Instance();
        balls = Ovani::BallManager::Instance();
        balls->ballColorTable = colorLoad_.Result();
        // The turn player's judge guide, which the opening makes.
        if (wholeBattle) director->judgeGuideAssetPath = kJudgeGuideAssetKey;
        if (wholeBattle) WarmStartKinds();
    });
}

void BattleSetup::UsePlayerManager() {
    Engine::SceneObject* o = Engine::SceneObject::Create("PlayerManager");
    playerManager = o->AddComponent<Ovani::PlayerManager>();
    playerManager->defaultPlayerPosition = kPlayerStand;
    standIns->players->UseManager(playerManager, StandInIDs::Player);
    playerManager_ = o;
}

std::shared_ptr<QuestWavesStandIn> UseQuest(BattleSetup& battle, const QuestPlan& plan) {
    battle.wholeBattle = true;
    return battle.Do([&] {
        auto waves = std::make_shared<QuestWavesStandIn>();
        auto& quest = *battle.standIns->quest;
        quest.questId = plan.questId;
        quest.startWaveId = plan.waveIds.empty() ? 0 : plan.waveIds.front();
        quest.waves = static_cast<int32_t>(plan.waveIds.size());
        quest.waveIds = plan.waveIds;
        for (size_t i = 0; i < quest.cards.size() && i < plan.cardAttacks.size(); ++i) quest.cards[i].attack = plan.cardAttacks[i];
        battle.world().Provide<BattlePorts::IQuestWaves>(waves);
        battle.waves = waves;
        return waves;
    });
}

}  // namespace Ovani::Battle
