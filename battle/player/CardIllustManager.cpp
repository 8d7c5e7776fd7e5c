/*
 * Loads animated card illustrations and draws the one the newest request wants into a shared
 * render texture. GetCardIllust and ReturnCardIllust change the front of queues_, withdraw the old
 * picture, clear the target and call Draw, which shows a loaded view or starts its load.
 * LoadCardIllust files the finished view and shows it if the front request wants it. inFlight_
 * holds the loads on their way, and generation_ turns away those that finish after an unload or
 * the manager's end.
 */
#include "battle/player/CardIllustManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "assets/assetsystem/AssetManager.h"
#include "engine/core/Coverage.h"
#include "engine/core/Debug.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

// ---- CardIllustView ----

void CardIllustView::Initialize() {
    if (illustRenderer) {
        if (auto material = illustRenderer->material()) {
            material->SetInt("SrcBlend", 1);
            material->SetInt("DestBlend", 0);
        }
        illustRenderer->set_enabled(false);
    }
    if (!illustAnimation) {
        illustAnimation = sceneObject()->GetComponent<Engine::Animation>();
        if (illustAnimation) illustAnimation->playAutomatically = false;
    }
    if (illustAnimation) illustAnimation->Stop();
}

void CardIllustView::SetVisible(bool isVisible) {
    const bool wasVisible = illustRenderer && illustRenderer->enabled();
    if (illustRenderer) illustRenderer->set_enabled(isVisible);
    if (!illustAnimation) return;
    // Stopping first makes the clip begin at its start when the picture appears anew. A repeated
    // SetVisible(true) skips this, so callers may repeat it every frame.
    if (!(isVisible && wasVisible)) illustAnimation->Stop();
    if (isVisible) illustAnimation->Play();
}

// ---- CardIllustCameraComponent ----

void CardIllustCameraComponent::Clear() {
    if (renderCamera) {
        renderCamera->backgroundColor = Engine::Color::clear();
        renderCamera->clearFlags = Engine::CameraClearFlags::SolidColor;
    }
    // OnPostRender disables this component after one rendering, so each Clear has to enable it
    // again.
    set_enabled(true);
}

void CardIllustCameraComponent::OnPostRender() {
    // The picture overwrites the target opaquely: one clear per change of picture is enough.
    if (renderCamera) renderCamera->clearFlags = Engine::CameraClearFlags::Nothing;
    set_enabled(false);
}

// ---- CardIllustManager ----

std::string CardIllustManager::IllustAddress(uint32_t id) {
    // Ids are padded to nine digits: 27000101 gives
    // CardIllust/cad027000101/ill_lop_cad027000101.prefab.
    return fmt::format("CardIllust/cad{0:09d}/ill_lop_cad{0:09d}{1}", id, kTemplateSuffix);
}

Engine::Task<void> CardIllustManager::Init() {
    if (Instance()) co_return;
    auto* assets = AssetSystem::AssetManager::Instance();
    if (!assets) co_return;
    AssetSystem::HandlePtr handle = assets->InstantiateAsync(std::string(kTemplateAddress) + kTemplateSuffix);
    co_await handle;
}

void CardIllustManager::Awake() {
    SingletonComponent::Awake();
    Engine::DontDestroyOnLoad(sceneObject());
    const int side = Engine::QualitySettings::GetQualityLevel() > 0 ? 1024 : 512;
    renderTexture_ = std::make_shared<Engine::RenderTexture>(side, side, 0, Engine::RenderTextureFormat::ARGB32);
    if (renderCamera) renderCamera->targetTexture = renderTexture_;
    // No request is outstanding yet; GetCardIllust turns the camera on with the first one.
    SetCamera(false);
}

void CardIllustManager::OnDestroy() {
    SingletonComponent::OnDestroy();
    for (auto& [id, load] : inFlight_) {
        if (load.cancel) load.cancel->Cancel();
    }
    inFlight_.clear();
    ++generation_;
    if (renderTexture_) renderTexture_->Release();
}

void CardIllustManager::SetCamera(bool on) {
    if (renderCamera) renderCamera->set_enabled(on);
}

CardIllustView* CardIllustManager::FindView(uint32_t cardId) const {
    auto it = std::find(loadCardIds_.begin(), loadCardIds_.end(), cardId);
    // loadCardIds_ and loadViews_ run in parallel: an id's place in one is its view's place in the
    // other, so any change must be made to both.
    return it == loadCardIds_.end() ? nullptr : loadViews_[static_cast<size_t>(it - loadCardIds_.begin())].get();
}

uint64_t CardIllustManager::StartLoad(uint32_t cardId, bool cancellable) {
    Load& load = inFlight_[cardId];
    // The serial tells this load from a later one for the same id, so a load that ends removes
    // only its own entry.
    load.serial = ++nextSerial_;
    // Preloads get no cancel source, so Withdraw leaves them running and their views are still
    // filed.
    load.cancel = cancellable ? std::make_shared<Engine::CancellationTokenSource>() : nullptr;
    const Engine::CancellationToken token = load.cancel ? load.cancel->Token() : Engine::CancellationToken();
    LoadCardIllust(cardId, load.serial, token).Forget("CardIllustManager: ");
    return load.serial;
}

