#include "battle/field/ObjectTypeManager.h"

#include <algorithm>
#include <exception>

#include "battle/field/FieldIds.h"
#include "battle/field/InPlaceWalk.h"
#include "battle/field/ObjectBaseController.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

void ObjectTypeManagers::Set(Engine::World& world, ObjectTypeID type, ObjectTypeManager* manager) {
    const auto i = static_cast<size_t>(type);
    if (i < 11) world.Get<ObjectTypeManagers>().managers[i] = manager;
}

void ObjectTypeManagers::Clear(Engine::World& world, ObjectTypeID type, const ObjectTypeManager* manager) {
    const auto i = static_cast<size_t>(type);
    auto* self = world.Find<ObjectTypeManagers>();
    if (self && i < 11 && self->managers[i] == manager) self->managers[i] = nullptr;
}

ObjectTypeManager* ObjectTypeManagers::Get(Engine::World& world, ObjectTypeID type) {
    const auto i = static_cast<size_t>(type);
    auto* self = world.Find<ObjectTypeManagers>();
    return self && i < 11 ? self->managers[i] : nullptr;
}

template <class Step>
void ObjectTypeManager::ForEachActive(Step step) {
    const auto gone = [](const Engine::Ref<ObjectBaseController>& o) { return o.get() == nullptr; };
    if (std::any_of(objects_.begin(), objects_.end(), gone)) {
        InPlaceWalk<ObjectBaseController>::BeforeChange(objects_, snapshot_, stepping_);
        std::erase_if(objects_, gone);
    }
    InPlaceWalk<ObjectBaseController>::Walk(objects_, snapshot_, stepping_, [&step](ObjectBaseController& o) {
        if (o.isDestroying() || !o.sceneObject() || !o.sceneObject()->activeInHierarchy()) return;
        // One failing object is logged; the others still take their step.
        try {
            step(o);
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
        }
    });
}

void ObjectTypeManager::UpdateObject(float deltaTime) {
    ForEachActive([deltaTime](ObjectBaseController& o) { o.UpdateObject(deltaTime); });
}
void ObjectTypeManager::FixedUpdateObject(float deltaTime) {
    ForEachActive([deltaTime](ObjectBaseController& o) { o.FixedUpdateObject(deltaTime); });
}
void ObjectTypeManager::LateUpdateObject(float deltaTime) {
    ForEachActive([deltaTime](ObjectBaseController& o) { o.LateUpdateObject(deltaTime); });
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
    index_.Add(&object);
}

void ObjectTypeManager::RemoveList(ObjectBaseController& object) {
    const auto named = [&object](const Engine::Ref<ObjectBaseController>& o) { return o.get() == &object; };
    if (std::any_of(objects_.begin(), objects_.end(), named)) {
        InPlaceWalk<ObjectBaseController>::BeforeChange(objects_, snapshot_, stepping_);
        std::erase_if(objects_, named);
    }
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
