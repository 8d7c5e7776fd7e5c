/*
 * Runs each change of the main scene as a coroutine that nobody awaits. The public transition
 * methods first claim during_ through Accept, then do the preparations of their kind of change and
 * start LoadScene. LoadScene waits for the loading screen, tears down what the scene being left
 * holds, loads the new scene and only then records it as current. The flag is released on success
 * and on failure alike, so the next request can be accepted. Other services are looked up at the
 * moment of use and skipped when absent.
 */
#include "app/scene/TransitionManager.h"

#include <stdexcept>
#include <string>

#include "app/ports/BattleScene.h"
#include "app/ports/BattleCardAssets.h"
#include "app/ports/IconServices.h"
#include "app/ports/OutGameScene.h"
#include "app/ports/RoomConnection.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Ovani {

namespace {
BackKeyActionManager* BackKey() { return BackKeyActionManager::Instance(); }

// Looks the port up in the current world on each call; the result may be null, so callers test it
// before use.
template <class Port>
Port* Find() {
    return Engine::World::Current().Find<Port>();
}
}  // namespace

TransitionManager* TransitionManager::Create(Engine::Scene& scene) {
    Engine::SceneObject* root = scene.CreateObject("TransitionManager");
    auto* manager = root->AddComponent<TransitionManager>();
    // LoadScene loads in single mode, which would otherwise destroy this object together with the
    // scene it was created in.
    Engine::DontDestroyOnLoad(root);
    return manager;
}

void TransitionManager::Awake() {
    SingletonComponent::Awake();
    Engine::World& world = sceneObject() ? sceneObject()->world() : Engine::World::Current();
    // OnDestroy withdraws this entry again, so the world does not go on offering a destroyed
    // manager.
    world.ProvideUnowned<ICurrentScene>(this);
    // The loading screens are the loading windows' unless something else was put in place.
    if (!loadingScreens_.showOutToIn) {
        // The instance is looked up when the screen is shown, not here, so the loading windows may
        // come into being after this Awake. Without them a completed task lets the transition go
        // straight on.
        loadingScreens_.showOutToIn = [] {
            LoadingWindowManager* loading = LoadingWindowManager::Instance();
            return loading ? loading->ShowOutToIn() : Engine::CompletedTask();
        };
    }
    if (!loadingScreens_.tipsTransitionFadeOut) {
        loadingScreens_.tipsTransitionFadeOut = [] {
            LoadingWindowManager* loading = LoadingWindowManager::Instance();
            return loading ? loading->TipsTransitionFadeOut() : Engine::CompletedTask();
        };
    }
    if (sceneObject() && !sceneObject()->parent()) Engine::DontDestroyOnLoad(sceneObject());
}

void TransitionManager::OnDestroy() {
    Engine::World& world = sceneObject() ? sceneObject()->world() : Engine::World::Current();
    world.Withdraw<ICurrentScene>(this);
    SingletonComponent::OnDestroy();
}

// Every transition method calls this before it does anything else. A refused request therefore
// never disconnects the room, changes the back key action or raises the battle's exit flag.
bool TransitionManager::Accept() {
    if (during_) return false;
    during_ = true;
    return true;
}

bool TransitionManager::TransitionScene(SceneID sceneID) {
    if (!Accept()) return false;
    LoadScene(sceneID, LoadingType::None).Forget("TransitionManager: ");
    return true;
}

bool TransitionManager::TransitionInGameScene() {
    if (!Accept()) return false;
    if (BackKeyActionManager* backKey = BackKey()) backKey->SetBackKeyAction(BackKeyActionManager::ActionType::None);
    if (auto* room = Find<IRoomConnection>()) room->BeginLoading();
    LoadScene(SceneID::GameSceneRoot, LoadingType::OutToIn).Forget("TransitionManager: ");
    return true;
}

bool TransitionManager::TransitionInitializeUserScene() {
    if (!Accept()) return false;
    if (auto* room = Find<IRoomConnection>()) room->Disconnect();
    LoadScene(SceneID::InitializeUserScene, LoadingType::OutGame).Forget("TransitionManager: ");
    return true;
}

