#pragma once
// Engine::Component: the script-component base. A component lives on one SceneObject, which owns
// it. Its hooks run only while it is enabled on an active object, in this order:
//   Awake, OnEnable  inside AddComponent / Instantiate when the object is active, else at the
//                    object's first activation (Awake runs even when the component is disabled)
//   Start            once, in the start pass before the component's first FixedUpdate/Update
//   FixedUpdate, Update, LateUpdate   every step, components in creation order
//   OnDisable        when disabled or its object goes inactive (and before OnDestroy)
//   OnDestroy        in the destroy pass; a component that never woke gets none
// A hook that throws is logged as unhandled and the loop goes on.
//
// Routines (StartCoroutine) run their first step at once and then resume in the loop's passes;
// they stop when the component is destroyed or its object goes inactive, not when the component
// is merely disabled. Invoke/InvokeRepeating call back after scaled seconds.
//
// Instantiate copies a component through its class's copy constructor (AddComponent notes it), so
// a copyable component needs nothing more. The references a copy should point into the copied
// tree are declared once, next to the members, and Instantiate remaps them whatever made the copy:
//     Ref<Graphic> graphic;
//     std::vector<Ref<Toggle>> toggles;
//     OVANI_REFS(Toggle, graphic, toggles)
// A class lists only its own references; those its bases declare are remapped too. A reference
// that points inside the copied tree stays as it is, with a warning, when its class did not
// declare it (Refs held directly in the component are checked; vectors are not).
//
// Clone is the exception: a class overrides it only to copy what its copy constructor cannot
// (run-time state the copy must not share, a class that cannot be copied):
//     std::unique_ptr<Component> Clone(CloneContext& ctx) const override {
//         auto copy = ctx.Copy(*this);
//         copy->cells_.clear();
//         return copy;
//     }
// A subclass that only inherits its base's Clone is copied through its own copy constructor
// instead (the base's copy would lose what the subclass adds), with a warning that the base's
// Clone is passed over. A component that can be copied neither way is left out of the copy,
// with a warning in the log.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Enumerator.h"
#include "engine/core/Object.h"

namespace Engine {

class SceneObject;
class Transform;
class SceneManager;
class CloneContext;

// Handle of a started routine; yielding it waits for the routine to end.
class Coroutine : public YieldInstruction {
public:
    bool isDone() const { return done_; }

private:
    friend class RoutineScheduler;
    friend class Component;
    bool done_ = false;
    uint64_t id_ = 0;
};

class Component : public Object {
public:
    Component();
    ~Component() override;

    // A component bears its object's name.
    const std::string& name() const;
    void set_name(std::string name);

    SceneObject* sceneObject() const { return owner_; }
    SceneObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    // Enabled on an object active in the hierarchy, and awake.
    bool isActiveAndEnabled() const;

    // Components on the same object and around it (see SceneObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // --- hooks (public so tests and owners may call them directly, as the editor would) ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The loop calls these only on classes that declare them (AddComponent looks), so a
    // component without a step costs nothing per frame.
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // --- routines ---
    // Starts a routine and runs its first step now. On an inactive object it is refused with an
    // error in the log and the returned handle is already done.
    std::shared_ptr<Coroutine> StartCoroutine(Enumerator routine);
    // Starting a routine that was stopped before resumes it after its last wait.
    std::shared_ptr<Coroutine> StartCoroutine(std::shared_ptr<Enumerator> routine);
    void StopCoroutine(const std::shared_ptr<Coroutine>& routine);
    void StopCoroutine(const std::shared_ptr<Enumerator>& routine);
    void StopAllCoroutines();

