#include "battle/player/EffectItemController.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

void EffectItemController::Play() {
    for (Engine::ParticleSystem* p : sceneObject()->GetComponentsInChildren<Engine::ParticleSystem>(true)) p->Play();
}

void EffectItemController::Stop(bool isForce) {
    for (Engine::ParticleSystem* p : sceneObject()->GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        if (isForce) {
            p->Stop(Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        } else if (p->isPlaying()) {
            p->Stop(Engine::ParticleSystemStopBehavior::StopEmitting);
        }
    }
}

void EffectItemController::SetAlpha(float alpha) {
    alpha_ = alpha;
    for (Engine::ParticleSystem* p : sceneObject()->GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        p->main.startColor.a = alpha;
    }
}

}  // namespace Ovani::Battle
