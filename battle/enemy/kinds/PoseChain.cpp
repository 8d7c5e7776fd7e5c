/*
 * Keeps the local poses of a transform and its ancestors, and tells whether any of them moved.
 * Unchanged compares and refreshes that record in one walk to the root; the other queries read it
 * as that walk left it.
 */
#include "battle/enemy/kinds/PoseChain.h"

#include "engine/scene/Transform.h"

namespace Ovani::Battle {

bool PoseLink::Same(const Engine::Transform* t) const {
    return transform == t && t && SameBits(position, t->localPosition()) && SameBits(rotation, t->localRotation()) &&
           SameBits(scale, t->localScale());
}

PoseLink PoseLink::Of(const Engine::Transform* t) { return PoseLink{t, t->localPosition(), t->localScale(), t->localRotation()}; }

bool PoseChain::Holds(const Engine::Transform* t) const {
    for (const PoseLink& link : links_) {
        if (link.transform == t) return true;
    }
    return false;
}

bool PoseChain::UnrotatedAboveFirst() const {
    for (size_t i = 1; i < links_.size(); ++i) {
        const Engine::Quaternion& q = links_[i].rotation;
        const uint32_t x = std::bit_cast<uint32_t>(q.x);
        if (!(q.w == 1.0f && (x & 0x7FFFFFFFu) == 0 && std::bit_cast<uint32_t>(q.y) == x && std::bit_cast<uint32_t>(q.z) == x))
            return false;
    }
    return !links_.empty();
}

bool PoseChain::Unchanged(const Engine::Transform* t) {
    size_t depth = 0;
    bool same = true;
    for (const Engine::Transform* at = t; at; at = at->parent(), ++depth) {
        // After the first difference every link further up is rewritten without comparing. With
        // three links stored and the second moved, link 0 stays and links 1 and 2 are taken again.
        if (same && (depth >= links_.size() || !links_[depth].Same(at))) same = false;
        if (same) continue;
        if (depth < links_.size()) {
            links_[depth] = PoseLink::Of(at);
        } else {
            links_.push_back(PoseLink::Of(at));
        }
    }
    // Matching links are not enough: if three were stored and the second is now the root, depth is
    // 2, so the record is cut and the answer is false.
    if (same && depth == links_.size()) return true;
    links_.resize(depth);
    return false;
}

}  // namespace Ovani::Battle
