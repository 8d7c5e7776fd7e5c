/*
 * Switches between the flat common backgrounds and the 3D home picture. Both Show methods cancel a
 * running cross-fade, record the new mode and call Switch, which puts the new view on top and
 * keeps the previous one visible beneath it until the new one is opaque. The home scene renders
 * into a texture that Initialize creates and the home view displays, so Initialize has to come
 * before the home background is shown, and Dispose takes the texture away again.
 */
#include "outgame/window/OutGameUIBackgroundManager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/device/Screen.h"
#include "framework/rendering/QualitySettingParameters.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::OutGame {

void OutGameUIBackgroundView::Show() {
    if (!canvasGroup) return;
    canvasGroup->set_alpha(1.0f);
    canvasGroup->set_blocksRaycasts(true);
}

void OutGameUIBackgroundView::Hide() {
    if (!canvasGroup) return;
    canvasGroup->set_alpha(0.0f);
    canvasGroup->set_blocksRaycasts(false);
}

// Blocks input from the start of the fade, not its end. The final alpha of 1 also covers a view
// with no clip or one that fails to play, which then appears at once. The local references are
// there because the view or its animation can be destroyed while the coroutine waits.
Engine::Task<void> OutGameUIBackgroundView::ShowAnimation() {
    Engine::Ref<OutGameUIBackgroundView> self(this);
    if (canvasGroup) canvasGroup->set_blocksRaycasts(true);
    Engine::Ref<Engine::Animation> clip = fadeAnimation;
    if (clip && clip->Play()) {
        auto wait = Engine::WaitUntil([clip] { return !clip || !clip->isPlaying(); }, destroyToken()).Quiet();
        co_await wait;
    }
    if (self && canvasGroup) canvasGroup->set_alpha(1.0f);
}

void OutGameUIHomeBackgroundView::SetRenderTexture(std::shared_ptr<Engine::RenderTexture> renderTexture) {
    if (rawImage) rawImage->texture = std::move(renderTexture);
}

void OutGameUIBackgroundManager::PlaceHomeBackgroundView() {
    if (!homeBackgroundView) return;
    Engine::RectTransform* rect = homeBackgroundView->sceneObject()->rectTransform();
    const int height = Engine::Screen::height();
    if (!rect || height <= 0) return;
    // Integer thousandths of width over height: 1080 x 1920 gives 562, which is not below the
    // target, so y becomes -34; 1080 x 2400 gives 450, so y is 0. The 64-bit cast keeps the
    // multiplication from overflowing.
    const int aspect = static_cast<int>(static_cast<int64_t>(Engine::Screen::width()) * 1000 / height);
    Engine::Vector2 position = rect->anchoredPosition();
    position.y = aspect < TargetAspectRate ? 0.0f : -SafeAreaBottom;
    rect->set_anchoredPosition(position);
}

Engine::Task<void> OutGameUIBackgroundManager::Initialize() {
    Engine::Ref<OutGameUIBackgroundManager> self(this);
    const int width = QualitySettingParameters::Home3dRenderTextureWidth();
    homeRenderTexture_ = std::make_shared<Engine::RenderTexture>(width, width, 24, Engine::RenderTextureFormat::ARGB32);
    if (homeBackgroundView) homeBackgroundView->SetRenderTexture(homeRenderTexture_);
    if (homeScene) {
        Engine::Task<void> scene = homeScene->Initialize();
        co_await scene;
        // The manager may have been destroyed during the wait, so members are touched only after
        // this check. The loaded flag set below is what lets Dispose dispose the scene.
        if (!self) co_return;
        if (homeScene) homeScene->Hide();
        homeSceneLoaded_ = true;
    }
    for (const auto& view : commonBackgroundViews) {
        if (view) view->Hide();
    }
}

void OutGameUIBackgroundManager::CancelCrossFade() {
    if (cancellationTokenSource_) cancellationTokenSource_->Cancel();
    cancellationTokenSource_.reset();
}

