/*
 * Fades a grey filter colour over the 3D scene and runs a second camera that draws chosen layers
 * in the game camera's place. Darken and lighten requests pass through a shared set of bits that
 * decides whether a fade starts; per-frame updates then turn the timer's progress into the colour
 * that callers read. The camera half works by moving layer bits between the two culling masks, and
 * relies on the game camera's mask remembered when that camera was set.
 */
#include "battle/flow/GameSceneTone.h"

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

void GameSceneTone::InitBGTone(float start, float end, float time, bool isForce) {
    if (!isForce && gameEffectLayer_.IsEnableAny()) return;
    toneDownTimer_.emplace(time, false, 0.0f);
    startFadeRate_ = start;
    endFadeRate_ = end;
}

bool GameSceneTone::UpdateBGTone(float deltaTime) {
    if (!toneDownTimer_) return true;
    const float progress = toneDownTimer_->Update(deltaTime);
    // Linear blend: from 1.0 to 0.4 at progress 0.5 gives 1.0 + (0.4 - 1.0) * 0.5 = 0.7 for red,
    // green and blue.
    const float v = startFadeRate_ + (endFadeRate_ - startFadeRate_) * progress;
    filterColor_ = Engine::Color(v, v, v, 1.0f);
    return toneDownTimer_->IsFinish();
}

void GameSceneTone::StartDarkenOrLighten3DScene(float start, float end, float time, uint32_t bitType) {
    if (end < 1.0f) {
        // Read before the bit is set; afterwards the layer would already count as dark and the
        // first request would start no fade.
        const bool wasDark = gameEffectLayer_.IsEnableAny();
        gameEffectLayer_.SetBitType(bitType);
        if (!wasDark) InitBGTone(start, end, time, true);
    } else {
        gameEffectLayer_.ClearBitType(bitType);
        // Tested after the clear, so a requester that still holds a bit keeps the scene dark. The
        // fade is forced because the bits have already settled the matter.
        if (!gameEffectLayer_.IsEnableAny()) InitBGTone(start, end, time, true);
    }
}

void GameSceneTone::ResetDarkenOrLighten3DScene() {
    // Without a timer the tone stops being busy at once, so a caller that copies the colour only
    // during a fade must fetch this white separately.
    toneDownTimer_.reset();
    filterColor_ = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    gameEffectLayer_.bitFlag = 0;
}

bool GameSceneTone::IsBusyDarkenOrLighten3DScene() const { return toneDownTimer_ && !toneDownTimer_->IsFinish(); }

void GameSceneTone::UpdateDarkenOrLighten3DScene(float deltaTime) {
    if (IsBusyDarkenOrLighten3DScene()) UpdateBGTone(deltaTime);
}

GameEventCamera::GameEventCamera(Engine::Camera* eventCamera, Engine::Camera* gameCamera) : eventCamera_(eventCamera) {
    SetGameCamera(gameCamera);
}

void GameEventCamera::SetGameCamera(Engine::Camera* gameCamera) {
    gameCamera_ = Engine::Ref<Engine::Camera>(gameCamera);
    // Must run while the camera has its normal mask: taken during a lift, the reduced mask would
    // become the one restored later.
    if (gameCamera) defaultGameCullingMask_ = gameCamera->cullingMask;
}

void GameEventCamera::SetActiveEventCamera(bool isActive) {
    Engine::Camera* camera = eventCamera_.get();
    if (!camera) return;
    camera->sceneObject()->SetActive(isActive);
    if (isActive) {
        UpdateEventCamera();
    } else {
        camera->sceneObject()->SetParent(nullptr, true);
    }
}

void GameEventCamera::UpdateEventCamera() {
    Engine::Camera* camera = eventCamera_.get();
    Engine::Camera* game = gameCamera_.get();
    if (!camera || !game) return;
    // The culling mask is left out of the copy, so following the game camera does not undo lifted
    // layers.
    camera->orthographic = game->orthographic;
    camera->orthographicSize = game->orthographicSize;
    camera->fieldOfView = game->fieldOfView;
    camera->nearClipPlane = game->nearClipPlane;
    camera->farClipPlane = game->farClipPlane;
    camera->rect = game->rect;
    Engine::Transform* to = camera->sceneObject()->transform();
    const Engine::Transform* from = game->sceneObject()->transform();
    to->set_position(from->position());
    to->set_rotation(from->rotation());
}

void GameEventCamera::SetEventCameraCullingMask(int32_t flags) {
    if (Engine::Camera* camera = eventCamera_.get()) camera->cullingMask |= flags;
}

bool GameEventCamera::StartLayerSelectiveEventCamera(std::span<const std::string_view> layers) {
    Engine::Camera* camera = eventCamera_.get();
    if (!camera) return false;
    if (camera->sceneObject()->activeSelf()) {
        Engine::Debug::LogError("Event Cameraが既に動作中なので開始処理をキャンセルします。");
        return false;
    }
    LiftLayers(LayerMaskOf(layers));
    return true;
}

int32_t GameEventCamera::LayerMaskOf(std::span<const std::string_view> layers) {
    int32_t mask = 0;
    for (std::string_view name : layers) {
        const int layer = Engine::LayerMask::NameToLayer(name);
        // A negative index is skipped because it cannot be shifted; indices 8 and 9 together give
        // 0x300.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

void GameEventCamera::LiftLayers(int32_t mask) {
    Engine::Camera* camera = eventCamera_.get();
    if (!camera) return;
    SetActiveEventCamera(true);
    if (Engine::Camera* game = gameCamera_.get()) game->cullingMask &= ~mask;
    camera->cullingMask |= mask;
}

bool GameEventCamera::IsBusyLayerSelectiveEventCamera() const {
    const Engine::Camera* camera = eventCamera_.get();
    return camera && camera->sceneObject()->activeSelf();
}

void GameEventCamera::RestoreGameCameraCullingMask() {
    // Puts back the whole remembered mask, so other changes made to it since the camera was set
    // are dropped too.
    if (Engine::Camera* game = gameCamera_.get()) game->cullingMask = defaultGameCullingMask_;
}

void GameEventCamera::EndLayerSelectiveEventCamera() {
    RestoreGameCameraCullingMask();
    SetActiveEventCamera(false);
}

}  // namespace Ovani
