#pragma once
// The separate body's barrier: three counter-turning rings of segments round the body. Each
// segment shows one of its start, loop and end objects; a ball's hit shakes the segment nearest
// to it for `hitTime`, once at a time, with a hit effect under it. Presentation only: nothing
// here reaches the battle's state.
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/enemy/EnemyTimer.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani::Battle {

enum class ShieldState : int32_t { Start = 0, Loop = 1, End = 2 };

class EnemySeparateShieldParts final : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> root, startObj, loopObj, endObj;
    float hitTime = 1.0f;
    bool isHit = false;
    EnemyTimer hitTimer;
    Engine::Ref<Engine::SceneObject> hitObj;
    float offset = 0.0f;
    int32_t hitEffects = 0;  // hit effects made, for the look of the barrier in tests

    void Setup(float restHeight);
    void SetState(ShieldState state);
    void Hit();
    // One frame of the shake (engine frame time); whether the segment shakes on after it.
    bool Step(float deltaTime);
    OVANI_REFS(EnemySeparateShieldParts, root, startObj, loopObj, endObj)
};

class EnemySeparateShieldController final : public Engine::Component {
public:
    Engine::Vector3 offset;
    float radius = 3.5f, scale = 0.7f, rotSpeed = 36.0f;
    int32_t count = 10;
    // On recycled blocks: each pooled barrier of each battle makes its own at their size.
    Engine::RecycledFrames::Vector<Engine::Ref<EnemySeparateShieldParts>> shieldPartsList;
    Engine::RecycledFrames::Vector<Engine::Ref<Engine::SceneObject>> rootObjs;
    // The start animation's wait before the loop (none: no start animation pending).
    std::optional<EnemyTimer> pendingStart;
    ShieldState state = ShieldState::End;

    // Builds the rings under `barrier` (the barrier's own object).
    static EnemySeparateShieldController* Build(Engine::Scene& scene, Engine::SceneObject* barrier);
    void StartShieldAnimation();
    void EndShieldAnimation() { SetState(ShieldState::End); }
    void SetState(ShieldState s);
    void Hit(const Engine::Vector3& position);
    // One frame: the rings turn, the start animation runs on, shaking segments shake.
    void Step(float deltaTime);
    void OnEnable() override;

private:
    // A ring turns by the same step frame after frame: the rotation Rotate would make of it is
    // worked out again only when the step's bits change.
    struct KeptTurn {
        uint32_t bits = 0;
        bool known = false;
        Engine::Quaternion rotation;
        const Engine::Quaternion& operator()(float yaw);
    };
    KeptTurn turns_[2];  // the middle ring's way, the outer rings' way
    // Whether a segment may be shaking: the segments are stepped only then (a hit starts the
    // shake, and the step after the last one ends finds them all still).
    bool shaking_ = false;
};

}  // namespace Ovani::Battle
