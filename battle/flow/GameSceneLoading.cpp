/*
 * Loads a battle in two stages. GameSceneRoot fetches the game's data, loads the card resources
 * and object pools, makes the background and adds the battle scene; GameScene then adds the screen
 * scene and makes the camera, the director and the formation's manager, one after another. The
 * loading coroutines return a text, empty for success, which Run hands to FailBattleLoad. Hooks,
 * records and the ready flag live in the current world. A component can be destroyed during a
 * wait, so the code tests a reference to itself before it goes on, and ends with an empty text
 * when it is gone.
 */
#include "battle/flow/GameSceneLoading.h"

#include <algorithm>
#include <exception>

#include "app/common/CommonObject.h"
#include "app/scene/TransitionManager.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "assets/assetsystem/AssetInstanceController.h"
#include "assets/assetsystem/AssetManager.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/flow/BattleGameRequests.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/player/CardIllustManager.h"
#include "battle/player/CardManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/AppPorts.h"

namespace Ovani::Battle {

using Framework::Utility::ObjectPool::ObjectPoolManager;

namespace {

// Taken from the current world and not from a global, so clients that share a process each have
// their own hooks and their own record.
BattleLoadServices& Services() { return Engine::World::Current().Get<BattleLoadServices>(); }
BattleLoadRecord& Record() { return Engine::World::Current().Get<BattleLoadRecord>(); }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

void Progressed() {
    // The callers store the new progress value first, so a hook that reads it here sees the
    // current one.
    if (auto& hook = Services().onProgress) hook();
}

template <class T>
void AddUnique(std::vector<T>& list, T value) {
    // Keeps the order in which values first appear, which TutorialIllustCardId depends on: 5, 7,
    // 5, 9 gives 5, 7, 9, and the third entry is 9.
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

Engine::Task<std::shared_ptr<const Api::Game::UserGameInfo>> RequestGameInfo() {
    return BattleGameRequests::Of(Engine::World::Current()).GameInfo();
}

Engine::Task<std::shared_ptr<const Api::Schedule::TutorialQuestsResponse>> RequestTutorialQuests() {
    auto request = std::make_shared<Api::Schedule::TutorialQuestsRequest>();
    request->Send();
    co_await request->Wait();
    // A failed request gives null, which the caller turns into an error text. A good one is copied
    // out of the request, so the reply does not depend on the request's lifetime.
    if (request->Status != ErrorStatus::Success) co_return nullptr;
    co_return std::make_shared<const Api::Schedule::TutorialQuestsResponse>(request->ResponseData);
}

// Instantiates a template and waits; the error names the address.
// Parameters by value: a coroutine outlives the caller's temporaries.
Engine::Task<std::string> Instantiate(std::string address, Engine::Ref<Engine::SceneObject>* made = nullptr) {
    auto* assets = AssetSystem::AssetManager::Instance();
    if (!assets) co_return "no asset service for " + address;
    AssetSystem::HandlePtr handle = assets->InstantiateAsync(address);
    co_await handle;
    if (handle->Error() != AssetSystem::ErrorCode::None) co_return "the template " + address + " could not be made";
    // Written on success only; after a failed load the caller's reference is unchanged.
    if (made) *made = Engine::Ref<Engine::SceneObject>(handle->GetResult<Engine::SceneObject*>());
    co_return std::string();
}

// The battle's managers that outlive the step that made them: the battle scene puts them away
// when it goes.
struct BattleManagerObjects {
    Engine::Ref<Engine::SceneObject> background;
};
// Kept in the world because one component fills it and another empties it: LoadBackGroundAndScene
// stores the background, and GameScene::OnDestroy destroys it.
BattleManagerObjects& ManagerObjects() { return Engine::World::Current().Get<BattleManagerObjects>(); }

Engine::Task<std::string> LoadAdditive(std::string name) {
    // Additive, because the scene whose coroutine waits here has to stay loaded. The predicate
    // holds its own copy of the operation, and failed() is read once isDone() is true.
    auto operation = Engine::SceneManager::Current().LoadSceneAsync(name, Engine::LoadSceneMode::Additive);
    std::function<bool()> loaded = [operation] { return operation->isDone(); };
    auto wait = Engine::WaitUntil(std::move(loaded));
    co_await wait;
    if (operation->failed()) co_return "the scene " + name + " could not be loaded";
    co_return std::string();
}

}  // namespace

void FailBattleLoad(const std::string& reason) {
    Engine::Debug::LogError("[Battle] the battle cannot be loaded: " + reason);
    Record().failures.push_back(reason);
    // An installed hook takes over completely: the failure is already logged and recorded, but the
    // loading window and the dialogs below are left alone.
    if (auto& hook = Services().onLoadFailed) {
        hook(reason);
        return;
    }
    if (auto* loading = LoadingWindowManager::Instance()) loading->HideOutToIn();
    // A client without the application's own services (a room's client world beside others in
    // one process) reaches its dialog and its way out through the room's ports; the way out
    // leaves the room too, so the others go on without this client.
    Engine::World& world = Engine::World::Current();
    // Runs when the player presses OK, which may be much later. It captures the world in which the
    // load failed, so the room's port is looked up there and not in whichever world is current by
    // then.
    auto backToOutGame = [&world] {
        if (auto* transition = TransitionManager::Instance()) {
            transition->TransitionOutGameScene();
        } else if (auto* scenes = world.FindOptional<Network::Ports::ISceneTransition>()) {
            scenes->TransitionOutGameScene();
        }
    };
    constexpr const char* kTitle = "エラー";
    constexpr const char* kMessage = "バトルの準備に失敗しました。\nホーム画面に戻ります。";
    // A dialog manager that exists but is not initialized is passed over in favour of the room's
    // dialogs. With neither at hand the battle is left at once, without a message.
    if (auto* dialogs = SystemDialogManager::Instance(); dialogs && dialogs->IsInitialized()) {
        dialogs->CreateOkDialog(kTitle, kMessage, backToOutGame);
    } else if (auto* roomDialogs = world.FindOptional<Network::Ports::IRoomDialogs>()) {
        roomDialogs->CreateOkDialog(kTitle, kMessage, backToOutGame);
    } else {
        backToOutGame();
    }
}

void LeaveFailedBattle(const std::string& reason) {
    // Without this the hook would make FailBattleLoad return before its dialog. It stays cleared
    // for later failures in this world too.
    Services().onLoadFailed = nullptr;
    FailBattleLoad(reason);
}

// ----- GameSceneRoot -----

uint32_t GameSceneRoot::TutorialIllustCardId(const std::vector<uint32_t>& cardIds) {
    // Takes the third card when there is one, otherwise the first, and 0 for an empty list: {11,
    // 12, 13} gives 13, {11, 12} gives 11.
    if (cardIds.size() >= 3) return cardIds[2];
    return cardIds.empty() ? 0 : cardIds.front();
}

void GameSceneRoot::Awake() {
    if (auto* common = CommonObject::Instance()) common->ResetLoadProgressOfGameSceneRoot();
    if (auto* loading = LoadingWindowManager::Instance()) loading->ShowOutToInProgress();
    // A user who has not finished signing up gets the tutorial battle. Nothing awaits the task, so
    // Run has to deal with errors itself.
    Run(!Utility::UserDataManager::Instance().IsSignupComplete());
}

void GameSceneRoot::OnDestroy() {
    auto& data = InGameDataManager::Instance();
    // Withdrawn before it is disposed, so that the world no longer offers data that has been
    // emptied. This also runs when the load ended before ProvideTo, so withdrawing must cope with
    // data that was not provided.
    data.WithdrawFrom(sceneObject()->world());
    data.Dispose();
}

void GameSceneRoot::RootStep() {
    // Load sets nine segments. The eight calls on the way through bring the value to 8/9, about
    // 0.89, and LoadBackGroundAndScene writes the final 1.0 itself.
    loadedSeg_ += 1.0f;
    const float value = Clamp01(loadedSeg_ / loadSegmentCount_);
    if (auto* common = CommonObject::Instance()) common->LoadProgressOfGameSceneRoot = value;
    Record().rootProgress.push_back(value);
    Progressed();
}

void GameSceneRoot::PoolStep() {
    // With two segments the calls give 0.5 and 1.0. When the start-up objects were loaded first,
    // the count begins at 1 of 3 and the calls give about 0.67 and 1.0.
    loadedPoolSeg_ += 1.0f;
    const float value = Clamp01(loadedPoolSeg_ / loadPoolSegmentCount_);
    if (auto* common = CommonObject::Instance()) common->LoadProgressOfObjectPool = value;
    Record().poolProgress.push_back(value);
    Progressed();
}

// Turns exceptions into the same error text that Load returns, so both kinds of failure leave
// through FailBattleLoad.
Engine::Task<void> GameSceneRoot::Run(bool tutorial) {
    const Engine::Ref<GameSceneRoot> self(this);
    std::string error;
    try {
        error = co_await Load(tutorial);
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "an unknown error";
    }
    if (!error.empty()) FailBattleLoad(error);
}

Engine::Task<std::string> GameSceneRoot::Load(bool tutorial) {
    const Engine::Ref<GameSceneRoot> self(this);
    loadSegmentCount_ = 9.0f;
    loadedSeg_ = 0.0f;
    isInit_ = false;
    auto& data = InGameDataManager::Instance();
    data.Initialize();
    BattleLoadServices& services = Services();

    if (!tutorial) {
        ++Record().gameInfoRequests;
        // Kept apart from the await: a conditional inside it would make both tasks here.
        auto fetch = services.fetchGameInfo ? services.fetchGameInfo : RequestGameInfo;
        auto info = co_await fetch();
        // The component went during the request. The empty text ends the load quietly, with no
        // failure shown for a battle that has already been left.
        if (!self) co_return std::string();
        if (!info) co_return "the game-info request gave no game";
        // The data can refuse the game with a reason of its own; the step is counted after it has
        // accepted.
        if (std::string why = data.SetUserGameInfo(info); !why.empty()) co_return why;
        RootStep();
    } else {
        ++Record().tutorialRequests;
        auto fetch = services.fetchTutorialQuests ? services.fetchTutorialQuests : RequestTutorialQuests;
        auto reply = co_await fetch();
        if (!self) co_return std::string();
        // Both parts are needed, as SetUpTutorialData is given them dereferenced.
        if (!reply || !reply->QuestGroup || !reply->Quest) co_return "the tutorial quest request gave no quest";
        RootStep();
        if (std::string why = data.SetUpTutorialData(*reply->QuestGroup, *reply->Quest); !why.empty()) co_return why;
    }

    // Offered to the world once the game or tutorial data is in place, so a lookup does not find
    // it unfilled. The wave item assets are still to come at this point.
    data.ProvideTo(sceneObject()->world());
    auto waveError = std::make_shared<std::string>();
    const bool wavesLoaded = co_await data.LoadWaveItemAssets(waveError);
    if (!self) co_return std::string();
    if (!wavesLoaded) co_return *waveError;
    RootStep();

    std::vector<uint32_t> cardIds, iconIds;
    // Gathers the card and skill icon ids without repeats, so a card or icon used twice is
    // requested once.
    for (const auto& card : data.InGameCardArray()) {
        AddUnique(cardIds, card->CardID());
        for (const auto& [skillId, category] : card->PlayerSkillCategories()) AddUnique(iconIds, category->IconId);
    }
    std::vector<uint32_t> illustIds = cardIds;
    // The tutorial loads a single illustration, while the other card resources below are still
    // loaded for the full list of cards.
    if (tutorial) illustIds = {TutorialIllustCardId(cardIds)};
    Record().illustCardIds = illustIds;
    // A missing manager skips the load but not the step after it, so the progress adds up the same
    // either way.
    if (auto* illust = CardIllustManager::Instance()) co_await illust->LoadCards(illustIds);
    if (!self) co_return std::string();
    RootStep();
    // The card icon sprites come with the icon factory; until then the step only counts.
    RootStep();
    if (auto* cards = CardManager::Instance()) co_await cards->LoadInGameCardResources(cardIds);
    if (!self) co_return std::string();
    RootStep();
    if (auto* cards = CardManager::Instance()) co_await cards->LoadComboActionIcons(iconIds, true);
    if (!self) co_return std::string();
    RootStep();

    std::vector<Engine::Task<std::string>> tasks;
    isStartObjectsMade_ = false;
    // The flag is cleared before this call because the coroutine's first wait depends on it: a
    // value left true would let the background be made ahead of the pooled objects.
    tasks.push_back(LoadBackGroundAndScene());
    std::vector<Engine::Task<void>> poolTasks;
    auto* pools = ObjectPoolManager::IS_ENABLED ? ObjectPoolManager::Instance() : nullptr;
    if (pools) {
        loadPoolSegmentCount_ = 2.0f;
        loadedPoolSeg_ = 0.0f;
        // Start-up objects that are not loaded yet add a third segment to the pool's progress,
        // written here as already done.
        if (!pools->IsLoadedAllStartupObjects()) {
            co_await pools->LoadAllStartupObjects(tutorial);
            if (!self) co_return std::string();
            loadedPoolSeg_ = 1.0f;
            loadPoolSegmentCount_ = 3.0f;
            if (auto* common = CommonObject::Instance()) common->LoadProgressOfObjectPool = 1.0f / 3.0f;
            Record().poolProgress.push_back(1.0f / 3.0f);
            Progressed();
        }
        std::vector<PlayerSkillID> playerSkills;
        std::vector<BallSkillID> ballSkills;
        for (const auto& e : data.InGameCardPlayerSkillEffectAllList()) AddUnique(playerSkills, static_cast<PlayerSkillID>(e->BehaviorType));
        // The two fixed skills are requested whatever the cards hold, and AddUnique keeps a single
        // entry when a card brings the same one.
        AddUnique(playerSkills, static_cast<PlayerSkillID>(4));  // the union vorch
        for (const auto& e : data.InGameSpecialMoveEffectAllList()) AddUnique(ballSkills, static_cast<BallSkillID>(e->BehaviorType));
        AddUnique(ballSkills, static_cast<BallSkillID>(1));  // the normal ball
        std::vector<PlayerID> players;
        for (int32_t id : data.characterIds()) players.push_back(static_cast<PlayerID>(id));
        // The callback can arrive after the component is gone, so it tests the reference before it
        // uses the plain pointer.
        poolTasks.push_back(pools->LoadSkills(playerSkills, ballSkills, [this, self] {
            if (self) PoolStep();
        }));
        poolTasks.push_back(pools->LoadPlayers(players, [this, self] {
            if (self) PoolStep();
        }));
        // The start-up objects and the players are made as their loads end: the scenes' objects
        // wait for them, so that the two never interleave by the loads' timing. (The skills'
        // loads make nothing.)
        Engine::Task<void>& playersLoad = poolTasks.back();
        // This refers to an element inside poolTasks, so nothing may be added to the list between
        // taking the reference and this wait. The same task is awaited again by WhenAll below,
        // when it has already finished.
        co_await playersLoad;
        if (!self) co_return std::string();
    }
    // Lets LoadBackGroundAndScene go on. It stands outside the pool branch because, with pooling
    // off, that coroutine would otherwise wait without end.
    isStartObjectsMade_ = true;
    for (auto& task : tasks) {
        std::string why = co_await task;
        if (!self) co_return std::string();
        if (!why.empty()) co_return why;
    }
    co_await Engine::WhenAll(poolTasks);
    if (!self) co_return std::string();
    // Written whether or not the pools were used, so the pool's share of the progress also
    // completes when pooling is off.
    if (auto* common = CommonObject::Instance()) common->LoadProgressOfObjectPool = 1.0f;
    Record().poolProgress.push_back(1.0f);
    Progressed();
    isInit_ = true;
    co_return std::string();
}

Engine::Task<std::string> GameSceneRoot::LoadBackGroundAndScene() {
    const Engine::Ref<GameSceneRoot> self(this);
    // Also true once the component is gone, since its flag could then no longer change and the
    // wait would not end.
    std::function<bool()> poolObjectsMade = [self] { return !self || self->isStartObjectsMade_; };
    auto poolWait = Engine::WaitUntil(std::move(poolObjectsMade));
    co_await poolWait;
    if (!self) co_return std::string();
    if (std::string why = co_await Instantiate(kGameBackGroundAddress, &ManagerObjects().background); !why.empty()) co_return why;
    if (!self) co_return std::string();
    RootStep();
    const uint32_t stageId = InGameDataManager::Instance().StageId();
    // Ids below 10000 keep the common background alone: 9999 skips this part, 10000 enters it.
    // Without a hook the request is counted but nothing is made, and the load goes on.
    if (stageId >= 10000) {
        ++Record().stageBackGrounds;
        if (auto& load = Services().loadStageBackGround) {
            const bool made = co_await load(stageId);
            if (!self) co_return std::string();
            if (!made) co_return "the background of stage " + std::to_string(stageId) + " could not be made";
        }
    }
    RootStep();
    // Waits for the battle scene to be added, not for its contents. GameScene starts its own load
    // on Awake, so root progress of 1.0 does not mean a playable battle; GameScene::IsInit tells
    // that.
    if (std::string why = co_await LoadAdditive(kGameSceneName); !why.empty()) co_return why;
    if (!self) co_return std::string();
    if (auto* common = CommonObject::Instance()) common->LoadProgressOfGameSceneRoot = 1.0f;
    Record().rootProgress.push_back(1.0f);
    Progressed();
    co_return std::string();
}

// ----- GameScene -----

namespace {
// Shared by every battle scene of the client: the director asks it without holding the scene.
struct GameSceneFlags {
    bool isInit = false;
};
bool& GameSceneIsInit() { return Engine::World::Current().Get<GameSceneFlags>().isInit; }
}  // namespace

bool GameScene::IsInit() { return GameSceneIsInit(); }

void GameScene::Awake() {
    // The flag outlives the scene, so a second battle in the same world would otherwise look ready
    // from the start.
    GameSceneIsInit() = false;
    Run();
}

void GameScene::OnDestroy() {
    // The background, formation and camera managers go with the battle scene, each when it is
    // still there.
    for (Engine::Ref<Engine::SceneObject>* made : {&ManagerObjects().background, &enemyPositionManager_, &gameCamera_}) {
        // The reference may be empty, either because the load stopped early or because the object
        // has already gone. It is reset afterwards so that the next battle does not begin with an
        // old one.
        if (Engine::SceneObject* object = made->get()) Engine::Destroy(object);
        *made = {};
    }
}

void GameScene::Step() {
    // Four steps, one each for the screen's instances, the camera, the director and the
    // formation's manager, give 0.25, 0.5, 0.75 and 1.0.
    loadedSeg_ += 1.0f;
    if (auto* common = CommonObject::Instance()) common->LoadProgressOfGameScene = Clamp01(loadedSeg_ / loadSegmentCount_);
    Progressed();
}

Engine::Task<void> GameScene::Run() {
    std::string error;
    try {
        error = co_await Load();
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) FailBattleLoad(error);
}

Engine::Task<std::string> GameScene::Load() {
    const Engine::Ref<GameScene> self(this);
    loadSegmentCount_ = 4.0f;
    loadedSeg_ = 0.0f;
    if (std::string why = co_await LoadAdditive(kInGameUISceneName); !why.empty()) co_return why;
    if (!self) co_return std::string();
    AssetSystem::AssetInstanceController* instances = nullptr;
    if (auto* ui = Engine::SceneManager::Current().GetSceneByName(kInGameUISceneName)) {
        for (auto* root : ui->GetRootGameObjects()) {
            // The assignment inside the condition is meant: the search stops at the first root
            // that has the component. The argument includes inactive objects.
            if ((instances = root->GetComponentInChildren<AssetSystem::AssetInstanceController>(true))) break;
        }
    }
    if (!instances) co_return std::string("the battle screen scene holds no template instances");
    const Engine::Ref<AssetSystem::AssetInstanceController> held(instances);
    // Ends as well when the screen is destroyed, since its instances would then not come. The
    // tests after the wait tell the cases apart: this scene gone ends quietly, only the screen
    // gone is an error.
    std::function<bool()> made = [held] { return !held || held->HasInstances(); };
    auto madeWait = Engine::WaitUntil(std::move(made));
    co_await madeWait;
    if (!self) co_return std::string();
    if (!held) co_return std::string("the battle screen went before its instances were made");
    Step();
    if (std::string why = co_await Instantiate(kGameCameraAddress, &gameCamera_); !why.empty()) co_return why;
    if (!self) co_return std::string();
    Step();
    if (std::string why = co_await Instantiate(kGameManagerAddress, &gameManager_); !why.empty()) co_return why;
    if (!self) co_return std::string();
    Step();
    // The formation's manager comes after the objects the director makes from its own loads
    // (their order would otherwise follow which load ends first); a director whose load failed
    // leaves the battle by itself.
    const Engine::Ref<Engine::SceneObject> directorObject = gameManager_;
    // Holds a copy of the reference, so it does not touch the scene's own members while it is
    // polled. The completed creation is the way out for a director whose creation ends without its
    // start being taken up, which would otherwise block the load.
    std::function<bool()> directorMade = [directorObject] {
        Engine::SceneObject* o = directorObject.get();
        GameManager* d = o ? o->GetComponent<GameManager>() : nullptr;
        return !d || d->IsStartTakenUp() || d->creation().IsCompleted();
    };
    auto directorWait = Engine::WaitUntil(std::move(directorMade));
    co_await directorWait;
    if (!self) co_return std::string();
    if (std::string why = co_await Instantiate(kEnemyPositionManagerAddress, &enemyPositionManager_); !why.empty()) {
        co_return why;
    }
    if (!self) co_return std::string();
    Step();
    if (auto* common = CommonObject::Instance()) common->LoadProgressOfGameScene = 1.0f;
    Progressed();
    // Set after the last progress call, so a hook that asks IsInit at 1.0 still gets false.
    GameSceneIsInit() = true;
    co_return std::string();
}

void RegisterGameSceneRoot(Engine::SceneManager& scenes) {
    scenes.RegisterScene("GameSceneRoot", [](Engine::Scene& scene) {
        scene.CreateObject("GameSceneRoot")->AddComponent<GameSceneRoot>();
    });
}

void RegisterGameScene(Engine::SceneManager& scenes) {
    // LoadBackGroundAndScene loads this scene by name, so it has to be registered before that
    // point. The callback makes one object, whose Awake starts the second stage.
    scenes.RegisterScene(kGameSceneName, [](Engine::Scene& scene) {
        scene.CreateObject("GameScene")->AddComponent<GameScene>();
    });
}

}  // namespace Ovani::Battle
