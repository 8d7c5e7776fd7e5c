/*
 * Keeps a per-world table of builders keyed by address and turns either an address or a live
 * object into a new tree. The overloads only choose arguments; the building, parenting and naming
 * happen in one function, which gets a null original when it should build from the address. That
 * function holds an activation scope from before the first object exists until the pose is final,
 * so hooks see a finished tree. Copying a component copies its whole object, then finds the
 * counterpart by type and position.
 */
#include "engine/scene/Templates.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/KeptNames.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/core/World.h"

namespace Engine {

void Templates::Register(std::string address, Builder builder) { builders_[std::move(address)] = std::move(builder); }

// An unknown address is ignored. The lookup takes the view directly through the transparent hash,
// and the erase goes by iterator, so no string is made.
void Templates::Unregister(std::string_view address) {
    if (auto it = builders_.find(address); it != builders_.end()) builders_.erase(it);
}

bool Templates::Contains(std::string_view address) const { return builders_.find(address) != builders_.end(); }

// The order is that of the hash map, so callers must not rely on it.
std::vector<std::string> Templates::addresses() const {
    std::vector<std::string> out;
    for (auto& [k, v] : builders_) out.push_back(k);
    return out;
}

Templates& Templates::Current() { return World::Current().Get<Templates>(); }

SceneObject* Templates::Build(std::string_view address, Scene& scene) const {
    auto it = builders_.find(address);
    if (it == builders_.end()) {
        Debug::LogError("No template is registered under the address '" + std::string(address) + "'.");
        return nullptr;
    }
    // Running the stored builder in place would destroy it mid-call if it replaced or unregistered
    // its own address; the copy stays alive until it returns.
    Builder builder = it->second;  // a builder may register templates itself
    SceneObject* built = nullptr;
    try {
        built = builder(scene);
    } catch (const std::exception& e) {
        Debug::LogError("The template '" + std::string(address) + "' failed to build: " + e.what());
        return nullptr;
    }
    if (!built) Debug::LogError("The template '" + std::string(address) + "' built nothing.");
    return built;
}

// The one path every Instantiate takes: build or copy under an activation scope, name, place,
// and let the scope's end wake the new tree.
SceneObject* InstantiateObject(const SceneObject* original, std::string_view address, SceneObject* parent,
                               bool worldPositionStays, const Vector3* position, const Quaternion* rotation) {
    // The original's manager wins over the parent's; the current one serves only when neither is
    // given.
    SceneManager& m = original ? original->manager() : (parent ? parent->manager() : SceneManager::Current());
    Scene& scene = parent ? *parent->scene() : m.GetActiveScene();
    SceneObject* copy = nullptr;
    {
        // The inner block exists for this scope: it closes before the return below, so the hooks
        // have run by the time the caller gets the copy.
        SceneManager::ActivationScope scope(m);
        if (original) {
            copy = m.CopyTree(*original, scene);
            Transform* src = original->transform();
            Transform* t = copy->transform();
            // As a root the copy stands where the original stands in the world.
            t->set_localPosition(src->position());
            t->set_localRotation(src->rotation());
            if (parent) {
                copy->SetParent(parent, worldPositionStays);
                // SetParent kept the local values, which at this point hold the original's world
                // pose, so they are replaced by its local ones. With an original at local x 2 and
                // world x 5, the copy goes from local 5 back to 2.
                if (!worldPositionStays) {
                    auto* srcRect = dynamic_cast<RectTransform*>(src);
                    auto* rect = dynamic_cast<RectTransform*>(t);
                    // A UI node keeps its anchored place in the new parent's rectangle.
                    if (srcRect && rect) {
                        rect->set_anchoredPosition3D(srcRect->anchoredPosition3D());
                    } else {
                        t->set_localPosition(src->localPosition());
                    }
                    t->set_localRotation(src->localRotation());
                    t->set_localScale(src->localScale());
                }
            }
            copy->set_name(original->name() + "(Clone)");
        } else {
            copy = m.world().Get<Templates>().Build(address, scene);
            if (!copy) return nullptr;
            // A builder may return a nested object or one from another scene. It is made a root
            // first, then moved to the target scene, and only then parented.
            if (copy->parent()) copy->SetParent(nullptr, true);
            if (copy->scene() != &scene) m.MoveGameObjectToScene(copy, scene);
            if (parent) copy->SetParent(parent, worldPositionStays);
            // A template's name is its builder's, one of few: every pooled copy of every wave
            // reads one kept "(Clone)" name rather than making its own.
            copy->set_kept_name(KeptNames::Joined({copy->name(), "(Clone)"}));
        }
        // Applied after parenting, so an explicit pose overrides whatever worldPositionStays
        // produced. Both pointers are needed; one alone is ignored.
        if (position && rotation) copy->transform()->SetPositionAndRotation(*position, *rotation);
    }
    return copy;
}

SceneObject* Instantiate(std::string_view address) {
    return InstantiateObject(nullptr, address, nullptr, false, nullptr, nullptr);
}

SceneObject* Instantiate(std::string_view address, const Vector3& position, const Quaternion& rotation) {
    return InstantiateObject(nullptr, address, nullptr, true, &position, &rotation);
}

SceneObject* Instantiate(std::string_view address, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent) {
    return InstantiateObject(nullptr, address, parent, true, &position, &rotation);
}

SceneObject* Instantiate(std::string_view address, SceneObject* parent, bool worldPositionStays) {
    return InstantiateObject(nullptr, address, parent, worldPositionStays, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject* original) {
    // Null must stop here, because InstantiateObject takes a null original as a request to build a
    // template.
    if (!original) return nullptr;
    return InstantiateObject(original, {}, nullptr, false, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject* original, const Vector3& position, const Quaternion& rotation) {
    if (!original) return nullptr;
    return InstantiateObject(original, {}, nullptr, true, &position, &rotation);
}

SceneObject* Instantiate(const SceneObject* original, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent) {
    if (!original) return nullptr;
    return InstantiateObject(original, {}, parent, true, &position, &rotation);
}

SceneObject* Instantiate(const SceneObject* original, SceneObject* parent, bool worldPositionStays) {
    if (!original) return nullptr;
    return InstantiateObject(original, {}, parent, worldPositionStays, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject* original, Transform* parent, bool worldPositionStays) {
    return Instantiate(original, parent ? parent->sceneObject() : nullptr, worldPositionStays);
}

Component* InstantiateComponent(const Component* original, SceneObject* parent, bool worldPositionStays,
                                const Vector3* position, const Quaternion* rotation) {
    if (!original || !original->sceneObject()) return nullptr;
    SceneObject* copy = InstantiateObject(original->sceneObject(), {}, parent, worldPositionStays, position, rotation);
    if (!copy) return nullptr;
    // The matching component: same place among the components of the same type.
    const SceneObject* src = original->sceneObject();
    // Counts the components of exactly the same dynamic type that precede the original. For types
    // A, B, A, B with the last one as original, the result is 1.
    size_t sameTypeIndex = 0;
    for (size_t i = 0; i < src->componentCount(); ++i) {
        const Component* c = src->GetComponentAt(i);
        if (c == original) break;
        if (typeid(*c) == typeid(*original)) ++sameTypeIndex;
    }
    for (size_t i = 0; i < copy->componentCount(); ++i) {
        Component* c = copy->GetComponentAt(i);
        // The index drops only on a type match, since && skips the decrement otherwise. Starting
        // from 1, the first B lowers it to 0 and the second B is returned. The exact type match is
        // also what lets the template wrappers static_cast the result to T.
        if (typeid(*c) == typeid(*original) && sameTypeIndex-- == 0) return c;
    }
    return nullptr;
}

}  // namespace Engine
