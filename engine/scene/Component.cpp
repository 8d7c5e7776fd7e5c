/*
 * Joins a component to its object and its manager: name, tag and transform come from the owner,
 * while routines, timed calls and step sleep are passed to the manager. Both pointers are null on
 * an unattached component, so each forwarding call tests them and falls back to a plain answer or
 * does nothing. The second half serves copying: a context maps originals to copies, notes the
 * references copied, and rewrites the queued ones once the map is complete.
 */
#include "engine/scene/Component.h"

#include <cstddef>
#include <typeinfo>

#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

Component::Component() = default;

// Members not listed keep their defaults, so the copy has no owner, manager or creation order and
// has not been awakened. The copier goes along, which lets a copy be copied in turn.
Component::Component(const Component& other)
    : Object(other),
      copier_(other.copier_),
      enabled_(other.enabled_),
      wantsFixedUpdate_(other.wantsFixedUpdate_),
      wantsUpdate_(other.wantsUpdate_),
      wantsLateUpdate_(other.wantsLateUpdate_) {}

Component::~Component() {
    Kill();
    // The registry works with bare pointers, so the component leaves it before its memory goes.
    if (manager_ && !manager_->tearingDown_) manager_->registry_.Remove(this);
    // At world teardown nothing may run any more: waiters on the token are left as they are.
    if (destroySource_ && !(manager_ && manager_->tearingDown_)) destroySource_->Cancel();
}

void Component::SleepSteps() {
    if (manager_ && !manager_->tearingDown_) manager_->registry_.Sleep(this);
}

void Component::WakeSteps() {
    if (manager_ && !manager_->tearingDown_) manager_->registry_.Wake(this);
}

const std::string& Component::name() const { return owner_ ? owner_->name() : Object::name(); }

void Component::set_name(std::string name) {
    if (owner_) {
        owner_->set_name(std::move(name));
    } else {
        Object::set_name(std::move(name));
    }
}

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::tag() const {
    // Static because the function returns a reference, which must outlive the call when there is
    // no owner.
    static const std::string untagged = "Untagged";
    return owner_ ? owner_->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return owner_ && owner_->CompareTag(tag); }

// The flag is stored even when no hook can run yet; AwakeComponent and WakeOrEnable read it later.
// Disabling a component inside its own first Awake therefore means that OnEnable does not follow.
void Component::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!manager_ || !owner_ || !awakened_ || !owner_->activeInHierarchy()) return;
    if (value) {
        manager_->MakeLive(this);
    } else {
        manager_->MakeNotLive(this);
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && awakened_ && owner_ && owner_->activeInHierarchy(); }

std::shared_ptr<Coroutine> Component::StartCoroutine(Enumerator routine) {
    return StartCoroutine(std::make_shared<Enumerator>(std::move(routine)));
}

std::shared_ptr<Coroutine> Component::StartCoroutine(std::shared_ptr<Enumerator> routine) {
    if (!manager_) {
        auto none = std::make_shared<Coroutine>();
        // Marked done so that a routine yielding this handle does not wait for something that
        // never started.
        none->done_ = true;
        Debug::LogError("Coroutine couldn't be started because the component is not on an object.");
        return none;
    }
    return manager_->StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(const std::shared_ptr<Coroutine>& routine) {
    if (manager_ && routine) manager_->StopRoutine(this, routine->id_);
}

void Component::StopCoroutine(const std::shared_ptr<Enumerator>& routine) {
    if (manager_ && routine) manager_->StopRoutine(this, routine.get());
}

void Component::StopAllCoroutines() {
    if (manager_) manager_->StopRoutinesOf(this);
}

void Component::Invoke(std::string name, std::function<void()> fn, float seconds) {
    // The rate of -1 cannot be mistaken for a repeating call, since InvokeRepeating lets through
    // only rates above 0.00001.
    if (manager_) manager_->AddInvoke(this, std::move(name), std::move(fn), seconds, -1.0f);
}

// The rate test is a negated "greater than", so NaN is refused as well.
void Component::InvokeRepeating(std::string name, std::function<void()> fn, float time, float repeatRate) {
    // A non-positive rate would have to call back without end inside a single frame.
    if (!(repeatRate > 0.00001f)) {
        Debug::LogError("Invoke repeat rate has to be larger than 0.00001F");
        return;
    }
    if (manager_) manager_->AddInvoke(this, std::move(name), std::move(fn), time, repeatRate);
}

void Component::CancelInvoke() {
    if (manager_) manager_->CancelInvokes(this, nullptr);
}

void Component::CancelInvoke(std::string_view name) {
    if (manager_) manager_->CancelInvokes(this, &name);
}

bool Component::IsInvoking() const { return manager_ && manager_->HasInvoke(this, nullptr); }

bool Component::IsInvoking(std::string_view name) const { return manager_ && manager_->HasInvoke(this, &name); }

CancellationToken Component::destroyToken() {
    if (!destroySource_) {
        destroySource_ = std::make_unique<CancellationTokenSource>();
        // The source is made on first request, which may come after the component has died; such a
        // caller gets a token that is already cancelled.
        if (!isAlive()) destroySource_->Cancel();
    }
    return destroySource_->Token();
}

std::unique_ptr<Component> Component::Clone(CloneContext& ctx) const { return CopyOfClass(ctx); }

std::string Component::ToString() const { return name() + " (Component)"; }

// ---- CloneContext ----

Object* CloneContext::MapObject(const Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
}

void CloneContext::Add(const Object* original, Object* copy) { map_[original] = copy; }

// Requires the same dynamic class on both sides, because an offset measured in one class means
// nothing in another. `copy` is written only on success.
void* CloneContext::MapPart(const Object& whole, const void* part, const Object*& copy) const {
    const Object* mapped = MapObject(&whole);
    if (!mapped || typeid(*mapped) != typeid(whole)) return nullptr;
    copy = mapped;
    // Measured in bytes from the Object base: a part 24 bytes into the original is returned as the
    // address 24 bytes into the copy.
    const std::ptrdiff_t offset = static_cast<const char*>(part) - reinterpret_cast<const char*>(&whole);
    return const_cast<char*>(reinterpret_cast<const char*>(mapped)) + offset;
}

// Fixups hold bare addresses inside the copies, so the copies must still exist here, and the map
// must be complete or references to objects not yet added would stay on the originals.
void CloneContext::RunFixups() {
    // A fixup only rewrites a reference; it never adds another.
    for (const Fixup& f : fixups_) f.apply(*this, f.target);
    fixups_.clear();
}

// Watches nest like a stack: the previous one is remembered here and put back by the destructor.
CloneContext::CopyWatch::CopyWatch(CloneContext& ctx) : ctx_(ctx), outer_(detail::refCopyWatch) {
    ctx_.copied_.clear();
    detail::refCopyWatch = this;
}

CloneContext::CopyWatch::~CopyWatch() { detail::refCopyWatch = outer_; }

// Keeps the address of the copied pointer, not its value, the same kind of address that Remap
// records while listing. It is valid only as long as that Ref lives.
void CloneContext::CopyWatch::Copied(const std::shared_ptr<detail::ObjectLife>& life) {
    ctx_.copied_.push_back(&life);
}

}  // namespace Engine