    // Calls fn after `seconds` of scaled time (at the earliest in the next frame's update pass).
    void Invoke(std::string name, std::function<void()> fn, float seconds);
    void Invoke(std::function<void()> fn, float seconds) { Invoke(std::string(), std::move(fn), seconds); }
    // Calls fn after `time`, then every `repeatRate` seconds. A rate of zero or less would call
    // back without end within one frame; it is refused with an error.
    void InvokeRepeating(std::string name, std::function<void()> fn, float time, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    // Cancelled when this component is destroyed.
    CancellationToken destroyToken();

    // The copy Instantiate makes of this component (see the header comment): by default the copy
    // constructor of the class it was added as, else nullptr.
    virtual std::unique_ptr<Component> Clone(CloneContext& ctx) const;
    // The plain copy through the class's copy constructor, or nullptr when it has none.
    std::unique_ptr<Component> CopyOfClass() const { return copier_ ? copier_(*this, nullptr) : nullptr; }

    // --- state the loop reads ---
    bool awakened() const { return awakened_; }
    bool started() const { return started_; }
    uint64_t creationOrder() const { return creationOrder_; }
    bool inHook() const { return hookDepth_ > 0; }
    // A component with nothing to do takes itself out of the step passes until something gives
    // it work again; the passes then skip it for free. Waking puts it back in creation order; one
    // woken during a pass still takes its step there if the pass has not gone by its place yet.
    void SleepSteps();
    void WakeSteps();
    bool stepsAsleep() const { return stepSleep_ == StepSleep::Asleep; }

    std::string ToString() const override;

protected:
    // A copy is a new, unattached component with the same enabled flag.
    Component(const Component& other);

    // Points the references the class declared (OVANI_REFS) into the copied tree; the macro
    // writes the override.
    virtual void RemapDeclaredRefs(CloneContext& /*ctx*/) {}
    // The end of the chain of declared lists (see OVANI_REFS): Component declares none.
    template <class OvaniExcept>
    friend void OvaniRemapRefsAbove(Component& /*self*/, CloneContext& /*ctx*/, OvaniExcept* /*except*/) {}

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class CloneContext;
    friend class HookGuard;
    friend class ComponentRegistry;

    // With a context, the copy is Instantiate's (CloneContext::Copy); without, a plain one.
    using Copier = std::unique_ptr<Component> (*)(const Component&, CloneContext*);
    std::unique_ptr<Component> CopyOfClass(CloneContext& ctx) const { return copier_ ? copier_(*this, &ctx) : nullptr; }

    SceneObject* owner_ = nullptr;
    SceneManager* manager_ = nullptr;
    Copier copier_ = nullptr;
    std::unique_ptr<CancellationTokenSource> destroySource_;
    uint64_t creationOrder_ = 0;
    size_t listIndex_[4] = {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};  // place in each registry list
    int hookDepth_ = 0;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;  // OnEnable delivered, OnDisable not yet
    bool isTransform_ = false;
    bool wantsFixedUpdate_ = true;
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    enum class StepSleep : uint8_t { Awake, Asleep, Waking };
    StepSleep stepSleep_ = StepSleep::Awake;
};

// Carries the old-to-new map while Instantiate copies a tree.
class CloneContext {
public:
    // The plain copy of a component (its copy constructor), checked for references into the
    // copied tree that its class did not declare.
    template <class D>
    std::unique_ptr<D> Copy(const D& source) {
        std::unique_ptr<D> copy;
        {
            CopyWatch watch(*this);
            copy.reset(new D(source));
        }
        NoteUndeclared(source, *copy, copy.get(), sizeof(D));
        return copy;
    }
    // After the whole tree is copied, points `ref` at the copy of what it names when that lies
    // inside the copied tree; a reference outside it stays as it is.
    template <class T>
    void Remap(Ref<T>& ref) {
        if (listing_) {
            declared_.push_back(&ref.lifeBlock());
            return;
        }
        fixups_.push_back({&ref, [](const CloneContext& c, void* p) { c.MapInPlace(*static_cast<Ref<T>*>(p)); }});
    }
    template <class T, class Alloc>
    void Remap(std::vector<Ref<T>, Alloc>& refs) {
        if (listing_) return;
        fixups_.push_back({&refs, [](const CloneContext& c, void* p) {
                               for (auto& ref : *static_cast<std::vector<Ref<T>, Alloc>*>(p)) c.MapInPlace(ref);
                           }});
    }
    // Remap for each of the references given (what OVANI_REFS lists).
    template <class... Refs>
    void RemapEach(Refs&... refs) {
        (Remap(refs), ...);
    }
    // The copy of an original object of the tree, or nullptr when it is not part of it.
    Object* MapObject(const Object* original) const;
    template <class T>
    T* Map(T* original) const {
        Object* m = MapObject(original);
        return m ? dynamic_cast<T*>(m) : original;
    }

private:
    friend class SceneManager;
    struct Fixup {
        void* target;
        void (*apply)(const CloneContext&, void* target);
    };
    // Notes the Refs copied while it lives (the copy constructor of one component).
    class CopyWatch final : public detail::RefCopyWatch {
    public:
        explicit CopyWatch(CloneContext& ctx);
        ~CopyWatch();
        CopyWatch(const CopyWatch&) = delete;
        CopyWatch& operator=(const CopyWatch&) = delete;
        void Copied(const std::shared_ptr<detail::ObjectLife>& life) override;

