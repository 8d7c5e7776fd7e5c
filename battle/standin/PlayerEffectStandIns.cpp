/*
 * Carries out simple versions of the player's effect services and records what was asked of them.
 * Blur and effect calls keep only flags, counters and a call log, while the time scale reaches the
 * enemies' animators and effect templates become real scene objects. An effect made by
 * CreateWithParent carries an EffectItemController, which Destroy uses to stop it before removing
 * it.
 */
#include "battle/standin/PlayerEffectStandIns.h"

#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/player/EffectItemController.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

// Begins do not nest: two in a row count once, and the first EndBlur switches the blur off.
void GameCameraBlurStandIn::BeginBlur() {
    if (active) return;
    active = true;
    ++begins;
}

// A forced end is counted even when no blur is active, so ends can exceed begins.
void GameCameraBlurStandIn::EndBlur(bool isForce) {
    if (!active && !isForce) return;
    active = false;
    ++ends;
}

// The scale is recorded even when there is no enemy manager. It reaches only the enemies present
// at the call; one added later keeps its own speed until the next call.
void EnemyAnimationTimeScaleStandIn::SetAnimationTimeScaleAll(float timeScale) {
    timeScales.push_back(timeScale);
    ObjectTypeManager* enemies = ObjectTypeManagers::Get(world_, ObjectTypeID::Enemy);
    if (!enemies) return;
    for (const auto& ref : enemies->objects()) {
        ObjectBaseController* enemy = ref.get();
        if (!enemy) continue;
        if (auto* animator = enemy->sceneObject()->GetComponentInChildren<Engine::SimpleAnimator>(true)) {
            animator->SetPlaySpeed(0, timeScale);
        }
    }
}

Engine::SceneObject* EffectTemplateStandIn::CreateWithParent(std::string_view templateAddress, Engine::Transform* parent,
                                                             const Engine::Vector3& positionOffset,
                                                             const Engine::Vector3& rotationOffset,
                                                             const Engine::Vector3& localScale, std::string_view layerName) {
    // The record starts with a null effect and is stored on the failing paths too, so a missing
    // template still shows up in made.
    Made record{std::string(templateAddress), parent, positionOffset, rotationOffset, localScale, std::string(layerName), nullptr};
    if (!Engine::Templates::Current().Contains(templateAddress)) {
        Engine::Debug::LogError("EffectManager: no effect template " + std::string(templateAddress));
        made.push_back(std::move(record));
        return nullptr;
    }
    Engine::SceneObject* effect = Engine::Instantiate(templateAddress, parent ? parent->sceneObject() : nullptr, false);
    if (!effect) {
        made.push_back(std::move(record));
        return nullptr;
    }
    Engine::Transform* t = effect->transform();
    t->set_localPosition(positionOffset);
    t->set_localEulerAngles(rotationOffset);
    t->set_localScale(localScale);
    const int layer = Engine::LayerMask::NameToLayer(layerName);
    // A negative layer means the name is unknown; the effect then keeps the layer its template
    // gave it.
    if (layer >= 0) effect->set_layer(layer);
    // Added only when the template has none, so a controller set up in the template is kept.
    if (!effect->GetComponent<EffectItemController>()) effect->AddComponent<EffectItemController>();
    record.effect = effect;
    made.push_back(std::move(record));
    return effect;
}

void EffectTemplateStandIn::Destroy(Engine::SceneObject* effect, bool isStop, bool isNow) {
    if (!effect) return;
    // The name is read and the item stopped while the object still exists; after the destroy calls
    // below it must not be touched.
    destroyed.push_back({effect->name(), isStop, isNow});
    if (isStop) {
        if (auto* item = effect->GetComponent<EffectItemController>()) item->Stop(true);
    }
    if (isNow) {
        Engine::DestroyImmediate(effect);
    } else {
        Engine::Destroy(effect);
    }
}

namespace {
std::string_view NameOf(const Engine::Object* o) { return o ? std::string_view(o->name()) : std::string_view("none"); }
}  // namespace

// A null object or animator is logged as "none": an object named Hero without an animator gives
// SetupObjects(Hero,none).
void EffectCallStandIn::SetupObjects(Engine::SceneObject* object, Engine::SimpleAnimator* animator) {
    calls.Append("SetupObjects({},{})", NameOf(object), NameOf(animator ? animator->sceneObject() : nullptr));
}

void EffectCallStandIn::ReSetupObjects(Engine::SceneObject* object, Engine::SimpleAnimator* animator) {
    calls.Append("ReSetupObjects({},{})", NameOf(object), NameOf(animator ? animator->sceneObject() : nullptr));
}

void EffectCallStandIn::AddEvent() {
    listening = true;
    calls.push_back("AddEvent()");
}

void EffectCallStandIn::RemoveEvent() {
    listening = false;
    calls.push_back("RemoveEvent()");
}

// Kept out of calls, so the log does not grow with each frame: two updates of 0.5 add 1.0 to
// updatedTime and 2 to updates.
void EffectCallStandIn::UpdateEffectCall(float deltaTime) {
    updatedTime += deltaTime;
    ++updates;
}

}  // namespace Ovani::Battle
