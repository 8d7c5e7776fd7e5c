#pragma once
// A parent bullet's own children: it stamps its Guid into the record its children are created
// with, so every client makes each child its child as the child is built; it then counts,
// releases and ends only those, never another parent's of the same kind.
//
// A child kind names its object id (`T::kObjectID`); a child is the parent's own while it is of
// that kind, names the parent and is live in the manager's list. A child given back to the pool
// and handed to another parent is no longer this one's. Counting and visiting allocate nothing.
#include <cstdint>
#include <vector>

#include "battle/actuator/BulletBaseController.h"
#include "battle/field/ObjectSetUp.h"

namespace Ovani::OwnChildren {

// The record a child of `parent` is created with: the parent's own, naming the parent.
BulletCreateParam ParamFor(BulletBaseController& parent);

template <class T>
T* AsOwn(const BulletBaseController& parent, ObjectBaseController* child) {
    // Each kind's object id is built with that kind's controller alone, so the id tells the class.
    if (!child || child->objectID != T::kObjectID || child->parentObject.get() != &parent) return nullptr;
    T* c = static_cast<T*>(child);
    return c->IsListed() ? c : nullptr;
}

// Calls `f(T&)` for each of the parent's live children of kind T, in the order they became its
// children; `f` may end them.
template <class T, class F>
void ForEach(const BulletBaseController& parent, F&& f) {
    const auto& children = parent.childObjectLists;
    for (size_t i = 0; i < children.size(); ++i) {
        if (T* c = AsOwn<T>(parent, children[i].get())) f(*c);
    }
}

template <class T>
int32_t Count(const BulletBaseController& parent) {
    int32_t n = 0;
    for (const auto& child : parent.childObjectLists) n += AsOwn<T>(parent, child.get()) != nullptr;
    return n;
}

template <class T>
std::vector<T*> Of(const BulletBaseController& parent) {
    std::vector<T*> out;
    ForEach<T>(parent, [&out](T& c) { out.push_back(&c); });
    return out;
}

}  // namespace Ovani::OwnChildren
