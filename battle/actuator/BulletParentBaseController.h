#pragma once
// A bullet that makes bullets of its own skill and acts through them (a laser's muzzle, a meteor
// shower, a lightning cloud): it creates its children naming itself in their record, so every
// client makes each of them its child as it is built, and it counts, steers, releases and ends
// only those.
//
// Counting the children of a class among all live bullets would let two parents of one kind
// alive at once (two effects of one card, a skill fired during a special shot) count each
// other's children: neither would ever see the count it waits for, neither would end, and the
// skill phase they hold open would never close.
#include <cstdint>
#include <functional>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "battle/actuator/BulletBaseController.h"

namespace Ovani {

class BulletParentBaseController : public BulletBaseController {
public:
    // A volley's size: how many children the parent's lists hold in place.
    static constexpr size_t kInlineChildren = 32;

    // A child of this parent while it lives: built for this parent and still in the bullet
    // manager's list (a child given back to the pool and handed to another parent is not).
    bool IsOwnChild(const BulletBaseController& child) const { return child.parentObject.get() == this && child.IsListed(); }

    // Calls `f(child)` for each live child, in the order they became this parent's; no allocation.
    // The list holds only this parent's children: a child leaves it when it is destroyed or
    // becomes another's (or no one's), so a listed entry is a child while it is in the manager's list.
    // A slot a child left points at a bullet that is never listed (never at nothing), so the
    // listed test alone passes over it.
    template <class F>
    void ForEachChild(F&& f) const {
        for (size_t i = 0; i < ownChildren_.size(); ++i) {
            BulletBaseController* child = ownChildren_[i];
            if (child->IsListed()) f(*child);
        }
    }
    // The live children of one class, in the order they became this parent's: a copy that stays
    // valid while children are made or end, held inline up to a volley's size, since parents take
    // it every frame.
    template <class Child>
    using Children = boost::container::small_vector<Child*, kInlineChildren>;
    template <class Child>
    Children<Child> ChildList() const {
        Children<Child> out;
        ForEachChild([&out](BulletBaseController& child) {
            if (auto* c = dynamic_cast<Child*>(&child)) out.push_back(c);
        });
        return out;
    }
    // Whether a live child of one class is left.
    template <class Child>
    bool HasChild() const {
        for (size_t i = 0; i < ownChildren_.size(); ++i) {
            BulletBaseController* child = ownChildren_[i];
            if (child->IsListed() && dynamic_cast<Child*>(child)) return true;
        }
        return false;
    }
    int32_t ChildCount() const {
        int32_t n = 0;
        ForEachChild([&n](BulletBaseController&) { ++n; });
        return n;
    }

    ~BulletParentBaseController() override;
    void AddChild(ObjectBaseController* child) override;
    void Initialize() override;
    // Ends its children with it.
    void Release() override;

protected:
    // The record a child is created with: this parent's own, naming this parent; it stays as
    // long as this parent's record does (until it is taken again from the pool).
    const BulletCreateParam& ChildParam();
    // Creates one child: bullet `index` of player skill `playerSkillID` (by default the skill this
    // parent was fired under) at `at`, turned by `angles`.
    void CreateChild(int32_t index, const Engine::Vector3& at, const Engine::Vector3& angles, const BulletCreateParam& param);
    void CreateChild(int32_t playerSkillID, int32_t index, const Engine::Vector3& at, const Engine::Vector3& angles,
                     const BulletCreateParam& param);
    // DisAppear on each live child.
    void EndChildren();
    // Releases the first `count` live children one after another: child i after `interval` × i
    // seconds of game time, if it still lives then. The steps are this parent's timers.
    void ReleaseChildren(float interval, int32_t count, const std::function<void(BulletBaseController& child, int32_t i)>& release);

private:
    friend class BulletBaseController;
    // A child being destroyed leaves the list (its slot is emptied, so a walk over the list in
    // progress stays valid).
    void DropChild(const BulletBaseController& child);
    // What an emptied slot holds: one bullet of no world, never listed and never freed.
    static BulletBaseController* EmptiedSlot();
    // Empties the list and tells each child it is in no parent's list.
    void ForgetChildren();

    // Every bullet that became this parent's child and is not destroyed: plain pointers, kept
    // true by the children themselves (see DropChild); entries that left this parent are
    // dropped as new ones come, so the list stays as long as the children alive at once.
    // Held in the parent itself up to a volley's size: a parent walks its children every frame,
    // and a list beside its own fields costs no further cache lines to reach.
    boost::container::small_vector<BulletBaseController*, kInlineChildren> ownChildren_;
};

}  // namespace Ovani
