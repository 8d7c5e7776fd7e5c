/*
 * Loads three colour tables once the asset service is up and answers colour lookups from their
 * handles. Start launches the load without waiting for it, so a lookup may come before its table
 * does; it then checks its own handle and falls back to black. The component disposes the handles
 * when it is destroyed.
 */
#include "app/tables/UIColorManager.h"

#include "assets/assetsystem/AssetManager.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

Engine::Task<void> WaitForAssetService() {
    while (true) {
        // Fetched anew on each pass, since the service may not exist yet when the wait begins.
        AssetSystem::AssetManager* assets = AssetSystem::AssetManager::Instance();
        if (assets && assets->IsInitialized()) co_return;
        co_await Engine::NextFrame();
    }
}

void UIColorManager::Awake() {
    SingletonComponent::Awake();
    if (sceneObject()) Engine::DontDestroyOnLoad(sceneObject());
}

void UIColorManager::Start() { Load().Forget("UIColorManager.Load"); }

void UIColorManager::OnDestroy() {
    Release();
    SingletonComponent::OnDestroy();
}

bool UIColorManager::IsLoaded() const {
    // The null tests come first, so the answer is false before Load has filled the fields and
    // again after Release.
    return hColorTable && hPartsColorTable && hFontColorTable && hColorTable->IsDone() && hPartsColorTable->IsDone() &&
           hFontColorTable->IsDone();
}

Engine::Task<void> UIColorManager::Load() {
    Engine::Ref<UIColorManager> self(this);
    co_await WaitForAssetService();
    // The component may have been destroyed during the wait, so its fields are touched only after
    // this check.
    if (!self.get()) co_return;
    AssetSystem::AssetManager* assets = AssetSystem::AssetManager::Instance();
    hColorTable = assets->LoadAsync<std::shared_ptr<Engine::DataAsset>>(refColorTable);
    hPartsColorTable = assets->LoadAsync<std::shared_ptr<Engine::DataAsset>>(refPartsColorTable);
    hFontColorTable = assets->LoadAsync<std::shared_ptr<Engine::DataAsset>>(refFontColorTable);
    // The waits go through copies, because Release may reset the fields while a table is still
    // loading.
    const AssetSystem::HandlePtr a = hColorTable, b = hPartsColorTable, c = hFontColorTable;
    co_await *a;
    co_await *b;
    co_await *c;
}

void UIColorManager::Release() {
    for (AssetSystem::HandlePtr* h : {&hColorTable, &hPartsColorTable, &hFontColorTable}) {
        if (*h) (*h)->Dispose();
        h->reset();
    }
}

namespace {

constexpr Engine::Color kBlack(0.0f, 0.0f, 0.0f, 1.0f);

template <class Table, class Key>
Engine::Color Lookup(const AssetSystem::HandlePtr& handle, Key key) {
    if (!handle || !handle->IsDone()) return kBlack;
    // A result of another asset type gives a null table here, and so black, just as an unknown id
    // does.
    auto table = std::dynamic_pointer_cast<Table>(handle->GetResult<std::shared_ptr<Engine::DataAsset>>());
    const auto* e = table ? table->GetEntity(key) : nullptr;
    return e ? e->Color : kBlack;
}

}  // namespace

Engine::Color UIColorManager::GetColor(UIColorID colorID) const { return Lookup<UIColorTable>(hColorTable, colorID); }
Engine::Color UIColorManager::GetPartsColor(int32_t id) const { return Lookup<UIPartsColorTable>(hPartsColorTable, id); }
Engine::Color UIColorManager::GetFontColor(int32_t id) const { return Lookup<UIFontColorTable>(hFontColorTable, id); }

}  // namespace Ovani