bool TransitionManager::TransitionOutGameScene() {
    if (!Accept()) return false;
    if (BackKeyActionManager* backKey = BackKey()) {
        backKey->SetBackKeyAction(BackKeyActionManager::ActionType::ReturnTitle);
    }
    // The flag is raised before LoadScene is called, so it is already set when TearDown disposes
    // of the battle.
    if (auto* battle = Find<IBattleScene>()) battle->RaiseExitFlag();
    if (auto* room = Find<IRoomConnection>()) room->Disconnect();
    LoadScene(SceneID::OutGameUIScene, LoadingType::OutGame).Forget("TransitionManager: ");
    return true;
}

// Takes the scene being left, not the one being loaded. Only the battle and the out-game scene
// have anything to release here; for any other scene this does nothing.
void TransitionManager::TearDown(SceneID leaving) {
    switch (leaving) {
        case SceneID::GameSceneRoot: {
            auto* battle = Find<IBattleScene>();
            const bool hadUI = battle && battle->DisposeUI();
            if (hadUI) {
                if (auto* cards = Find<IBattleCardAssets>()) cards->UnloadCardIllusts();
            }
            if (battle) battle->UnloadCardResources();
            if (auto* cards = Find<IBattleCardAssets>()) cards->UnloadComboActionIcons();
            if (battle) battle->TearDownDirector();
            break;
        }
        case SceneID::OutGameUIScene: {
            auto* outGame = Find<IOutGameScene>();
            auto* icons = Find<IIconServices>();
            auto* cards = Find<IBattleCardAssets>();
            if (outGame && outGame->DisposeUI()) {
                if (cards) cards->UnloadCardIllusts();
                if (icons) icons->UnloadCardIconSprites();
            }
            if (cards) cards->UnloadComboActionIcons();
            break;
        }
        default: break;
    }
}

// The manager can be destroyed while the coroutine is suspended. After each wait it is therefore
// fetched again through self, and a null result ends the load without touching a member.
Engine::Task<void> TransitionManager::LoadScene(SceneID sceneID, LoadingType loadingType) {
    Engine::Ref<TransitionManager> self(this);
    // A failure anywhere ends this load but must not leave every later request refused.
    try {
        if (BackKeyActionManager* backKey = BackKey()) backKey->AddInvalid();
        // Every co_await here takes a named value: GCC 12 destroys some temporaries of a
        // full-expression holding co_await twice.
        Engine::Task<void> screen;
        // With LoadingType::None, or with no function set, the task stays invalid and the wait
        // below is skipped.
        if (loadingType == LoadingType::OutToIn && loadingScreens_.showOutToIn) {
            screen = loadingScreens_.showOutToIn();
        } else if (loadingType == LoadingType::OutGame && loadingScreens_.tipsTransitionFadeOut) {
            screen = loadingScreens_.tipsTransitionFadeOut();
        }
        if (screen.valid()) co_await screen;
        TransitionManager* m = self.get();
        if (!m) co_return;
        // Time returns to normal speed here, so that a scale set by the scene being left does not
        // carry over into the next one.
        Engine::Time::set_timeScale(1.0f);
        // Runs once the loading screen's task has finished and before the new scene is requested.
        // currentSceneID_ still names the old scene, since it changes only after a successful
        // load.
        m->TearDown(m->currentSceneID_);

        const std::string name(SceneName(sceneID));
        auto operation = Engine::SceneManager::Current().LoadSceneAsync(name, Engine::LoadSceneMode::Single);
        std::function<bool()> loaded = [operation] { return operation->isDone(); };
        auto wait = Engine::WaitUntil(std::move(loaded));
        co_await wait;
        m = self.get();
        if (!m) co_return;
        // Throwing here skips the lines that record the new scene, so after a failed load
        // CurrentSceneID still gives the previous one.
        if (operation->failed()) throw std::runtime_error("the scene " + name + " could not be loaded");
        m->during_ = false;
        m->currentSceneID_ = sceneID;
        if (loadingType == LoadingType::None) {
            // A change without loading screen has nothing that lifts the block later.
            if (BackKeyActionManager* backKey = BackKey()) backKey->ClearInvalid();
        }
    } catch (...) {
        if (TransitionManager* m = self.get()) m->during_ = false;
        throw;
    }
}

}  // namespace Ovani
