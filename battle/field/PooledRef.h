#pragma once
// A handle to a pooled field object that names the object it was when the handle was taken. An
// Engine::Ref reads null only once its object is destroyed; a pooled body is not destroyed when
// it leaves the field but goes back to its pool, and the next creation of its kind takes it out
// again as another object. A Ref kept across frames (a caster's hold, a volley's targets, a
// wheel's riders, a parent and its children) would go on naming the body while it waits in its
// pool and then whatever it has become; this one remembers how many times the body had changed
// hands with its pool when it was taken, and reads null once the body has gone back to it. The
// count tells apart bodies the Guid cannot: one made without a Guid, or one a creation named with
// the Guid it had before.
#include <cstddef>
#include <cstdint>

#include "engine/core/Object.h"

namespace Ovani {

template <class T>
class PooledRef {
public:
    PooledRef() = default;
    PooledRef(std::nullptr_t) {}                                                          // NOLINT: as a Ref's "= null"
    PooledRef(T* object) : ref_(object), turn_(object ? object->poolTurns() : 0) {}  // NOLINT: as a Ref

    // The object, or nullptr when empty, destroyed, or given back to its pool since.
    T* get() const {
        T* o = ref_.get();
        return o && o->poolTurns() == turn_ ? o : nullptr;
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
    // The body it was taken on, whatever it has become since (for telling a link's old entry of
    // a body from a new one); nullptr once destroyed.
    T* body() const { return ref_.get(); }
    // The pointer as taken, without any check (for comparing, never for use).
    T* unchecked() const { return ref_.unchecked(); }

    void reset() {
        ref_.reset();
        turn_ = 0;
    }

private:
    Engine::Ref<T> ref_;
    uint32_t turn_ = 0;
};

}  // namespace Ovani
