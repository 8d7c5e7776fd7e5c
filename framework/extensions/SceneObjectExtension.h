#pragma once
// Convenience functions over scene objects and components. A subtree is the object and all its
// descendants, the object first, children in order. Functions that start with a null test do
// nothing for an absent object; the others require one.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/math/Vector.h"
#include "framework/extensions/RequireComponent.h"

namespace Engine {
class Transform;
}

struct SceneObjectExtension {
    // The first object of the subtree with that exact name (the object itself first); inactive
    // objects only when includeInactive. nullptr when none.
    static Engine::SceneObject* FindInChildren(Engine::SceneObject* self, std::string_view name, bool includeInactive);
    static Engine::SceneObject* FindName(Engine::SceneObject* self, std::string_view name, bool isActiveOnly) {
        return FindInChildren(self, name, !isActiveOnly);
    }

    static void SetTag(Engine::SceneObject* self, const std::string& tagName, bool bChild);
    // An unknown layer name gives -1, which the engine refuses (with an error line).
    static void SetLayer(Engine::SceneObject* self, std::string_view layerName, bool bChild);
    static void SetLayerNumber(Engine::SceneObject* self, int layerNumber, bool bChild);
    // Only active objects change, and the walk does not go below an inactive one.
    static void SetLayerActiveObject(Engine::SceneObject* self, std::string_view layerName, bool bChild);
    static void SetLayerNumberActiveObject(Engine::SceneObject* self, int layerNumber, bool bChild);

    // Every mesh renderer, then every skinned mesh renderer, of the subtree (active objects) casts
    // and receives shadows as given.
    static void SetShadowPrameter(Engine::SceneObject* self, Engine::ShadowCastingMode cast, bool receive);

    // A copy attached under `parent` (a root when none) keeping local values: local position
    // positionOffset, local rotation the Euler rotation of rotationOffset (degrees), local scale
    // localScale.
    static Engine::SceneObject* InstantiateWithParentWithScale(const Engine::SceneObject* self,
                                                               Engine::Transform* parent,
                                                               const Engine::Vector3& positionOffset,
                                                               const Engine::Vector3& rotationOffset,
                                                               const Engine::Vector3& localScale);
    static Engine::SceneObject* InstantiateWithParent(const Engine::SceneObject* self, Engine::Transform* parent,
                                                      const Engine::Vector3& positionOffset,
                                                      const Engine::Vector3& rotationOffset) {
        return InstantiateWithParentWithScale(self, parent, positionOffset, rotationOffset, Engine::Vector3::one());
    }
    static Engine::SceneObject* InstantiateWithParentObject(const Engine::SceneObject* self,
                                                            Engine::Transform* parent,
                                                            const Engine::Vector3& positionOffset,
                                                            const Engine::Vector3& rotationOffset) {
        return InstantiateWithParent(self, parent, positionOffset, rotationOffset);
    }

    static bool GetActive(const Engine::SceneObject* self) { return self->activeInHierarchy(); }

    // False when a component on the object requires, as the first type of one of its
    // declarations, T or a base of T.
    template <class T>
    static bool CanDestroy(const Engine::SceneObject* self) {
        for (size_t i = 0; i < self->componentCount(); ++i) {
            const auto* declares = dynamic_cast<const Framework::RequiresComponents*>(self->GetComponentAt(i));
            if (!declares) continue;
            for (const auto& declaration : declares->RequiredComponentDeclarations()) {
                if (declaration.FirstAccepts<T>()) return false;
            }
        }
        return true;
    }

    // Components of type T in the subtree (active objects) whose own object is not `self`.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenWithoutSelf(const Engine::SceneObject* self) {
        std::vector<T*> out;
        for (T* c : self->GetComponentsInChildren<T>()) {
            if (c->sceneObject() != self) out.push_back(c);
        }
        return out;
    }

    // Clears `results`, then appends each object's subtree components, object by object.
    template <class T, class Range>
    static void GetComponentsInChildren(const Range& objects, std::vector<T*>& results) {
        results.clear();
        for (Engine::SceneObject* o : objects) {
            for (T* c : o->template GetComponentsInChildren<T>()) results.push_back(c);
        }
    }

    // The first object, in order, whose subtree holds a T gives it; nullptr when none.
    template <class T, class Range>
    static T* GetComponentInChildren(const Range& objects) {
        for (Engine::SceneObject* o : objects) {
            if (T* c = o->template GetComponentInChildren<T>()) return c;
        }
        return nullptr;
    }
};

struct ComponentExtensions {
    static Engine::SceneObject* FindName(const Engine::Component* self, std::string_view name, bool isActiveOnly) {
        return SceneObjectExtension::FindName(self->sceneObject(), name, isActiveOnly);
    }
};
