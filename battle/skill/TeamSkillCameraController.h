#pragma once
// The team-skill stage's two cameras (the colour filter's and the objects'), orbiting the stage
// at a fixed distance and turning smoothly to a new pitch.
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace Ovani::Battle {

class TeamSkillCameraController : public Engine::Component {
public:
    float distance = 5.0f;
    float angleSpeedScale = 3.0f;
    float angle = 0.0f;  // degrees about x
    float NextAngle = 0.0f;
    Engine::Ref<Engine::Camera> colorFilterCamera;
    Engine::Ref<Engine::Camera> objectCamera;

    void Awake() override;
    void LateUpdate() override;
    // The turn of one frame (after the frame's updates).
    void Step(float deltaTime);

private:
    void Place();
};

}  // namespace Ovani::Battle
