/*
 * Assembles what enemy templates have in common, in the scene it is given. Build makes the object
 * and fills its animator with three base clips from NewClip; the caller then adds its controller
 * and, through AddPart, its model parts, as EnemyBaseController::BuildTemplate does.
 */
#include "battle/enemy/EnemyBaseBody.h"

#include <memory>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/FieldIds.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/KeptNames.h"
#include "engine/core/RecycledFrames.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle::EnemyBaseBody {

std::shared_ptr<Engine::AnimationClip> NewClip(std::initializer_list<std::string_view> nameParts, float length, bool loop) {
    auto clip = std::allocate_shared<Engine::AnimationClip>(Engine::RecycledFrames::Allocator<Engine::AnimationClip>{}, std::string(),
                                                            length, loop);
    clip->set_kept_name(Engine::KeptNames::Joined(nameParts));
    return clip;
}

// The renderer comes back with no material set here; the caller gives it one, as
// EnemyBaseController::BuildTemplate does with set_sharedMaterial.
Engine::MeshRenderer* AddPart(Engine::Scene& scene, Engine::SceneObject* body, const char* name) {
    Engine::SceneObject* part = scene.CreateObject(name);
    part->SetParent(body, false);
    return part->AddComponent<Engine::MeshRenderer>();
}

Engine::SceneObject* Build(Engine::Scene& scene, const char* name, const Engine::Vector3& size, size_t kindClips) {
    // Named with the kept string of its template's name, which every body of the kind shares.
    Engine::SceneObject* o = scene.CreateObject(std::string());
    o->set_kept_name(Engine::KeptNames::Get(name));
    o->set_tag("Enemy");
    o->set_layer(static_cast<int>(LayerID::Enemy));
    o->AddComponent<Engine::BoxCollider>()->size = size;
    auto* animator = o->AddComponent<Engine::SimpleAnimator>();
    // The 3 counts the base clips pushed below and must change with them; a kind that adds 2 clips
    // reserves 5.
    animator->clipList.reserve(3 + kindClips);
    // The base clips take indices 0 to 2 in this order, so those a kind appends later start at
    // index 3.
    animator->clipList.push_back(NewClip({EnemyBaseController::kWaitClip}, 1.0f, true));
    animator->clipList.push_back(NewClip({EnemyBaseController::kDamageClip}, 0.5f, false));
    animator->clipList.push_back(NewClip({EnemyBaseController::kDeadClip}, 0.3f, false));
    return o;
}

}  // namespace Ovani::Battle::EnemyBaseBody
