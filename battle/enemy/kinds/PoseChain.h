#pragma once
// The local poses of a transform and of all its ancestors, as they stood when last taken. A
// world pose the engine derives from a chain (a world position, a world rotation, a point taken
// into a parent's space) depends on nothing else, so a kind that derives one every frame from a
// chain that rarely moves keeps the result and derives it again only when `Unchanged` says the
// chain moved. Compared bit for bit, so a kept result is the very one the engine would give.
#include <bit>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/math/Quaternion.h"
#include "engine/math/SameBits.h"
#include "engine/math/Vector.h"

namespace Engine {
class Transform;
}

namespace Ovani::Battle {

// Equal bit for bit (a -0 is not a +0): what decides whether the engine would derive the same.
using Engine::SameBits;

// One transform's local pose.
struct PoseLink {
    const Engine::Transform* transform = nullptr;
    Engine::Vector3 position, scale;
    Engine::Quaternion rotation;
    static PoseLink Of(const Engine::Transform* t);
    // The same transform with the same local pose, bit for bit.
    bool Same(const Engine::Transform* t) const;
};

class PoseChain {
public:
    // True when `t`'s chain (itself, then each parent up to the root) is what it was at the last
    // call; otherwise it takes the chain as it now stands and gives false. Allocates only when
    // the chain grows deeper than it has been.
    bool Unchanged(const Engine::Transform* t);
    // The next call gives false.
    void Forget() { links_.clear(); }
    // Whether `t` is in the chain as last taken.
    bool Holds(const Engine::Transform* t) const;
    // Whether every link above the first, as last taken, is unrotated in the way a product keeps:
    // x, y and z all +0 or all -0 and w 1. Then a world rotation walked up through the first
    // link is that link's product itself, where `KeptByUnrotated` holds for it.
    bool UnrotatedAboveFirst() const;
    // An unrotated link's product gives each component back plus signed zeros: itself, unless
    // it is not finite (0 times infinity) or is -0 (which the zeros may turn into +0).
    // The four lanes are tested at once where the vector unit is there to do it: a swing asks
    // this of a new rotation every frame, and the lane-wise test takes a fraction of the
    // instructions of four scalar ones.
    static bool KeptByUnrotated(const Engine::Quaternion& q) {
#if defined(__SSE2__)
        const __m128i u = _mm_castps_si128(_mm_set_ps(q.w, q.z, q.y, q.x));
        const __m128i exponent = _mm_set1_epi32(0x7F800000);
        const __m128i notFinite = _mm_cmpeq_epi32(_mm_and_si128(u, exponent), exponent);
        const __m128i negativeZero = _mm_cmpeq_epi32(u, _mm_set1_epi32(INT32_MIN));
        return _mm_movemask_epi8(_mm_or_si128(notFinite, negativeZero)) == 0;
#else
        return Engine::KeptByIdentity(q);
#endif
    }
    // w 1 and x, y and z zeros of either sign. Such a rotation times one that `KeptByUnrotated`
    // holds for is that one, bit for bit: each of the product's terms but one is a signed zero
    // (a zero times a finite float), and the one left is the kept component times 1.
    static bool Unrotated(const Engine::Quaternion& q) {
        return q.w == 1.0f && ((std::bit_cast<uint32_t>(q.x) | std::bit_cast<uint32_t>(q.y) | std::bit_cast<uint32_t>(q.z)) & 0x7FFFFFFFu) == 0;
    }
    // lhs * rhs, without the product where it would give rhs back.
    static Engine::Quaternion Times(const Engine::Quaternion& lhs, const Engine::Quaternion& rhs) {
        return Times(lhs, Unrotated(lhs), rhs);
    }
    // The same, for a caller that keeps `Unrotated(lhs)` while lhs stands.
    static Engine::Quaternion Times(const Engine::Quaternion& lhs, bool lhsUnrotated, const Engine::Quaternion& rhs) {
        return lhsUnrotated && KeptByUnrotated(rhs) ? rhs : lhs * rhs;
    }

private:
    std::vector<PoseLink> links_;
};

}  // namespace Ovani::Battle
