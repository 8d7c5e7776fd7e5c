/*
 * Estimates how long an effect plays by flattening the object tree into a list and keeping the
 * longest time found on one object. Times are compared, not added, as the objects are taken to
 * play side by side.
 */
#include "framework/effects/EffectGeneralPurpose.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

void EffectGeneralPurpose::GetChildren(Engine::SceneObject* obj, std::vector<Engine::SceneObject*>& allChildren) {
    if (!obj) return;
    for (size_t i = 0; i < obj->childCount(); ++i) {
        Engine::SceneObject* child = obj->GetChild(i);
        allChildren.push_back(child);
        GetChildren(child, allChildren);
    }
}

float EffectGeneralPurpose::GetEffectTime(Engine::SceneObject* vfxObj) const {
    std::vector<Engine::SceneObject*> children;
    GetChildren(vfxObj, children);
    float T = 0.0f;
    for (Engine::SceneObject* child : children) {
        float p = 0.0f, a = 0.0f;
        // A child with both components is timed by its particle system alone.
        if (auto* ps = child->GetComponent<Engine::ParticleSystem>()) {
            const float d = ps->main.startDelay.constant();
            const float D = ps->main.duration;
            const float L = ps->main.startLifetime.constant();
            // Delay 0.5, duration 2 and lifetime 1 give 0.5 + 1 * (2 / 1) = 2.5; duration 1 and
            // lifetime 3 give 3.5.
            p = d + (D > L ? L * (D / L) : L);
            // NaN fails every ordered comparison, so the negated test catches it where p <= 0
            // would not.
            if (!(p > 0.0f)) p = 0.0f;  // also a quotient without meaning (lifetime 0)
        } else if (auto* animator = child->GetComponent<Engine::Animator>()) {
            // An animator without a controller plays nothing.
            if (animator->runtimeAnimatorController()) {
                for (const auto& clip : animator->runtimeAnimatorController()->animationClips)
                    if (clip) a = std::max(a, clip->length);
            }
        }
        const float m = std::max(p, a);
        if (m > T) T = m;
    }
    return T;
}

}  // namespace Ovani
