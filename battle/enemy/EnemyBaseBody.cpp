#include "battle/enemy/EnemyBaseBody.h"

#include <memory>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/FieldIds.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle::EnemyBaseBody {

Engine::SceneObject* Build(Engine::Scene& scene, const char* name, const Engine::Vector3& size, size_t kindClips) {
    Engine::SceneObject* o = scene.CreateObject(name);
    o->set_tag("Enemy");
    o->set_layer(static_cast<int>(LayerID::Enemy));
    o->AddComponent<Engine::BoxCollider>()->size = size;
    auto* animator = o->AddComponent<Engine::SimpleAnimator>();
    animator->clipList.reserve(3 + kindClips);
    animator->clipList.push_back(std::make_shared<Engine::AnimationClip>(EnemyBaseController::kWaitClip, 1.0f, true));
    animator->clipList.push_back(std::make_shared<Engine::AnimationClip>(EnemyBaseController::kDamageClip, 0.5f, false));
    animator->clipList.push_back(std::make_shared<Engine::AnimationClip>(EnemyBaseController::kDeadClip, 0.3f, false));
    return o;
}

}  // namespace Ovani::Battle::EnemyBaseBody
