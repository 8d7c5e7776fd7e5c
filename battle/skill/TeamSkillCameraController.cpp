/*
 * Keeps both cameras at one distance from their local origin, looking at it, and eases their pitch
 * towards NextAngle in LateUpdate.
 */
#include "battle/skill/TeamSkillCameraController.h"

#include <cmath>

#include "engine/loop/FrameClock.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

void TeamSkillCameraController::Awake() { Place(); }

void TeamSkillCameraController::Place() {
    const Engine::Quaternion rotation = Engine::Quaternion::Euler(angle, 0.0f, 0.0f);
    const Engine::Vector3 at = rotation * Engine::Vector3(0.0f, 0.0f, -distance);
    for (Engine::Camera* camera : {colorFilterCamera.get(), objectCamera.get()}) {
        if (!camera) continue;
        camera->transform()->set_localRotation(rotation);
        camera->transform()->set_localPosition(at);
    }
}

void TeamSkillCameraController::Step(float deltaTime) {
    if (angle == NextAngle) return;
    angle = Engine::Mathf::Lerp(angle, NextAngle, deltaTime * angleSpeedScale);
    // Each step covers only part of the remaining angle, for instance 0 to -1.2 on the way to -20
    // in 0.02 s at scale 3, so the last degree is snapped to let the turn end.
    if (std::fabs(angle - NextAngle) < 1.0f) angle = NextAngle;
    Place();
}

void TeamSkillCameraController::LateUpdate() { Step(Engine::Time::deltaTime()); }

}  // namespace Ovani::Battle
