#pragma once
// The points balls return to, a part of the stage the ball manager makes at its creation.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {
class Scene;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Ovani {

// The direct children of its object, hidden, are the points.
class BallBackPositionController : public Engine::Component {
public:
    static constexpr const char* kTemplateAddress = "field/ball_back_position";
    // The stage's back positions: one point, where the ball waits for its serve.
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    std::vector<Engine::Ref<Engine::Transform>> positionArray;
    const std::vector<Engine::Ref<Engine::Transform>>& PositionArray() const { return positionArray; }
    // The first point (an empty set is an error, reported as the origin).
    Engine::Vector3 GetPositionRandom() const;
    void Awake() override;
};

}  // namespace Ovani
