#pragma once
// BossAttackPositionController: a scene component that hands out points for a boss's attacks.
// Its root (hidden at creation) and every object below it are the points; GetPositionArray draws
// some of them, each at most once, in random order.
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Engine {
class Random;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Ovani::Battle {

class BossAttackPositionController : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> positionRoot;
    std::vector<Engine::Ref<Engine::Transform>> positionArray;

    void Awake() override;
    // `num` distinct points in random order, drawn on `random` (the shared generator when none is
    // given); asking for more than there are gives them all, and none for 0 or fewer.
    std::vector<Engine::Transform*> GetPositionArray(int num) const;
    std::vector<Engine::Transform*> GetPositionArray(int num, Engine::Random& random) const;
};

}  // namespace Ovani::Battle
