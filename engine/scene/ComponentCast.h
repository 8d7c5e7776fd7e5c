#pragma once
// GetComponent and GetComponentInParent as free functions over a const object, kept for the
// collision world's callers; both cast through the remembered casts of RememberedCast.h.
#include "engine/scene/RememberedCast.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

template <class T>
T* FindComponent(const SceneObject& o) {
    return o.GetComponent<T>();
}

template <class T>
T* FindComponentInParent(const SceneObject* o, bool includeInactive) {
    return o ? o->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace Engine
