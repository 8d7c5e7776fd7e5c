#pragma once
// The persistent holder of the shared loaded data: the tables that the title, the new-user flow
// and the reboot reload together, and the four battle-load progress values the battle writes and
// the battle loading screen combines.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/loop/Task.h"
#include "framework/SingletonComponent.h"

namespace Ovani {

// A table service the shared reload releases and loads again (the effect and ball-skill tables
// of the battle register themselves here).
class IReloadableTables {
public:
    virtual ~IReloadableTables() = default;
    virtual void Release() = 0;
    virtual Engine::Task<void> Load() = 0;
};

class CommonObject : public Framework::SingletonComponent<CommonObject> {
public:
    IReloadableTables* effectTables = nullptr;
    IReloadableTables* ballSkillTables = nullptr;

    float LoadProgressOfGameSceneRoot = 0.0f;
    float LoadProgressOfGameScene = 0.0f;
    float LoadProgressOfGameManager = 0.0f;
    float LoadProgressOfObjectPool = 0.0f;

    void Awake() override;

    bool IsLoading() const { return *loadingCount_ > 0; }
    int32_t loadingCount() const { return *loadingCount_; }

    // Releases and reloads, one after another, the effect, ball-skill, colour and text tables.
    // Callers wait for IsLoading to fall; a reload that fails is logged and still ends its count,
    // so that nobody waits for it for ever.
    void ReloadLocalAssets();
    // Loads the remote texts.
    void LoadRemoteAssets();
    void ResetLoadProgressOfGameSceneRoot();
    // The battle loading screen's combined progress: Clamp01(root 0.3 + scene 0.2 + director 0.3
    // + pools 0.2) in single precision while the battle's root scene is current, else 0.
    float GetLoadProgressOfGameSceneRoot() const;
    // Whether the current scene is the battle's root scene: this hook when set (tests), else the
    // scene switcher's current scene (the ICurrentScene port).
    std::function<bool()> isGameSceneRootCurrent;
    bool IsGameSceneRootCurrent() const;

    // The tasks behind the two reloads (tests await them).
    Engine::Task<void> ReloadLocalAssetsAsync();
    Engine::Task<void> LoadRemoteAssetsAsync();

private:
    // Shared with the running reloads, which may end after this object is gone.
    std::shared_ptr<int32_t> loadingCount_ = std::make_shared<int32_t>(0);
};

}  // namespace Ovani
