#pragma once
// How a battle performance darkens the 3D scene and lets a few layers stand out in front of it.
// The tone is a grey filter colour fading between two levels, guarded by the bits of whoever
// asked for darkness, so that overlapping performances darken once and lighten only when the
// last of them has ended. The event camera follows the game camera and draws the chosen layers
// undimmed while the game camera leaves them out.
#include <cstdint>
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "battle/ports/StageEventPorts.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "framework/TimeController.h"

namespace Engine {
class Camera;
class SceneObject;
}

namespace Ovani {

class GameSceneTone {
public:
    // Unless forced, nothing happens while any requester keeps the scene dark.
    void InitBGTone(float start, float end, float time, bool isForce);
    // Advances the running change; true when none runs or it has just ended.
    bool UpdateBGTone(float deltaTime);

    // end < 1 darkens for `bitType`, end >= 1 lightens it; the tone moves only when the first
    // requester darkens or the last one lightens.
    void StartDarkenOrLighten3DScene(float start, float end, float time, uint32_t bitType);
    void ResetDarkenOrLighten3DScene();
    bool IsBusyDarkenOrLighten3DScene() const;
    void UpdateDarkenOrLighten3DScene(float deltaTime);

    const Engine::Color& filterColor() const { return filterColor_; }
    uint32_t bitFlag() const { return gameEffectLayer_.bitFlag; }

private:
    std::optional<Framework::Utility::TimeController> toneDownTimer_;
    float startFadeRate_ = 1.0f;
    float endFadeRate_ = 1.0f;
    Engine::Color filterColor_{1.0f, 1.0f, 1.0f, 1.0f};
    GameEffectLayer gameEffectLayer_;
};

// The second camera of the performances. Without an event camera every call does nothing.
class GameEventCamera {
public:
    // The layers a performance lifts out of the dimmed scene.
    static constexpr std::array<std::string_view, 5> kPerformanceLayers{"Enemy", "Player", "Bullet", "Ball", "TransparentFX"};
    // Those of the return shot and the union vorch.
    static constexpr std::array<std::string_view, 3> kShotLayers{"Player", "Ball", "TransparentFX"};

    GameEventCamera(Engine::Camera* eventCamera, Engine::Camera* gameCamera);

    // On activation the event camera takes the game camera's parameters at once; on
    // deactivation it leaves its parent.
    void SetActiveEventCamera(bool isActive);
    void UpdateEventCamera();
    void SetEventCameraCullingMask(int32_t flags);
    // The bits of the named layers in the engine's layer table (an unknown name adds none).
    static int32_t LayerMaskOf(std::span<const std::string_view> layers);
    // The event camera on, drawing the layers of `mask` in the game camera's place.
    void LiftLayers(int32_t mask);
    // False (and a log line) while the event camera is already running.
    bool StartLayerSelectiveEventCamera(std::span<const std::string_view> layers = kPerformanceLayers);
    bool IsBusyLayerSelectiveEventCamera() const;
    void EndLayerSelectiveEventCamera();
    // The game camera draws its default layers again while the event camera stays on.
    void RestoreGameCameraCullingMask();
    void UpdateLayerSelectiveEventCamera() { UpdateEventCamera(); }
    // The game camera to follow (the camera manager's current one).
    void SetGameCamera(Engine::Camera* gameCamera);

private:
    Engine::Ref<Engine::Camera> eventCamera_;
    Engine::Ref<Engine::Camera> gameCamera_;
    int32_t defaultGameCullingMask_ = -1;
};

}  // namespace Ovani
