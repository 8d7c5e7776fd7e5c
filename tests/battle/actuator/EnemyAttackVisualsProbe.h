#pragma once
// What an enemy's attack bullet shows: the visuals hung under it, whether each is shown with its
// effect emitting, and whether they went back to the pools alive once the bullet left (they hang
// under a bullet that is destroyed, not pooled).
#include <gtest/gtest.h>

#include <vector>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace battle_test {

using AttackVisuals = std::vector<Engine::Ref<Ovani::BulletResourceBaseController>>;

// The visuals under `object`, in the order they were taken.
inline AttackVisuals VisualsUnder(const Engine::SceneObject& object) {
    AttackVisuals out;
    for (auto* r : object.GetComponentsInChildren<Ovani::BulletResourceBaseController>(true)) out.emplace_back(r);
    return out;
}

inline bool Shows(const Engine::Ref<Ovani::BulletResourceBaseController>& visual) {
    const Ovani::BulletResourceBaseController* r = visual.get();
    if (!r || !r->sceneObject()->activeSelf()) return false;
    Engine::SceneObject* root = r->RootParticleSystemObject();
    const auto* emitter = root ? root->GetComponent<Engine::ParticleSystem>() : nullptr;
    return emitter && emitter->isEmitting();
}

inline bool Hidden(const Engine::Ref<Ovani::BulletResourceBaseController>& visual) {
    return visual.get() && !visual->sceneObject()->activeSelf();
}

// Back in the pools: alive, hidden and under no bullet.
inline void ExpectGivenBack(const AttackVisuals& visuals) {
    for (const auto& v : visuals) {
        ASSERT_NE(v.get(), nullptr) << "a visual was destroyed with its bullet";
        EXPECT_FALSE(v->sceneObject()->activeSelf());
        EXPECT_EQ(v->GetComponentInParent<Ovani::BulletBaseController>(true), nullptr);
    }
}

}  // namespace battle_test
