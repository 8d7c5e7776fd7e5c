#pragma once
// The team-skill stage of the union vorch: a little scene that rises in front of the trigger
// camera with its framed wall revealed behind it; the burst ball flies up into it and one glowing
// ball per room member lights and powers up as the members stop their timing gauges. The
// performance decides when each step runs; the stage only carries them out.
#include <cstdint>
#include <optional>

#include "battle/skill/TeamSkillBackgroundController.h"
#include "battle/skill/TeamSkillBallController.h"
#include "battle/skill/TeamSkillCameraController.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "framework/TimeController.h"

namespace Ovani::Battle {

class TeamSkillController : public Engine::Component {
public:
    Engine::Ref<TeamSkillBallController> teamSkillBallController;
    Engine::Ref<Engine::Transform> ballRootTransform;
    Engine::Ref<TeamSkillCameraController> cameraController;
    Engine::Ref<TeamSkillBackgroundController> backgroundController;
    Engine::Vector3 ballStartPosition{0.0f, 1.0f, 0.0f};
    Engine::Vector3 ballBasePosition{0.0f, 1.0f, 0.0f};
    Engine::Vector3 startPosition{0.0f, 3.0f, 0.0f};
    Engine::Vector3 endPosition{0.0f, 10.0f, 0.0f};
    float eventTime = 2.0f;
    float insideMaterialDelayTimeRate = 0.4f;
    static constexpr float kBallUpTime = 0.7f;
    static constexpr float kEyeCatchTime = 0.32f;
    static constexpr float kBallUpAngle = -20.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    // One frame of the stage's own time.
    void Step(float deltaTime);

    void StartEvent(const Engine::Camera* startCamera);
    void SetColor(AttributeID attribute);
    void PlayBall(int index, bool isMove);
    void StopBall(int index);
    void PlayPowerup(int index);
    void StopPowerup(int index);
    void HideBalls();
    bool IsFinishEvent() const { return isFinishEvent_; }
    bool IsFinishBallUpEvent() const { return isFinishBallUpEvent_; }
    bool isStartEvent() const { return isStartEvent_; }

    void SetStartPosition();
    void SetBasePosition();
    void SetCameraNextAngle(float angle);
    void Initialize();
    void SetPosition(const Engine::Camera* camera);

private:
    void SetUp();
    void SetBallRoot(const Engine::Vector3& localPosition);
    void StepRise(float deltaTime);
    void StepBallUp(float deltaTime);

    Engine::Quaternion startRotation_, endRotation_;
    std::optional<Framework::Utility::TimeController> eventTimer_, insideTimer_, ballUpTimer_, eyeCatchTimer_;
    bool isStartEvent_ = false, isFinishEvent_ = false, isFinishBallUpEvent_ = false;
    // The inside wall starts once a rise.
    bool insideStarted_ = false;
    uint64_t whooshLoop_ = 0;
};

}  // namespace Ovani::Battle
