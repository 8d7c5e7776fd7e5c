/*
 * Builds the body that simple kinds use as their template, and plays its motions by clip hash.
 * Build puts the model's clips on the animator and a renderer on a child object; ModelRenderer
 * later finds that child by name. Play, CurrentHash and IsPlaying all work on layer 0 and accept
 * an enemy without an animator.
 */
#include "battle/enemy/kinds/SimpleKindBody.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/enemy/EnemyBaseBody.h"
#include "engine/anim/NameHash.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle::SimpleKindBody {

int32_t MotionHash(const std::string& model, const char* motion) {
    // Hashed in parts: every pooled body of every wave names its clips through this.
    return Engine::NameHash({"anm_", model, "_", motion});
}

Engine::SceneObject* Build(Engine::Scene& scene, const char* name, const std::string& model,
                           std::initializer_list<Motion> motions) {
    // The base's clips first, as every enemy body carries them; the model's motions after them.
    Engine::SceneObject* o = EnemyBaseBody::Build(scene, name, Engine::Vector3(1.0f, 2.0f, 1.0f), motions.size());
    auto* animator = o->GetComponent<Engine::SimpleAnimator>();
    // The name is joined from the same pieces as in MotionHash; if one changes without the other,
    // Play no longer finds the clip and does nothing.
    for (const Motion& m : motions) animator->clipList.push_back(EnemyBaseBody::NewClip({"anm_", model, "_", m.name}, m.length, m.loop));
    Engine::SceneObject* modelObject = scene.CreateObject("Model");
    modelObject->SetParent(o, false);
    modelObject->AddComponent<Engine::MeshRenderer>();
    return o;
}

Engine::Renderer* ModelRenderer(Engine::SceneObject* body) {
    // Must match the child name given in Build; a body without such a child gives null.
    Engine::Transform* model = body->transform()->Find("Model");
    return model ? model->sceneObject()->GetComponent<Engine::MeshRenderer>() : nullptr;
}

void Play(const EnemyBaseController& enemy, int32_t hash, float fade) {
    Engine::SimpleAnimator* animator = enemy.simpleAnimator();
    // A hash of 0 means no clip. Leaving here keeps whatever motion is running.
    if (hash == 0 || !animator || !animator->IsExist(hash)) return;
    animator->Play(0, hash, fade, 0.0f);
}

int32_t CurrentHash(const EnemyBaseController& enemy) {
    const Engine::SimpleAnimator* animator = enemy.simpleAnimator();
    // Without an animator this is 0, which Play ignores if handed back.
    return animator ? animator->AnimationNameHash(0) : 0;
}

bool IsPlaying(const EnemyBaseController& enemy) {
    const Engine::SimpleAnimator* animator = enemy.simpleAnimator();
    return animator && animator->IsPlaying(0);
}

}  // namespace Ovani::Battle::SimpleKindBody
