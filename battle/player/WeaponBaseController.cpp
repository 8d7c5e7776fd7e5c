/*
 * Drives a racket's two switchable models, its small animator, its gut part and its looping gut
 * effect. Awake finds the animator and the effect calls and prepares a stopped gut effect, and
 * SwitchDispMode then points the current model, gut part and locators at one entry of transforms.
 * StageStartEvent and StartGame act on those current references, so the gut part reacts only after
 * a first switch has filled them in. Animation-driven effects are reached through EffectCalls, and
 * a racket without them, or without a gut effect, skips those steps.
 */
#include "battle/player/WeaponBaseController.h"

#include "battle/player/EffectItemController.h"
#include "battle/player/OvaniCharacterToneShaderController.h"
#include "battle/ports/EffectPorts.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {
int Hash(const char* name) { return Engine::SimpleAnimator::StringToHash(name); }
}  // namespace

// The reference is held as a plain component, so the interface is recovered by a cast on each
// call; an empty reference gives null, which callers must check.
Ports::IEffectCalls* WeaponBaseController::EffectCalls() const {
    return dynamic_cast<Ports::IEffectCalls*>(effectCallController.get());
}

void WeaponBaseController::Awake() {
    simpleAnimator = sceneObject()->GetComponent<Engine::SimpleAnimator>();
    if (!simpleAnimator.get()) simpleAnimator = sceneObject()->GetComponentInChildren<Engine::SimpleAnimator>(true);
    if (auto* calls = sceneObject()->GetComponentInChildren<Ports::IEffectCalls>(true)) {
        effectCallController = dynamic_cast<Engine::Component*>(calls);
        calls->SetupObjects(sceneObject(), simpleAnimator.get());
    }
    // An effect that is already assigned is kept, so the template is built only when the reference
    // is empty.
    if (!gutEffectTemplate.empty() && !effectItemContoller.get()) {
        if (auto* effects = sceneObject()->world().Find<Ports::IEffectTemplates>()) {
            // Before a model is shown the battle model's end locator carries the effect.
            Engine::Transform* end = effectEndLocatorTransform.get();
            if (!end) end = transforms[static_cast<size_t>(dispMode)].effectEndLocatorTransform.get();
            Engine::SceneObject* made = effects->CreateWithParent(gutEffectTemplate, end, Engine::Vector3(),
                                                                  Engine::Vector3(25.0f, 0.0f, 90.0f), Engine::Vector3::one(),
                                                                  "TransparentFX");
            if (made) effectItemContoller = made->GetComponent<EffectItemController>();
        }
    }
    // One effect serves the racket's whole life: stopped here, played by StartGame and destroyed
    // in OnDestroy.
    if (EffectItemController* gut = effectItemContoller.get()) {
        gut->isAutoRemove = false;
        gut->Stop(true);
    }
}

void WeaponBaseController::Start() {
    if (EffectItemController* gut = effectItemContoller.get()) gut->Stop(true);
}

void WeaponBaseController::Update() {
    if (Ports::IEffectCalls* calls = EffectCalls()) calls->UpdateEffectCall(Engine::Time::deltaTime());
}

void WeaponBaseController::OnEnable() {
    if (Ports::IEffectCalls* calls = EffectCalls()) calls->AddEvent();
}

void WeaponBaseController::OnDisable() {
    if (Ports::IEffectCalls* calls = EffectCalls()) calls->RemoveEvent();
}

// An effect assigned beforehand is destroyed just like one made in Awake; without a template
// provider in the world only the reference is dropped.
void WeaponBaseController::OnDestroy() {
    EffectItemController* gut = effectItemContoller.get();
    auto* effects = sceneObject()->world().Find<Ports::IEffectTemplates>();
    if (gut && effects) effects->Destroy(gut->sceneObject(), true, true);
    effectItemContoller = nullptr;
}

void WeaponBaseController::SetActiveGut(bool isActive) {
    if (Engine::SceneObject* gut = gutObject.get()) gut->SetActive(isActive);
}

void WeaponBaseController::StageStartEvent() {
    SetActiveGut(false);
    if (Engine::SimpleAnimator* a = simpleAnimator.get()) a->Play(0, Hash("racket_ingamestart"), 0.0f, 0.0f);
}

// Also runs as AttachRacketEffect, which moves the effect to the new locator after a model switch,
// since SwitchDispMode leaves it where it was.
void WeaponBaseController::StartGame() {
    SetActiveGut(true);
    if (Engine::SimpleAnimator* a = simpleAnimator.get()) a->Play(0, Hash("racket_open_loop"), 0.0f, 0.0f);
    EffectItemController* gut = effectItemContoller.get();
    if (!gut) return;
    // The effect follows the end locator of whichever model shows now, keeping its local pose.
    if (Engine::Transform* end = effectEndLocatorTransform.get()) gut->transform()->SetParent(end, false);
    gut->Play();
}

void WeaponBaseController::SwitchDispMode(ModelMode mode) {
    bool force = false;
    const size_t index = static_cast<size_t>(mode);
    if (!currentModel.get()) {
        currentModel = transforms[index].model;
        if (Engine::SceneObject* other = transforms[1 - index].model.get()) other->SetActive(false);
        // dispMode starts as Low, so a first call with Low would otherwise return below with the
        // locators and gut part still unset.
        force = true;
    }
    if (mode == dispMode && !force) return;
    if (Engine::SceneObject* shown = currentModel.get()) shown->SetActive(false);
    currentModel = transforms[index].model;
    if (Engine::SceneObject* next = currentModel.get()) {
        next->SetActive(true);
        // The animator must target the new model before the effect calls are set up again with
        // both.
        if (Engine::SimpleAnimator* a = simpleAnimator.get()) a->SetupAnimator(next);
    }
    if (Ports::IEffectCalls* calls = EffectCalls()) {
        calls->ReSetupObjects(currentModel.get(), simpleAnimator.get());
        calls->AddEvent();
    }
    effectTipLocatorTransform = transforms[index].effectTipLocatorTransform;
    gutObject = transforms[index].gutObject;
    effectEndLocatorTransform = transforms[index].effectEndLocatorTransform;
    dispMode = mode;
}

// Lights the low list whichever model is showing; empty entries are skipped.
void WeaponBaseController::SetLowModelToneLight(Engine::Light* light) {
    for (auto& c : toneShaderController) {
        if (OvaniCharacterToneShaderController* t = c.get()) t->set_MainLight(light);
    }
}

void WeaponBaseController::SetHighModelToneLight(Engine::Light* light) {
    for (auto& c : toneShaderControllerHigh) {
        if (OvaniCharacterToneShaderController* t = c.get()) t->set_MainLight(light);
    }
}

}  // namespace Ovani::Battle
