#pragma once
// The persistent scene switcher of the root scene. Every change of the main scene goes through
// it: it blocks the back key, shows the loading screen that belongs to the kind of change, tears
// down the managers of the scene being left, loads the new scene in single mode (the root
// scene's persistent objects survive) and records the current scene. One transition at a time:
// a request while one runs is refused and changes nothing.
//
// The real-time room, the battle and out-game managers it tears down and the icon services live
// in other layers; it reaches them through the world's ports (app/ports/: IRoomConnection,
// IBattleScene, IOutGameScene, IIconServices), an absent one being a service this build does not
// have. Leaving the battle: the battle screen manager, then (when there was one) the card
// illustrations, the battle's card resources, the combo action icons and the director's teardown.
// Leaving the out-game: the out-game UI manager, then (when there was one) the card illustrations
// and the card icon sprites, and the combo action icons.
#include <functional>

#include "app/ports/CurrentScene.h"
#include "app/scene/SceneID.h"
#include "engine/loop/Task.h"
#include "framework/SingletonComponent.h"

namespace Ovani {

// While it exists it is the world's ICurrentScene.
class TransitionManager : public Framework::SingletonComponent<TransitionManager>, public ICurrentScene {
public:
    enum class LoadingType { None = 0, OutToIn = 1, OutGame = 2 };

    // The persistent object of the root scene that holds the manager.
    static TransitionManager* Create(Engine::Scene& scene);

    // Each returns true when the transition was accepted and started, false while another runs.
    // The load goes on by itself; nobody awaits it.
    bool TransitionScene(SceneID sceneID);
    bool TransitionInGameScene();
    bool TransitionInitializeUserScene();
    bool TransitionOutGameScene();

    // The scene last loaded through the manager; RootScene until the first transition ends.
    SceneID CurrentSceneID() const { return currentSceneID_; }
    bool IsGameSceneRootCurrent() const override { return currentSceneID_ == SceneID::GameSceneRoot; }
    // From the moment a transition is accepted until its scene load has ended.
    bool During() const { return during_; }

    // The loading screens: the battle loading screen's appearance, the out-game fade-out with
    // tips. Left empty, they are the loading windows' own (a test puts its own in place).
    struct LoadingScreens {
        std::function<Engine::Task<void>()> showOutToIn;
        std::function<Engine::Task<void>()> tipsTransitionFadeOut;
    };
    LoadingScreens& loadingScreens() { return loadingScreens_; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool Accept();
    Engine::Task<void> LoadScene(SceneID sceneID, LoadingType loadingType);
    void TearDown(SceneID leaving);

    SceneID currentSceneID_ = SceneID::RootScene;
    bool during_ = false;
    LoadingScreens loadingScreens_;
};

}  // namespace Ovani
