#pragma once
// The first seconds of the union vorch: two cameras (one drawing the scenery, one the objects,
// moved together) close in on the ball, the ball bursts, and a ball of light rises from where it
// burst while the cameras turn up after it. The burst's and the rising ball's effects are the
// template's effect lists, played through the battle's effect manager; the rising ball starts a
// little before the longest burst effect ends.
#include <optional>
#include <vector>

#include "assets/objectpool/PoolTables.h"
#include "net/ports/BattleIds.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "framework/TimeController.h"

namespace Engine {
class Camera;
class SceneObject;
}

namespace Ovani::Network::Ports {
class IEffectItem;
}

namespace Ovani::Battle {

class UnionVorchTriggerController : public Engine::Component {
public:
    static constexpr SoundID kBallFlyHighSound = static_cast<SoundID>(90010);  // se_team_ball_fly_high
    // The default burst and rising-ball effects of the template.
    static constexpr EffectID kTriggerEffect = static_cast<EffectID>(300);
    static constexpr EffectID kBallEffect = static_cast<EffectID>(301);

    // --- the template's
    std::vector<EffectID> effectLists{kTriggerEffect};
    std::vector<EffectID> ballEffectLists{kBallEffect};
    Engine::Ref<Engine::Camera> targetCamera;        // draws the scenery
    Engine::Ref<Engine::Camera> objectTargetCamera;  // draws the objects
    float cameraMoveTime = 0.5f;
    float triggerAdjustTime = 0.2f;
    float cameraPositionNearRate = 1.0f;
    float focusCameraAngle = -70.0f;
    float focusCameraTime = 0.5f;

    // The template: the controller on `root`, with its two cameras as children.
    static UnionVorchTriggerController* Build(Engine::SceneObject& root);
    // Records the cameras' culling masks and hides both cameras (the template calls it once
    // its cameras are set).
    void Create();
    // When the director is ready: the effect items, burst and ball stopped, no ball focus.
    void OnGameManagerPrepared() { Setup(); }
    void Setup();

    // Shows or hides the controller with both cameras; hiding gives the cameras their default
    // layers back.
    void SetActive(bool active);
    // The close-in move from the game camera's pose onto the ball.
    void PlayCamera(const Engine::Camera* gameCamera, const Engine::Vector3& ballPosition);
    void PlayTrigger(const Engine::Vector3& position);
    void StopTrigger();
    bool IsPlayingTrigger() const;
    bool IsTriggerNext() const { return !playTriggerTimer_.has_value(); }
    void PlayBall(const Engine::Vector3& position);
    void StopBall();
    bool IsPlayingBall() const;
    // Advances the camera move, when one runs, and passes the director's filter colour on.
    void UpdateTrigger(float deltaTime, const Engine::Color& filterColor);
    void UpdateFilterColor(const Engine::Color& filterColor) { filterColor_ = filterColor; }
    // The burst's own timer, once a frame.
    void UpdateBurst(float deltaTime);
    bool IsMoveCamera() const { return moveTimer_.has_value(); }
    void CameraCullingMaskDefault();
    Engine::Camera* TargetCamera() const { return targetCamera.get(); }
    float CameraMoveTime() const { return cameraMoveTime; }

    // Read back by tests and the performance.
    float triggerDuration() const { return triggerDuration_; }
    bool isBallFocus() const { return isBallFocus_; }
    bool ballShown() const { return ballShown_; }
    const Engine::Color& filterColor() const { return filterColor_; }

    void Update() override;

private:
    using Items = std::vector<Network::Ports::IEffectItem*>;
    Items Make(const std::vector<EffectID>& ids);
    static void Stop(Items& items);
    static bool AnyPlaying(const Items& items);
    void Place(Items& items, const Engine::Vector3& position);
    void StartMove(float time);

    Items effectItems_, ballEffectItems_;
    int32_t defaultCullingMask_ = -1, defaultObjectCullingMask_ = -1;
    Engine::Vector3 startPosition_, endPosition_;
    Engine::Quaternion startRotation_ = Engine::Quaternion::identity(), endRotation_ = Engine::Quaternion::identity();
    float startFov_ = 45.0f, endFov_ = 45.0f;
    bool isBallFocus_ = false;
    bool triggerShown_ = false, ballShown_ = false;
    std::optional<Framework::Utility::TimeController> moveTimer_;
    std::optional<Framework::Utility::TimeController> playTriggerTimer_;
    float triggerDuration_ = 0.0f;
    Engine::Color filterColor_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace Ovani::Battle
