/*
 * Runs the shared table reloads as coroutines and combines the battle's load progress into one
 * value. Both load tasks hold a scope on the same counter, so overlapping loads add up and
 * IsLoading falls only when the last of them ends. The void methods start the same tasks that a
 * caller can also await.
 */
#include "app/common/CommonObject.h"

#include "app/ports/CurrentScene.h"
#include "app/tables/TextManager.h"
#include "app/tables/UIColorManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

namespace {

// Keeps a reload counted for exactly as long as it runs, however it ends.
class LoadingScope {
public:
    // Takes its own share of the counter, because the scope lives in the coroutine and may outlast
    // the CommonObject.
    explicit LoadingScope(std::shared_ptr<int32_t> count) : count_(std::move(count)) { ++*count_; }
    ~LoadingScope() { --*count_; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    std::shared_ptr<int32_t> count_;
};

}  // namespace

void CommonObject::Awake() {
    SingletonComponent::Awake();
    if (sceneObject()) Engine::DontDestroyOnLoad(sceneObject());
}

Engine::Task<void> CommonObject::ReloadLocalAssetsAsync() {
    // Tested after the awaits below, since the object may be destroyed while a load is pending and
    // its members must not be read then.
    Engine::Ref<CommonObject> self(this);
    LoadingScope scope(loadingCount_);
    try {
        if (effectTables) effectTables->Release();
        if (ballSkillTables) ballSkillTables->Release();
        if (UIColorManager* colors = UIColorManager::Instance()) colors->Release();
        if (TextManager* texts = TextManager::Instance()) texts->Release();
        if (effectTables) co_await effectTables->Load();
        if (!self.get()) co_return;
        if (ballSkillTables) co_await ballSkillTables->Load();
        if (!self.get()) co_return;
        if (UIColorManager* colors = UIColorManager::Instance()) co_await colors->Load();
        if (!self.get()) co_return;
        if (TextManager* texts = TextManager::Instance()) co_await texts->Load();
    } catch (...) {
        // A load that throws ends the sequence, so the tables after it are not loaded in this run.
        Engine::Debug::LogException(std::current_exception());
    }
}

Engine::Task<void> CommonObject::LoadRemoteAssetsAsync() {
    // No self check is needed here: nothing of this object is touched after the await.
    LoadingScope scope(loadingCount_);
    try {
        if (TextManager* texts = TextManager::Instance()) co_await texts->LoadRemote();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

void CommonObject::ReloadLocalAssets() { ReloadLocalAssetsAsync().Forget("CommonObject.ReloadLocalAssets"); }
void CommonObject::LoadRemoteAssets() { LoadRemoteAssetsAsync().Forget("CommonObject.LoadRemoteAssets"); }

bool CommonObject::IsGameSceneRootCurrent() const {
    if (isGameSceneRootCurrent) return isGameSceneRootCurrent();
    const auto* scene = Engine::World::Current().Find<ICurrentScene>();
    return scene && scene->IsGameSceneRootCurrent();
}

float CommonObject::GetLoadProgressOfGameSceneRoot() const {
    if (!IsGameSceneRootCurrent()) return 0.0f;
    // The weights add up to 1. Values of 1, 1, 0.5 and 0 give 0.3 + 0.2 + 0.15 + 0 = 0.65.
    const float p = LoadProgressOfGameSceneRoot * 0.3f + LoadProgressOfGameScene * 0.2f +
                    LoadProgressOfGameManager * 0.3f + LoadProgressOfObjectPool * 0.2f;
    return p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
}

void CommonObject::ResetLoadProgressOfGameSceneRoot() {
    LoadProgressOfGameSceneRoot = LoadProgressOfGameScene = LoadProgressOfGameManager = LoadProgressOfObjectPool = 0.0f;
}

}  // namespace Ovani