Engine::Task<void> CardIllustManager::LoadCardIllust(uint32_t cardId, uint64_t serial, Engine::CancellationToken token) {
    auto* assets = AssetSystem::AssetManager::Instance();
    if (!assets) {
        inFlight_.erase(cardId);
        co_return;
    }
    const std::string address = assets->IsExist(IllustAddress(cardId)) ? IllustAddress(cardId) : IllustAddress(kFallbackCardId);
    Engine::Ref<CardIllustManager> self(this);
    // Taken before the wait, as the manager may be destroyed or emptied during it. Afterwards self
    // has to be tested first, because generation_ is a member of the manager.
    const uint64_t generation = generation_;
    AssetSystem::HandlePtr handle = assets->InstantiateAsync(address);
    co_await handle;
    Engine::SceneObject* instance = handle->GetResult<Engine::SceneObject*>();
    if (!self || generation != generation_ || token.IsCancellationRequested()) {
        if (instance) Engine::Destroy(instance);  // cancelled: it adds nothing
        co_return;
    }
    auto it = inFlight_.find(cardId);
    // Removed before the check for a view, so a load that throws below does not keep LoadCards
    // waiting for its id.
    if (it != inFlight_.end() && it->second.serial == serial) inFlight_.erase(it);
    CardIllustView* view = instance ? instance->GetComponent<CardIllustView>() : nullptr;
    if (!view) {
        if (instance) Engine::Destroy(instance);
        throw std::runtime_error(fmt::format("the illustration of card {} did not load from {}", cardId, address));
    }
    if (illustRoot) instance->SetParent(illustRoot->sceneObject(), false);
    view->Initialize();
    loadCardIds_.push_back(cardId);
    loadViews_.push_back(Engine::Ref<CardIllustView>(view));
    // Shown when it is what the newest request wants.
    if (!queues_.empty() && queues_.front()->CardId == cardId) view->SetVisible(true);
}

void CardIllustManager::Withdraw(uint32_t cardId) {
    if (CardIllustView* view = FindView(cardId)) {
        view->Initialize();
        return;
    }
    auto it = inFlight_.find(cardId);
    // Only a load started by Draw can be cancelled. Erasing its entry at once lets a new request
    // for the same card start a fresh load.
    if (it != inFlight_.end() && it->second.cancel) {
        it->second.cancel->Cancel();
        inFlight_.erase(it);
    }
}

void CardIllustManager::Draw(uint32_t cardId) {
    if (CardIllustView* view = FindView(cardId)) {
        view->SetVisible(true);
    } else if (!inFlight_.count(cardId)) {
        StartLoad(cardId, true);
    }
}

std::shared_ptr<CardIllustQueue> CardIllustManager::GetCardIllust(uint32_t cardId) {
    if (!queues_.empty()) {
        Withdraw(queues_.front()->CardId);
    } else {
        SetCamera(true);
    }
    if (cameraComponent) cameraComponent->Clear();
    Draw(cardId);
    auto queue = std::make_shared<CardIllustQueue>(CardIllustQueue{cardId, renderTexture_});
    queues_.insert(queues_.begin(), queue);
    return queue;
}

void CardIllustManager::ReturnCardIllust(const std::shared_ptr<CardIllustQueue>& queue) {
    // With requests for cards A, B and C made in that order, the list is C, B, A. Returning B only
    // removes it and C stays drawn; returning C withdraws it and draws B again. A request the list
    // no longer holds, as after UnLoadAllCardIllust, changes no picture.
    auto it = std::find(queues_.begin(), queues_.end(), queue);
    if (it != queues_.begin() || queues_.empty()) {
        if (it != queues_.end()) queues_.erase(it);
        if (queues_.empty()) SetCamera(false);
        return;
    }
    Withdraw(queue->CardId);
    queues_.erase(queues_.begin());
    if (queues_.empty()) {
        SetCamera(false);
        return;
    }
    if (cameraComponent) cameraComponent->Clear();
    Draw(queues_.front()->CardId);
}

Engine::Task<void> CardIllustManager::LoadCards(std::vector<uint32_t> cardIds) {
    std::vector<uint32_t> waiting;
    for (uint32_t id : cardIds) {
        if (FindView(id) || std::find(waiting.begin(), waiting.end(), id) != waiting.end()) continue;
        if (!inFlight_.count(id)) StartLoad(id, false);
        waiting.push_back(id);
    }
    Engine::Ref<CardIllustManager> self(this);
    // Each load files its view when it arrives; this waits for all of them, also the ones that
    // were already on their way.
    while (self && std::any_of(waiting.begin(), waiting.end(), [&](uint32_t id) { return inFlight_.count(id) != 0; })) {
        co_await Engine::NextFrame();
    }
    if (self && !loadCardIds_.empty())
        sceneObject()->world().Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece, "CardIllustManager");
}

void CardIllustManager::UnLoadAllCardIllust() {
    for (auto& [id, load] : inFlight_) {
        if (load.cancel) load.cancel->Cancel();
    }
    inFlight_.clear();
    // Preloads cannot be cancelled and are still running; the new generation makes them destroy
    // their instance when it arrives.
    ++generation_;
    queues_.clear();
    SetCamera(false);
    for (const auto& view : loadViews_) {
        if (view) Engine::Destroy(view->sceneObject());
    }
    loadViews_.clear();
    loadCardIds_.clear();
}

}  // namespace Ovani::Battle
