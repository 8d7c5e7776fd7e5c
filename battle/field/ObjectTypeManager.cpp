#include "battle/field/ObjectTypeManager.h"

#include <algorithm>
#include <exception>

#include "battle/field/FieldIds.h"
#include "battle/field/InPlaceWalk.h"
#include "battle/field/ObjectBaseController.h"
#include "engine/core/Debug.h"
#include "engine/core/ObjectDeaths.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

void ObjectTypeManagers::Set(Engine::World& world, ObjectTypeID type, ObjectTypeManager* manager) {
    const auto i = static_cast<size_t>(type);
    if (i >= 11) return;
    ObjectTypeManager*& slot = world.Get<ObjectTypeManagers>().managers[i];
    if (slot == manager) return;
    slot = manager;
    Changed();
}

void ObjectTypeManagers::Clear(Engine::World& world, ObjectTypeID type, const ObjectTypeManager* manager) {
    const auto i = static_cast<size_t>(type);
    auto* self = world.Find<ObjectTypeManagers>();
    if (self && i < 11 && self->managers[i] == manager && manager) {
        self->managers[i] = nullptr;
        Changed();
    }
}

ObjectTypeManager* ObjectTypeManagers::Get(Engine::World& world, ObjectTypeID type) {
    const auto i = static_cast<size_t>(type);
    auto* self = world.Find<ObjectTypeManagers>();
    return self && i < 11 ? self->managers[i] : nullptr;
}

template <class Step>
void ObjectTypeManager::StepActive(const Refs& list, Refs& snapshot, bool& walking, Step step) {
    InPlaceWalk<ObjectBaseController>::Walk(list, snapshot, walking, [&step](ObjectBaseController& o) {
        if (o.isDestroying() || !o.sceneObject() || !o.sceneObject()->activeInHierarchy()) return;
        // One failing object is logged; the others still take their step.
        try {
            step(o);
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
        }
    });
}

// Takes what `pred` names off a list, keeping it first for a walk that reads it in place.
template <class Pred>
void ObjectTypeManager::EraseIf(Refs& list, Refs& snapshot, bool walking, Pred pred) {
    if (!std::any_of(list.begin(), list.end(), pred)) return;
    InPlaceWalk<ObjectBaseController>::BeforeChange(list, snapshot, walking);
    std::erase_if(list, pred);
}

void ObjectTypeManager::DropGone() {
    // Only a death turns a listed Ref null, and each one counts: with the count where it stood at
    // the last sweep, the lists hold no dead one.
    const uint64_t deaths = Engine::ObjectDeaths();
    if (deaths == sweptAt_) return;
    const auto gone = [](const Engine::Ref<ObjectBaseController>& o) { return o.get() == nullptr; };
    EraseIf(objects_, snapshot_, stepping_, gone);
    EraseIf(lateSteppers_, lateSnapshot_, lateStepping_, gone);
    sweptAt_ = deaths;
}

template <class Step>
void ObjectTypeManager::ForEachActive(Step step) {
    DropGone();
    StepActive(objects_, snapshot_, stepping_, step);
}

void ObjectTypeManager::UpdateObject(float deltaTime) {
    ForEachActive([deltaTime](ObjectBaseController& o) { o.UpdateObject(deltaTime); });
}
void ObjectTypeManager::FixedUpdateObject(float deltaTime) {
    ForEachActive([deltaTime](ObjectBaseController& o) { o.FixedUpdateObject(deltaTime); });
}
// The objects left out of this walk would have done nothing in it, so the others take their late
// steps just as in a walk over all.
void ObjectTypeManager::LateUpdateObject(float deltaTime) {
    DropGone();
    StepActive(lateSteppers_, lateSnapshot_, lateStepping_,
               [deltaTime](ObjectBaseController& o) { o.LateUpdateObject(deltaTime); });
}

bool ObjectTypeManager::ReadCreateParam(const std::optional<std::string>& /*text*/, std::any& param,
                                        std::string& /*why*/) const {
    param.reset();
    return true;
}

void ObjectTypeManager::SetUpObject(ObjectBaseController& object, const std::any& /*param*/, bool /*isResume*/) {
    Add(object);
}

void ObjectTypeManager::Add(ObjectBaseController& object) {
    for (const auto& o : objects_) {
        if (o.get() == &object) return;
    }
    InPlaceWalk<ObjectBaseController>::BeforeChange(objects_, snapshot_, stepping_);
    objects_.emplace_back(&object);
    if (!object.lateStepEmpty()) {
        InPlaceWalk<ObjectBaseController>::BeforeChange(lateSteppers_, lateSnapshot_, lateStepping_);
        lateSteppers_.emplace_back(&object);
    }
    // One already dead reads null from the start: the next walk sweeps it out, as it would have.
    if (!object.isAlive()) sweptAt_ = kUnswept;
    index_.Add(&object);
}

void ObjectTypeManager::RemoveList(ObjectBaseController& object) {
    const auto named = [&object](const Engine::Ref<ObjectBaseController>& o) { return o.get() == &object; };
    EraseIf(objects_, snapshot_, stepping_, named);
    EraseIf(lateSteppers_, lateSnapshot_, lateStepping_, named);
    index_.Remove(&object, objects_);
}

void ObjectTypeManager::PausedAll() {
    ForEachActive([](ObjectBaseController& o) { o.Paused(); });
}
void ObjectTypeManager::UnPausedAll() {
    ForEachActive([](ObjectBaseController& o) { o.UnPaused(); });
}

void ObjectTypeManager::SetLayerAll(int layer) {
    for (const auto& ref : objects_) {
        if (ref) SetLayerRecursively(ref->sceneObject(), layer);
    }
}

}  // namespace Ovani
