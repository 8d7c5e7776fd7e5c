#pragma once
// What the simple kinds share of their assets and their animation: the hashes of a model's
// motion clips ("anm_" + model + "_" + motion, hashed once per model), the body their templates
// are built on (the enemy's box body and animator with the model's clips at their compiled
// lengths, and a model child that carries the renderer), and the play of a clip on layer 0.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
class Scene;
}  // namespace Engine

namespace Ovani::Battle::SimpleKindBody {

// The hash of a model's motion clip: "anm_<model>_<motion>".
int32_t MotionHash(const std::string& model, const char* motion);

// One motion of a template's animator: its name, its compiled length and whether it loops.
struct Motion {
    const char* name;
    float length;
    bool loop;
};
// The motions the simple kinds' models carry (the idles and the move loop, the rest once).
inline constexpr Motion kAppear{"appear", 1.0f, false}, kDamage{"damage", 0.5f, false}, kDead{"dead", 0.3f, false},
    kMove{"move", 1.0f, true}, kWait{"wait", 1.0f, true}, kWait02{"wait02", 1.5f, true}, kAttack{"attack", 1.0f, false},
    kGuard{"guard", 0.5f, false}, kSkill{"skill", 1.0f, false}, kStrongAttack{"strongattack", 1.5f, false};

// The enemy's body named `name`: its box collider on the enemy layer, an animator with the
// base's clips and the model's motions, and a child "Model" with the renderer. The kind's component is added by the caller, which sets its `meshRenderer`.
Engine::SceneObject* Build(Engine::Scene& scene, const char* name, const std::string& model,
                           std::initializer_list<Motion> motions);

// The renderer of a body's "Model" child.
Engine::Renderer* ModelRenderer(Engine::SceneObject* body);
// Adds the kind to a body and hands it the body's renderer.
template <class Kind>
Kind* AddKind(Engine::SceneObject* body) {
    Kind* kind = body->AddComponent<Kind>();
    kind->meshRenderer = ModelRenderer(body);
    return kind;
}

// Plays the clip of that hash on layer 0 from its start, fading over `fade` (nothing for 0 or a
// clip the animator lacks).
void Play(const EnemyBaseController& enemy, int32_t hash, float fade = 0.0f);
// The hash of layer 0's current clip, and whether that layer still plays.
int32_t CurrentHash(const EnemyBaseController& enemy);
bool IsPlaying(const EnemyBaseController& enemy);

}  // namespace Ovani::Battle::SimpleKindBody