    private:
        CloneContext& ctx_;
        detail::RefCopyWatch* outer_;
    };

    explicit CloneContext(const Object* originalRoot) : originalRoot_(originalRoot) {}
    template <class T>
    void MapInPlace(Ref<T>& ref) const {
        const auto& life = ref.lifeBlock();
        if (!life || !life->object) return;
        const Object* copy = nullptr;
        if (void* part = MapPart(*life->object, ref.unchecked(), copy)) ref = Ref<T>(copy->life(), static_cast<T*>(part));
    }
    // The part of the copy of `whole` that lies where `part` lies in `whole`, or nullptr when
    // `whole` was not copied. A copy has the same class as its original, so the part's place in
    // the object is the same in both; so the target class need not be complete here.
    void* MapPart(const Object& whole, const void* part, const Object*& copy) const;
    void Add(const Object* original, Object* copy);
    void RunFixups();
    // Notes each Ref copied into [begin, begin + size) that points inside the original tree and
    // that the class did not declare. Read right after the copy constructor, while every such Ref
    // is sure to be alive; what the Clone around it does next may reset them.
    void NoteUndeclared(const Component& source, Component& copy, const void* begin, size_t size);
    // Warns of the noted references that the Clone did not remap by hand either (a fixup added
    // since `fixupsBefore` for the same place).
    void ReportUndeclared(size_t fixupsBefore);

    const Object* originalRoot_ = nullptr;
    std::unordered_map<const Object*, Object*> map_;
    std::vector<Fixup> fixups_;
    std::vector<const void*> copied_;    // where the Refs of the copy being made live
    std::vector<const void*> declared_;  // what the copy's class declared, while listing_
    struct Undeclared {
        const void* where;
        std::string warning;
    };
    std::vector<Undeclared> undeclared_;
    bool listing_ = false;
};

// Declares the references of a component class that Instantiate points into the copied tree
// (see the header comment). Self is the class; the rest are its Ref<T> and std::vector<Ref<T>>
// members, a nested one written as `settings.target`. The declared lists of the bases run
// first: each class's list is found by overload resolution on the nearest base that has one,
// so no class names its base. The targets' classes may be incomplete where the macro stands.
#define OVANI_REFS(Self, ...)                                                                     \
    template <class OvaniExcept>                                                                  \
        requires(!std::is_same_v<OvaniExcept, Self>)                                              \
    friend void OvaniRemapRefsAbove(Self& self, ::Engine::CloneContext& ctx, OvaniExcept*) {      \
        self.Self::OvaniRemapOwnRefs(ctx);                                                        \
    }                                                                                             \
    void OvaniRemapOwnRefs(::Engine::CloneContext& ctx) {                                         \
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, Self>,                 \
                      "OVANI_REFS names the class it stands in");                                 \
        OvaniRemapRefsAbove(*this, ctx, static_cast<Self*>(nullptr));                             \
        ctx.RemapEach(__VA_ARGS__);                                                               \
    }                                                                                             \
    void RemapDeclaredRefs(::Engine::CloneContext& ctx) override { OvaniRemapOwnRefs(ctx); }

}  // namespace Engine

#include "engine/scene/SceneObject.h"
