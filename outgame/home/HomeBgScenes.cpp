/*
 * Loads one scene per background id in use and shows the one that fits the current setting.
 * Initialize instantiates the scenes one after another and enters each in the map only once it is
 * initialised, so Show picks from finished scenes. Show settles the shared texture first, then
 * chooses a scene, hides the previous one if it differs and passes the texture on. This class
 * alone releases a texture it made, since the scenes take it as a borrowed one.
 */
#include "outgame/home/HomeBgScenes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/assetsystem/AssetManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/scene/SceneObject.h"
#include "framework/rendering/QualitySettingParameters.h"

namespace Ovani {

namespace {

std::vector<uint32_t> BackgroundIds() {
    std::vector<uint32_t> ids;
    if (const auto* settings = Utility::UserDataManager::Instance().GetHomeUISettings()) {
        // Id 0 is skipped and repeats are dropped in first-seen order: 103, 0, 103, 101 gives 103,
        // 101.
        for (const auto& s : *settings)
            if (s.HomeBackgroundId != 0 && std::find(ids.begin(), ids.end(), s.HomeBackgroundId) == ids.end())
                ids.push_back(s.HomeBackgroundId);
    }
    if (ids.empty()) ids.push_back(HomeBgScenes::DefaultBackgroundId);
    return ids;
}

}  // namespace

Engine::Task<void> HomeBgScenes::Initialize() {
    // The component can be destroyed while a load or an initialisation is awaited, so this
    // reference is tested after each co_await before any member is used.
    Engine::Ref<HomeBgScenes> self(this);
    auto* assets = AssetSystem::AssetManager::Instance();
    if (!assets) co_return;
    for (uint32_t id : BackgroundIds()) {
        // A repeated Initialize loads only ids not yet in the map; one that failed before is tried
        // again.
        if (scenes_.count(id)) continue;
        const std::string address = HomeBgSceneController::SceneAddress(id);
        // Shared with the callback, so the slot stays valid even if this coroutine ends before the
        // callback is dropped.
        auto made = std::make_shared<Engine::Ref<Engine::SceneObject>>();
        AssetSystem::HandlePtr handle = assets->InstantiateAsync(
            address, sceneObject(), false, [made](Engine::SceneObject* o, AssetSystem::Handle&) { *made = Engine::Ref<Engine::SceneObject>(o); });
        co_await handle;
        if (!self) co_return;
        Engine::SceneObject* scene = made->get();
        HomeBgSceneController* controller = scene ? scene->GetComponent<HomeBgSceneController>() : nullptr;
        if (!controller) {
            // The home screen goes on over its flat background.
            Engine::Debug::LogWarning("[HomeBg] the home scene " + address + " did not load");
            if (scene) Engine::Destroy(scene);
            continue;
        }
        if (renderTexture_) controller->SetRenderTexture(renderTexture_);
        Engine::Task<void> init = controller->Initialize();
        co_await init;
        if (!self) co_return;
        scenes_[id] = Engine::Ref<HomeBgSceneController>(controller);
    }
}

HomeBgSceneController* HomeBgScenes::Scene(uint32_t backgroundId) const {
    auto it = scenes_.find(backgroundId);
    return it == scenes_.end() ? nullptr : it->second.get();
}

void HomeBgScenes::UseTexture(std::shared_ptr<Engine::RenderTexture> texture, bool own) {
    // The comparison keeps a texture that is set again from being released while it is still in
    // use.
    if (ownsTexture_ && renderTexture_ && renderTexture_ != texture) renderTexture_->Release();
    renderTexture_ = std::move(texture);
    ownsTexture_ = own;
    for (auto& [id, scene] : scenes_)
        if (scene) scene->SetRenderTexture(renderTexture_);
}

void HomeBgScenes::Show(bool isNight, std::shared_ptr<Engine::RenderTexture> texture) {
    if (texture) {
        if (texture != renderTexture_) UseTexture(std::move(texture), false);
    } else if (!renderTexture_) {
        const int width = QualitySettingParameters::Home3dRenderTextureWidth();
        UseTexture(std::make_shared<Engine::RenderTexture>(width, width, 24, Engine::RenderTextureFormat::ARGB32), true);
    }
    const auto* setting = Utility::UserDataManager::Instance().GetCurrentHomeUISetting();
    // Falls back in steps: the current setting's scene, then scene 101, then the lowest id loaded.
    // With none loaded, next stays null, and the old scene is hidden with nothing in its place.
    HomeBgSceneController* next = setting ? Scene(setting->HomeBackgroundId) : nullptr;
    if (!next) next = Scene(DefaultBackgroundId);
    if (!next && !scenes_.empty()) next = scenes_.begin()->second.get();
    if (current_ && current_.get() != next) current_->Hide();
    current_ = Engine::Ref<HomeBgSceneController>(next);
    // Passing the shared texture keeps the scene from making one of its own.
    if (next) next->Show(isNight, renderTexture_);
}

void HomeBgScenes::Hide() {
    if (current_) current_->Hide();
}

void HomeBgScenes::Dispose() {
    for (auto& [id, scene] : scenes_)
        if (scene) scene->Dispose();
}

void HomeBgScenes::OnDestroy() {
    if (ownsTexture_ && renderTexture_) renderTexture_->Release();
}

OutGame::OutGameHome3dScene* AddHomeBgScene(Engine::SceneObject* locator) {
    return locator ? locator->AddComponent<HomeBgScenes>() : nullptr;
}

}  // namespace Ovani
