#pragma once
// Engine::Object is the base of everything the engine can destroy: scene objects, components and
// loaded assets. Others never own an Object through a raw pointer; they hold a Ref<T>, a weak
// handle that reads as null once the object has been destroyed (not merely marked), so that
// code written as "if (target == nullptr)" keeps working after the destroy pass has freed it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/RecycledFrames.h"

namespace Engine {

class Object;
class CloneContext;

namespace detail {
// Shared between an object and every Ref to it; the object clears `object` when it dies. A
// block is never reused for another object while a Ref holds it, so a stale Ref can never see a
// newcomer (its memory is reused once the last Ref has gone).
struct ObjectLife {
    Object* object = nullptr;
};

// Set by Instantiate while it copies one component, and told of every non-empty Ref copied
// meanwhile, so that a reference the component did not declare for remapping can be reported
// (see OVANI_REFS). Null, and so one test per copied Ref, the rest of the time.
class RefCopyWatch {
public:
    virtual void Copied(const std::shared_ptr<ObjectLife>& life) = 0;

protected:
    ~RefCopyWatch() = default;
};
inline constinit thread_local RefCopyWatch* refCopyWatch = nullptr;
}  // namespace detail

// Thrown when a Ref to a destroyed object is dereferenced.
class MissingReferenceException : public std::runtime_error {
public:
    explicit MissingReferenceException(const std::string& what) : std::runtime_error(what) {}
};

class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // A wave's pools make hundreds of objects, and the last wave's are gone by then: their memory
    // is reused by size instead of asked anew of the heap. (Deleting through the virtual
    // destructor gives back the size of the most derived class.)
    static void* operator new(std::size_t size) { return RecycledFrames::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { RecycledFrames::Release(block, size); }
    // Over-aligned classes keep the heap's own aligned blocks.
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::align_val_t align) noexcept { ::operator delete(block, align); }

    int GetInstanceID() const { return instanceId_; }
    const std::string& name() const { return keptName_ ? *keptName_ : name_; }
    void set_name(std::string name) {
        name_ = std::move(name);
        keptName_ = nullptr;
    }
    // Names the object with a string that outlives it (one of Engine::KeptNames): read in place,
    // so that the many objects a wave names alike hold no copy of their own.
    void set_kept_name(const std::string& kept) {
        name_.clear();
        keptName_ = &kept;
    }

    // True between Destroy() and the destroy pass: the object is still readable, but going.
    bool isDestroying() const { return destroying_; }
    // False once the object is dead (its Refs read null).
    bool isAlive() const { return life_->object != nullptr; }

    const std::shared_ptr<detail::ObjectLife>& life() const { return life_; }

    virtual std::string ToString() const;

protected:
    // A copy is a new object: new id, same name, not destroying.
    Object(const Object& other);

    // Called when an object that is neither a scene object nor a component is destroyed; the
    // default cuts its Refs. Assets release their contents here.
    virtual void OnObjectDestroyed();
    // Cuts every Ref to this object; it reads as destroyed from now on.
    void Kill();

private:
    friend class SceneManager;
    friend void DestroyImmediate(Object* obj);

    std::shared_ptr<detail::ObjectLife> life_;
    std::string name_;
    const std::string* keptName_ = nullptr;  // the name when set, instead of name_
    int instanceId_ = 0;
    bool destroying_ = false;
};

// A weak handle. Compares equal to nullptr when empty or once its object is dead.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit, as "target = null"
    Ref(T* object) : ptr_(object) {  // NOLINT: implicit from a live pointer
        if (object) life_ = static_cast<const Object*>(object)->life();
    }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : life_(other.lifeBlock()), ptr_(other.unchecked()) {  // NOLINT
        NoteCopy();
    }
    Ref(const Ref& other) : life_(other.life_), ptr_(other.ptr_) { NoteCopy(); }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(const Ref&) = default;
    Ref& operator=(Ref&&) noexcept = default;
    ~Ref() = default;

    // The object, or nullptr when empty or dead.
    T* get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) throw MissingReferenceException(life_ ? "The object of this reference has been destroyed."
                                                      : "The reference is not set to an object.");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    // Set once (even if the object has died since): tells "never assigned" from "destroyed".
    bool wasAssigned() const { return static_cast<bool>(life_); }

    // Two handles are equal when they name the same object, or are both null.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        const bool aNull = get() == nullptr;
        const bool bNull = other.get() == nullptr;
        if (aNull || bNull) return aNull && bNull;
        return life_ == other.lifeBlock();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* object) const { return get() == object; }

    // Internal: used for conversions and remapping.
    const std::shared_ptr<detail::ObjectLife>& lifeBlock() const { return life_; }
    T* unchecked() const { return ptr_; }

private:
    friend class CloneContext;
    // The handle of a part of an object already known alive (Instantiate's remapping, which
    // must not need T complete).
    Ref(std::shared_ptr<detail::ObjectLife> life, T* part) : life_(std::move(life)), ptr_(part) {}
    void NoteCopy() const {
        if (life_ && detail::refCopyWatch) detail::refCopyWatch->Copied(life_);
    }

    std::shared_ptr<detail::ObjectLife> life_;
    T* ptr_ = nullptr;
};

// Ref<Base> to Ref<Derived> when the object is one; else an empty Ref.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    if (From* p = from.get()) return Ref<To>(dynamic_cast<To*>(p));
    return {};
}

// Marks the object for the next destroy pass (after `seconds` of scaled time when given). The
// object stays usable until then; a scene object takes its subtree along.
void Destroy(Object* obj, float seconds = 0.0f);
template <class T>
void Destroy(const Ref<T>& ref, float seconds = 0.0f) {
    Destroy(static_cast<Object*>(ref.get()), seconds);
}
// Destroys at once (hooks included). Refused with a warning, and deferred to the destroy pass,
// while a hook of the object's own subtree is running: freeing it there would pull the ground
// from under that hook.
void DestroyImmediate(Object* obj);

}  // namespace Engine

// Hashes by identity of the object named; a Ref that dies inside a set keeps its bucket.
template <class T>
struct std::hash<Engine::Ref<T>> {
    size_t operator()(const Engine::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.lifeBlock().get());
    }
};
