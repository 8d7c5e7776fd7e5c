#pragma once
// A handle to a pooled field object that names the object it was when the handle was taken. An
// Engine::Ref reads null only once its object is destroyed; a pooled body is not destroyed when
// it leaves the field but goes back to its pool, and the next creation of its kind takes it out
// again as another object under another Guid. A Ref kept across frames (a caster's hold, a
// volley's targets, a wheel's riders) would go on naming whatever the body has become; this one
// remembers the Guid as well, as the registry's removals do, and reads null once it has changed.
// An object made locally has no Guid, and one of those handed out again as another local one is
// not told apart: the room's objects, which every client must see alike, all have one.
#include <cstddef>
#include <type_traits>

#include "engine/core/Guid.h"
#include "engine/core/Object.h"

namespace Ovani {

template <class T>
class PooledRef {
public:
    PooledRef() = default;
    PooledRef(std::nullptr_t) {}                                                // NOLINT: as a Ref's "= null"
    PooledRef(T* object) : ref_(object), guid_(object ? object->guid() : Engine::Guid()) {}  // NOLINT: as a Ref

    // The object, or nullptr when empty, destroyed, or handed out again as another object since.
    T* get() const {
        T* o = ref_.get();
        return o && o->guid() == guid_ ? o : nullptr;
    }
    T* operator->() const {
        T* p = get();
        if (!p) throw Engine::MissingReferenceException("The object of this reference has left the field.");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* object) const { return get() == object; }

    void reset() {
        ref_.reset();
        guid_ = Engine::Guid();
    }
    // The Guid the object had when taken.
    const Engine::Guid& guid() const { return guid_; }

private:
    Engine::Ref<T> ref_;
    Engine::Guid guid_;
};

}  // namespace Ovani
