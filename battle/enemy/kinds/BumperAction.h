#pragma once
// BumperAction: the spring that makes a bumper wobble when hit. A hit sets the model's offset to
// the push (lifted by the vertical spring) and the offset then swings back to rest, integrated
// per axis with semi-implicit Euler.
#include "engine/math/Vector.h"

namespace Ovani::Battle {

class BumperAction {
public:
    BumperAction() = default;
    BumperAction(const Engine::Vector3& defaultPosition, float spring, float damper, float verticalSpring);

    const Engine::Vector3& CurrentPosition() const { return currentPosition; }
    const Engine::Vector3& CurrentOffset() const { return currentOffset; }
    bool IsAction() const { return isAction; }

    void Init(const Engine::Vector3& addForce);
    void Update(float deltaTime);

private:
    Engine::Vector3 velocity;
    Engine::Vector3 currentPosition;
    Engine::Vector3 currentOffset;
    // The rest the offset springs back to (it stays zero).
    Engine::Vector3 nextOffset;
    // Set by the first hit and kept: the bumper has moved once.
    bool isAction = false;
    float spring = 400.0f;
    float damper = 10.0f;
    float verticalSpring = 0.1f;
};

}  // namespace Ovani::Battle
