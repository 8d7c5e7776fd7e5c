#pragma once
// Parts of Quaternion::Euler and Quaternion::eulerAngles for a caller that holds some of its
// angles fixed, asks again with the same ones, or throws a read-back angle away. Each gives the
// bits the whole call gives for what it keeps; it only skips the sines, cosines and arc
// functions whose inputs have not changed or whose result is not used.
// The parts a pose takes every frame are defined here, so that a per-frame caller composes them
// without a call for each.
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/math/Quaternion.h"

namespace Engine {

// The rotation about one axis by half of an angle in degrees, as Euler takes it: the sine and
// cosine of degrees * Deg2Rad * 0.5.
struct EulerHalf {
    float s = 0.0f;
    float c = 1.0f;
    // Out of line, so that no caller's constant angle is folded at build time by other means
    // than the run-time sine and cosine every client uses.
    static EulerHalf Of(float degrees);
    // Of(-degrees), given `half`, which is Of(degrees). The half angle is negated exactly, and
    // within an eighth of a turn either way the sine is odd and the cosine even bit for bit (the
    // library works both out there from the angle's size, the sine taking the angle's sign; the
    // engine's math tests hold it to that), so the half comes from `half` without a second sine
    // and cosine. Beyond that, and for a non-finite angle, it is worked out again.
    static EulerHalf OfNegated(float degrees, const EulerHalf& half) {
        return std::fabs(degrees) <= 45.0f ? EulerHalf{-half.s, half.c} : Of(-degrees);
    }
};

namespace detail {

// A half whose sine and cosine are both far from zero: every product of two such (and of one
// with a product of two) is a normal non-zero float.
inline bool EulerHalfPlain(const EulerHalf& h) { return std::fabs(h.s) >= 1e-12f && std::fabs(h.c) >= 1e-12f; }

// The three single-axis rotations composed in Euler's order (Z, then X, then Y): qy * qx * qz.
// The full products add terms that are zeros; a zero added to or taken from a non-zero float
// leaves it as it is, so where no kept term can be zero the products shrink to the terms below,
// with the same roundings. So they do for an x whose cosine is exactly 1 (an angle of 0 or a
// tiny one) beside a plain y and z: its sine's terms may then be zeros of either sign or round
// to one, but each of the four sums they meet also holds a product of y's and z's halves alone,
// which is not zero, so the zeros' signs never show. Elsewhere (a tiny or zero y or z, a
// non-finite angle) they can, and the full products are made.
//
// The work splits in two: qy * qx, which depends on x and y only (EulerYX), and its product with
// qz. A caller holding x and y, or y and z, still makes the part that moves.
struct EulerYX {
    EulerHalf x, y;
    Quaternion yx;          // qy * qx as the shrunk products make it, where they apply
    bool shrinks = false;   // a plain z's product shrinks: y plain, and x plain or of cosine 1
    bool plain = false;     // x and y both plain: a z of no turn gives yx itself
    EulerYX() = default;
    EulerYX(const EulerHalf& hx, const EulerHalf& hy) : x(hx), y(hy) {
        plain = EulerHalfPlain(hx) && EulerHalfPlain(hy);
        shrinks = plain || (hx.c == 1.0f && EulerHalfPlain(hy));
        // With x's cosine 1, y's sine and cosine times it are themselves, exactly.
        if (shrinks) yx = {hy.c * hx.s, hy.s * hx.c, -(hy.s * hx.s), hy.c * hx.c};
    }
};

inline Quaternion ComposeEulerHalvesFull(const EulerHalf& hx, const EulerHalf& hy, const EulerHalf& hz) {
    const Quaternion qx(hx.s, 0.0f, 0.0f, hx.c);
    const Quaternion qy(0.0f, hy.s, 0.0f, hy.c);
    const Quaternion qz(0.0f, 0.0f, hz.s, hz.c);
    return qy * qx * qz;
}

inline Quaternion ComposeEulerHalves(const EulerYX& p, const EulerHalf& hz) {
    if (p.shrinks && EulerHalfPlain(hz)) {
        const Quaternion& a = p.yx;
        return {a.x * hz.c + a.y * hz.s, a.y * hz.c - a.x * hz.s, a.w * hz.s + a.z * hz.c, a.w * hz.c - a.z * hz.s};
    }
    if (p.plain && hz.s == 0.0f && hz.c == 1.0f) return p.yx;  // no turn about z
    return ComposeEulerHalvesFull(p.x, p.y, hz);
}

inline Quaternion ComposeEulerHalves(const EulerHalf& hx, const EulerHalf& hy, const EulerHalf& hz) {
    return ComposeEulerHalves(EulerYX(hx, hy), hz);
}

}  // namespace detail

// Euler(0, y, 0), a turn about the vertical alone: x's and z's halves are exactly those of no
// turn (a sine of +0 and a cosine of 1), so only y's is worked out and the products are Euler's.
inline Quaternion EulerYaw(float y) {
    constexpr EulerHalf none{};
    return detail::ComposeEulerHalvesFull(none, EulerHalf::Of(y), none);
}

// Euler(x, y, z) for a fixed y and z: only x's half is worked out per call.
class EulerFixedYZ {
public:
    EulerFixedYZ(float y, float z);
    Quaternion operator()(float x) const { return (*this)(EulerHalf::Of(x)); }
    // The same, for x's half already worked out. With y plain and z of no turn (a swing about x
    // alone) the product is qy * qx itself wherever x is plain.
    Quaternion operator()(const EulerHalf& hx) const {
        if (swingsAboutX_ && detail::EulerHalfPlain(hx)) return {y_.c * hx.s, y_.s * hx.c, -(y_.s * hx.s), y_.c * hx.c};
        return detail::ComposeEulerHalves(hx, y_, z_);
    }

private:
    EulerHalf y_, z_;
    bool swingsAboutX_ = false;  // y plain, z no turn
};

// Euler(x, y, z) keeping the halves of the last x and the last y (each by its bits), and their
// product: where both come again only z's part is made.
class EulerKeptXY {
public:
    Quaternion operator()(float x, float y, float z) { return (*this)(x, y, EulerHalf::Of(z)); }
    // The same, for z's half already worked out.
    Quaternion operator()(float x, float y, const EulerHalf& hz) {
        const auto bx = std::bit_cast<uint32_t>(x), by = std::bit_cast<uint32_t>(y);
        if (!held_ || bx != xBits_ || by != yBits_) {
            // Each half is worked out again only when its own angle moved.
            const EulerHalf hx = held_ && bx == xBits_ ? yx_.x : EulerHalf::Of(x);
            const EulerHalf hy = held_ && by == yBits_ ? yx_.y : EulerHalf::Of(y);
            yx_ = detail::EulerYX(hx, hy);
            xBits_ = bx;
            yBits_ = by;
            held_ = true;
        }
        return detail::ComposeEulerHalves(yx_, hz);
    }
    // The same for the x and y of the last call, which the caller knows came again.
    Quaternion Again(const EulerHalf& hz) const { return detail::ComposeEulerHalves(yx_, hz); }

private:
    bool held_ = false;
    uint32_t xBits_ = 0, yBits_ = 0;
    detail::EulerYX yx_;
};

// q's Euler angles in degrees, each in 0..360 (Quaternion::eulerAngles is this with z). Without
// z, the z read-back is skipped and given as 0, and a y that is bound to read back as 180 (a
// rotation turned half about the vertical, as field objects facing the player are) is given so
// without its arc function; x and y are the same bits either way.
Vector3 ReadEulerAngles(const Quaternion& q, bool withZ);

// x and y of q.eulerAngles(), bit for bit, without the z it would also read back.
struct EulerXY {
    float x = 0.0f;
    float y = 0.0f;
};
EulerXY EulerAnglesXY(const Quaternion& q);

}  // namespace Engine
