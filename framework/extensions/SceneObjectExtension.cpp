#include "framework/extensions/SceneObjectExtension.h"

#include <functional>

#include "engine/scene/Layers.h"
#include "engine/scene/Templates.h"

namespace {

Engine::SceneObject* FindIn(Engine::SceneObject* o, std::string_view name, bool includeInactive) {
    if (!includeInactive && !o->activeInHierarchy()) return nullptr;
    if (o->name() == name) return o;
    for (size_t i = 0; i < o->childCount(); ++i) {
        if (Engine::SceneObject* found = FindIn(o->GetChild(i), name, includeInactive)) return found;
    }
    return nullptr;
}

void ForSubtree(Engine::SceneObject* o, bool bChild, const std::function<void(Engine::SceneObject&)>& fn) {
    fn(*o);
    if (!bChild) return;
    for (size_t i = 0; i < o->childCount(); ++i) ForSubtree(o->GetChild(i), true, fn);
}

void ForActiveSubtree(Engine::SceneObject* o, bool bChild, int layer) {
    if (!o->activeSelf()) return;
    o->set_layer(layer);
    if (!bChild) return;
    for (size_t i = 0; i < o->childCount(); ++i) ForActiveSubtree(o->GetChild(i), true, layer);
}

}  // namespace

Engine::SceneObject* SceneObjectExtension::FindInChildren(Engine::SceneObject* self, std::string_view name,
                                                          bool includeInactive) {
    return FindIn(self, name, includeInactive);
}

void SceneObjectExtension::SetTag(Engine::SceneObject* self, const std::string& tagName, bool bChild) {
    if (!self) return;
    ForSubtree(self, bChild, [&](Engine::SceneObject& o) { o.set_tag(tagName); });
}

void SceneObjectExtension::SetLayer(Engine::SceneObject* self, std::string_view layerName, bool bChild) {
    if (!self) return;
    SetLayerNumber(self, Engine::LayerMask::NameToLayer(layerName), bChild);
}

void SceneObjectExtension::SetLayerNumber(Engine::SceneObject* self, int layerNumber, bool bChild) {
    if (!self) return;
    ForSubtree(self, bChild, [&](Engine::SceneObject& o) { o.set_layer(layerNumber); });
}

void SceneObjectExtension::SetLayerActiveObject(Engine::SceneObject* self, std::string_view layerName, bool bChild) {
    if (!self) return;
    SetLayerNumberActiveObject(self, Engine::LayerMask::NameToLayer(layerName), bChild);
}

void SceneObjectExtension::SetLayerNumberActiveObject(Engine::SceneObject* self, int layerNumber, bool bChild) {
    if (!self) return;
    ForActiveSubtree(self, bChild, layerNumber);
}

void SceneObjectExtension::SetShadowPrameter(Engine::SceneObject* self, Engine::ShadowCastingMode cast, bool receive) {
    if (!self) return;
    auto apply = [&](Engine::Renderer* r) {
        r->shadowCastingMode = cast;
        r->receiveShadows = receive;
    };
    for (auto* r : self->GetComponentsInChildren<Engine::MeshRenderer>()) apply(r);
    for (auto* r : self->GetComponentsInChildren<Engine::SkinnedMeshRenderer>()) apply(r);
}

Engine::SceneObject* SceneObjectExtension::InstantiateWithParentWithScale(const Engine::SceneObject* self,
                                                                          Engine::Transform* parent,
                                                                          const Engine::Vector3& positionOffset,
                                                                          const Engine::Vector3& rotationOffset,
                                                                          const Engine::Vector3& localScale) {
    Engine::SceneObject* copy = Engine::Instantiate(self, parent, false);
    if (!copy) return nullptr;
    Engine::Transform* t = copy->transform();
    t->set_localPosition(positionOffset);
    t->set_localRotation(Engine::Quaternion::Euler(rotationOffset));
    t->set_localScale(localScale);
    return copy;
}