// Callers cancel the running cross-fade first. The previous view is set fully visible because it
// may have been caught halfway through its own fade, and the new one would then fade in over a
// half-transparent picture. Without animation the new view is shown before the old one is hidden.
void OutGameUIBackgroundManager::Switch(OutGameUIBackgroundView* view, bool isAnimation) {
    if (view) view->sceneObject()->SetAsLastSibling();
    beforeBackground_ = currentBackground_;
    currentBackground_ = Engine::Ref<OutGameUIBackgroundView>(view);
    if (beforeBackground_ && beforeBackground_ != currentBackground_) beforeBackground_->Show();
    if (isAnimation) {
        cancellationTokenSource_ = std::make_unique<Engine::CancellationTokenSource>();
        CrossFade(cancellationTokenSource_->Token()).Forget("[OutGame] background: ");
        return;
    }
    if (currentBackground_) currentBackground_->Show();
    if (beforeBackground_ && beforeBackground_ != currentBackground_) beforeBackground_->Hide();
}

Engine::Task<void> OutGameUIBackgroundManager::CrossFade(Engine::CancellationToken token) {
    Engine::Ref<OutGameUIBackgroundManager> self(this);
    Engine::Ref<OutGameUIBackgroundView> fadingIn = currentBackground_;
    if (fadingIn) {
        Engine::Task<void> show = fadingIn->ShowAnimation();
        co_await show;
    }
    // After a cancel, beforeBackground_ may already belong to a newer switch, so a cancelled fade
    // must leave without hiding anything.
    if (!self || token.IsCancellationRequested()) co_return;
    if (beforeBackground_ && beforeBackground_ != currentBackground_) beforeBackground_->Hide();
}

void OutGameUIBackgroundManager::ShowHome3dBackground(bool isAnimation, bool isNight) {
    // The home scene keeps rendering while a common background cross-fades over it: it is hidden
    // only by a switch without animation.
    if (homeScene) homeScene->Show(isNight, homeRenderTexture_);
    if (homeScene && !homeScene->IsShowingScene()) {
        // No scene of the day loaded (not even 101): the flat home background stands in.
        Engine::Debug::LogWarning("[OutGame] no home scene to show: the common Home background stands in");
        ShowCommonBackground(CommonBackgroundType::Home, isAnimation);
        return;
    }
    // The scene's Show has already been called at this point, so a repeated request with another
    // isNight still reaches the scene while the view stays as it is.
    if (mode_ == BackgroundMode::Home3d) return;
    CancelCrossFade();
    mode_ = BackgroundMode::Home3d;
    Switch(homeBackgroundView.get(), isAnimation);
}

void OutGameUIBackgroundManager::ShowCommonBackground(CommonBackgroundType type, bool isAnimation) {
    // Types count from 1 and views from 0: Home (1) takes entry 0 and Result (6) entry 5, while
    // None gives -1 and is rejected.
    const int index = static_cast<int>(type) - 1;
    if (index < 0 || index >= static_cast<int>(commonBackgroundViews.size())) {
        Engine::Debug::LogError("[OutGame] no common background of type " + std::to_string(static_cast<int>(type)));
        return;
    }
    if (mode_ == BackgroundMode::Common && type == commonBackGroundType_) return;
    // Kept because mode_ is overwritten before the last line needs to know whether the home scene
    // was the one being left.
    const BackgroundMode before = mode_;
    CancelCrossFade();
    mode_ = BackgroundMode::Common;
    commonBackGroundType_ = type;
    Switch(commonBackgroundViews[static_cast<size_t>(index)].get(), isAnimation);
    if (!isAnimation && before == BackgroundMode::Home3d && homeScene) homeScene->Hide();
}

void OutGameUIBackgroundManager::SetVisible(bool isVisible) {
    if (!displayRoot) return;
    const float alpha = isVisible ? 1.0f : 0.0f;
    if (displayRoot->alpha() != alpha) displayRoot->set_alpha(alpha);
    if (displayRoot->blocksRaycasts() != isVisible) displayRoot->set_blocksRaycasts(isVisible);
}

void OutGameUIBackgroundManager::Dispose() {
    CancelCrossFade();
    if (homeRenderTexture_) {
        // The view lets go of the texture before it is released, so it is not left showing a
        // released target.
        if (homeBackgroundView) homeBackgroundView->SetRenderTexture(nullptr);
        homeRenderTexture_->Release();
        homeRenderTexture_.reset();
    }
    if (homeScene && homeSceneLoaded_) homeScene->Dispose();
    homeSceneLoaded_ = false;
}

void OutGameUIBackgroundManager::OnDestroy() {
    CancelCrossFade();
    SingletonComponent::OnDestroy();
}

}  // namespace Ovani::OutGame
