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
inline Quaternion ComposeEulerHalves(const EulerHalf& hx, const EulerHalf& hy, const EulerHalf& hz) {
    if (hx.c == 1.0f && EulerHalfPlain(hy) && EulerHalfPlain(hz)) {
        // qy * qx, whose y and w are y's sine and cosine times 1, exactly
        const float ax = hy.c * hx.s, ay = hy.s, az = -(hy.s * hx.s), aw = hy.c;
        return {ax * hz.c + ay * hz.s, ay * hz.c - ax * hz.s, aw * hz.s + az * hz.c, aw * hz.c - az * hz.s};
    }
    if (EulerHalfPlain(hx) && EulerHalfPlain(hy)) {
        // qy * qx
        const float ax = hy.c * hx.s, ay = hy.s * hx.c, az = -(hy.s * hx.s), aw = hy.c * hx.c;
        if (EulerHalfPlain(hz))
            return {ax * hz.c + ay * hz.s, ay * hz.c - ax * hz.s, aw * hz.s + az * hz.c, aw * hz.c - az * hz.s};
        if (hz.s == 0.0f && hz.c == 1.0f) return {ax, ay, az, aw};  // no turn about z
    }
    const Quaternion qx(hx.s, 0.0f, 0.0f, hx.c);
    const Quaternion qy(0.0f, hy.s, 0.0f, hy.c);
    const Quaternion qz(0.0f, 0.0f, hz.s, hz.c);
    return qy * qx * qz;
}

}  // namespace detail

// Euler(x, y, z) for a fixed y and z: only x's half is worked out per call.
class EulerFixedYZ {
public:
    EulerFixedYZ(float y, float z);
    Quaternion operator()(float x) const { return (*this)(EulerHalf::Of(x)); }
    // The same, for x's half already worked out.
    Quaternion operator()(const EulerHalf& hx) const { return detail::ComposeEulerHalves(hx, y_, z_); }

private:
    EulerHalf y_, z_;
};

// Euler(x, y, z) keeping the halves of the last x and the last y (each by its bits): where one
// comes again its sine and cosine are not worked out again.
class EulerKeptXY {
public:
    Quaternion operator()(float x, float y, float z) { return (*this)(x, y, EulerHalf::Of(z)); }
    // The same, for z's half already worked out.
    Quaternion operator()(float x, float y, const EulerHalf& hz) {
        x_.Take(x);
        y_.Take(y);
        return detail::ComposeEulerHalves(x_.half, y_.half, hz);
    }

private:
    struct Kept {
        bool held = false;
        uint32_t bits = 0;
        EulerHalf half;
        void Take(float degrees) {
            const auto b = std::bit_cast<uint32_t>(degrees);
            if (held && b == bits) return;
            half = EulerHalf::Of(degrees);
            bits = b;
            held = true;
        }
    };
    Kept x_, y_;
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
