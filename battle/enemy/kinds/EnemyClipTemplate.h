#pragma once
// The template of an enemy kind: the enemy base's body and layer, an animator holding the base's
// clips and the kind's by name at their lengths (the loops loop), and the kind's controller.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/enemy/EnemyBaseBody.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/FieldIds.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle::EnemyKindTemplates {

struct Clip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
};

template <class Controller>
Engine::SceneObject* Build(Engine::Scene& scene, const char* objectName, const std::vector<Clip>& clips,
                           Engine::Vector3 bodySize = Engine::Vector3(1.0f, 2.0f, 1.0f)) {
    Engine::SceneObject* o = EnemyBaseBody::Build(scene, objectName, bodySize, clips.size());
    auto* animator = o->GetComponent<Engine::SimpleAnimator>();
    for (const Clip& c : clips) animator->clipList.push_back(EnemyBaseBody::NewClip({c.name}, c.length, c.loop));
    o->AddComponent<Controller>();
    return o;
}

}  // namespace Ovani::Battle::EnemyKindTemplates
