#pragma once
// The persistent scene switcher of the root scene. Every change of the main scene goes through
// it: it blocks the back key, shows the loading screen that belongs to the kind of change, tears
// down the managers of the scene being left, loads the new scene in single mode (the root
// scene's persistent objects survive) and records the current scene. One transition at a time:
// a request while one runs is refused and changes nothing.
//
// The loading screens, the real-time layer and the battle and out-game managers it tears down
// live in other layers; they reach it as hooks (an empty hook is a service that does not exist).
#include <functional>

#include "app/scene/SceneID.h"
#include "engine/loop/Task.h"
#include "framework/SingletonComponent.h"

namespace Ovani {

struct TransitionHooks {
    // Loading screens: the battle loading screen's appearance, the out-game fade-out with tips.
    // Left empty, they are the loading windows' own.
    std::function<Engine::Task<void>()> showOutToIn;
    std::function<Engine::Task<void>()> tipsTransitionFadeOut;

    // Real-time layer: switch to its loading state (the room's channel stays alive while the
    // scene loads), and disconnect.
    std::function<void()> networkBeginLoading;
    std::function<void()> networkDisconnect;
    // Raises the battle director's class-wide exit flag when a director exists.
    std::function<void()> raiseBattleExitFlag;

    // Leaving the battle: dispose the battle screen manager (false when there is none), unload the
    // battle's card resources, run the director's pre-destruction teardown when it exists.
    std::function<bool()> disposeInGameUI;
    std::function<void()> unloadBattleCardResources;
    std::function<void()> battleDirectorTeardown;
    // Leaving the out-game: dispose the out-game UI manager (false when there is none), unload the
    // card icon factory's sprites.
    std::function<bool()> disposeOutGameUI;
    std::function<void()> unloadCardIconSprites;
    // Both sides.
    std::function<void()> unloadAllCardIllusts;
    std::function<void()> unloadComboActionIcons;
};

class TransitionManager : public Framework::SingletonComponent<TransitionManager> {
public:
    enum class LoadingType { None = 0, OutToIn = 1, OutGame = 2 };

    // Each returns true when the transition was accepted and started, false while another runs.
    // The load goes on by itself; nobody awaits it.
    bool TransitionScene(SceneID sceneID);
    bool TransitionInGameScene();
    bool TransitionInitializeUserScene();
    bool TransitionOutGameScene();

    // The scene last loaded through the manager; RootScene until the first transition ends.
    SceneID CurrentSceneID() const { return currentSceneID_; }
    // From the moment a transition is accepted until its scene load has ended.
    bool During() const { return during_; }

    TransitionHooks& hooks() { return hooks_; }
    void SetHooks(TransitionHooks hooks) { hooks_ = std::move(hooks); }

    void Awake() override;

private:
    bool Accept();
    Engine::Task<void> LoadScene(SceneID sceneID, LoadingType loadingType);
    void TearDown(SceneID leaving);

    SceneID currentSceneID_ = SceneID::RootScene;
    bool during_ = false;
    TransitionHooks hooks_;
};

}  // namespace Ovani
