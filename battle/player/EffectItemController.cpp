#include "battle/player/EffectItemController.h"

#include "engine/core/RecycledFrames.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

namespace {

// The effect's particle systems (this object's first, then its children's depth-first, inactive
// ones too), listed before any is touched and in recycled storage: an effect plays and stops at
// every shot, and each battle makes its effects anew.
Engine::RecycledFrames::Vector<Engine::ParticleSystem*> EffectParticleSystems(Engine::SceneObject& effect) {
    Engine::RecycledFrames::Vector<Engine::ParticleSystem*> systems;
    effect.Walk(
        [&](Engine::SceneObject& o) {
            for (size_t i = 0; i < o.componentCount(); ++i) {
                if (auto* p = Engine::ComponentCast<Engine::ParticleSystem>(o.GetComponentAt(i))) systems.push_back(p);
            }
            return true;
        },
        true);
    return systems;
}

}  // namespace

void EffectItemController::Play() {
    for (Engine::ParticleSystem* p : EffectParticleSystems(*sceneObject())) p->Play();
}

void EffectItemController::Stop(bool isForce) {
    for (Engine::ParticleSystem* p : EffectParticleSystems(*sceneObject())) {
        if (isForce) {
            p->Stop(Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        } else if (p->isPlaying()) {
            p->Stop(Engine::ParticleSystemStopBehavior::StopEmitting);
        }
    }
}

void EffectItemController::SetLoop(bool isLoop) {
    const auto systems = EffectParticleSystems(*sceneObject());
    if (!loopersKnown_) {
        loopersKnown_ = true;
        for (size_t i = 0; i < systems.size() && i < 64; ++i) {
            if (systems[i]->main.loop) loopers_ |= uint64_t{1} << i;
        }
    }
    for (size_t i = 0; i < systems.size() && i < 64; ++i) {
        if (loopers_ & (uint64_t{1} << i)) systems[i]->main.loop = isLoop;
    }
}

void EffectItemController::SetAlpha(float alpha) {
    alpha_ = alpha;
    for (Engine::ParticleSystem* p : EffectParticleSystems(*sceneObject())) {
        p->main.startColor.a = alpha;
    }
}

}  // namespace Ovani::Battle
