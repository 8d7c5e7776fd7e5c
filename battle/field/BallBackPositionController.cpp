/*
 * Builds the stage's back-position object and answers where a ball returns to. Awake collects the
 * object's children as points and hides them, and GetPositionRandom then reads the first, so it
 * needs Awake to have run.
 */
#include "battle/field/BallBackPositionController.h"

#include "engine/core/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

Engine::SceneObject* BallBackPositionController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* root = scene.CreateObject("BallBackPosition");
    // In front of the turn character's stand, by the ball manager's default offset.
    root->CreateChild("Point0")->transform()->set_localPosition(Vector3(0.0f, 0.0f, 1.2167f));
    // Awake takes the children present when it runs, so the point is made before the component is
    // added.
    root->AddComponent<BallBackPositionController>();
    return root;
}

void BallBackPositionController::Awake() {
    // Emptied first, so a repeated Awake does not list a point twice.
    positionArray.clear();
    Engine::SceneObject* self = sceneObject();
    for (size_t i = 0; i < self->childCount(); ++i) {
        Engine::SceneObject* child = self->GetChild(i);
        positionArray.emplace_back(child->transform());
        child->SetActive(false);
    }
}

Vector3 BallBackPositionController::GetPositionRandom() const {
    if (positionArray.empty() || !positionArray.front().get()) {
        Engine::Debug::LogError("BallBackPositionController: no back position");
        return {};
    }
    return positionArray.front()->position();
}

}  // namespace Ovani
