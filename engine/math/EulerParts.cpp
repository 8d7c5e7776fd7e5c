#include "engine/math/EulerParts.h"

#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// A half whose sine and cosine are both far from zero: every product of two such (and of one
// with a product of two) is a normal non-zero float.
bool EulerHalfPlain(const EulerHalf& h) { return std::fabs(h.s) >= 1e-12f && std::fabs(h.c) >= 1e-12f; }

// The three single-axis rotations composed in Euler's order (Z, then X, then Y): qy * qx * qz.
// The full products add terms that are zeros; a zero added to or taken from a non-zero float
// leaves it as it is, so where no kept term can be zero the products shrink to the terms below,
// with the same roundings. Elsewhere (an angle of 0, a tiny one, a non-finite one) the zeros'
// signs can show, and the full products are made.
Quaternion ComposeEulerHalves(const EulerHalf& hx, const EulerHalf& hy, const EulerHalf& hz) {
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

uint32_t EulerPartsBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The read-back's fold into 0..360. Below a full turn the remainder is the angle itself, exactly,
// so the division is only made past it.
float EulerDegreesPositive(double degrees) {
    double d = std::fabs(degrees) < 360.0 ? degrees : std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    if (f >= 360.0f) f = 0.0f;
    if (f == 0.0f) f = 0.0f;  // no negative zero
    return f;
}

}  // namespace

EulerHalf EulerHalf::Of(float degrees) {
    const float h = degrees * Mathf::Deg2Rad * 0.5f;
    return {std::sin(h), std::cos(h)};
}

EulerFixedYZ::EulerFixedYZ(float y, float z) : y_(EulerHalf::Of(y)), z_(EulerHalf::Of(z)) {}

Quaternion EulerFixedYZ::operator()(float x) const { return ComposeEulerHalves(EulerHalf::Of(x), y_, z_); }

Quaternion EulerKeptXY::operator()(float x, float y, float z) {
    x_.Take(x);
    y_.Take(y);
    return ComposeEulerHalves(x_.half, y_.half, EulerHalf::Of(z));
}

void EulerKeptXY::Kept::Take(float degrees) {
    const uint32_t b = EulerPartsBits(degrees);
    if (held && b == bits) return;
    half = EulerHalf::Of(degrees);
    bits = b;
    held = true;
}

Vector3 ReadEulerAngles(const Quaternion& q, bool withZ) {
    double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (n < 1e-30) return Vector3::zero();
    qx /= n; qy /= n; qz /= n; qw /= n;
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m20 = 2.0 * (qx * qz - qw * qy);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double sinX = -m12;
    if (sinX > 1.0) sinX = 1.0;
    if (sinX < -1.0) sinX = -1.0;
    const double rad2deg = 180.0 / 3.14159265358979323846;
    double ax, ay, az = 0.0;
    if (std::fabs(sinX) > 0.9999995) {
        // Looking straight up or down: fold all turning about the vertical into Y.
        ax = sinX > 0 ? 90.0 : -90.0;
        ay = std::atan2(-m20, m00) * rad2deg;
    } else {
        ax = std::asin(sinX) * rad2deg;
        // Within 1.2e-7 radians of the half turn (m22 < 0, |m02| at most 1.2e-7 of it: an arc's
        // tangent) the angle is 180 degrees give or take 6.9e-6, and every such angle, either
        // side, reads back as the float 180, whose neighbours lie 1.53e-5 away: the arc function
        // cannot change it. Euler's own 180 (the float pi's cosine is not 0) lands here.
        if (!withZ && m22 < 0.0 && std::fabs(m02) <= 1.2e-7 * -m22)
            ay = 180.0;
        else
            ay = std::atan2(m02, m22) * rad2deg;
        if (withZ) {
            double m10 = 2.0 * (qx * qy + qw * qz);
            double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
            az = std::atan2(m10, m11) * rad2deg;
        }
    }
    return {EulerDegreesPositive(ax), EulerDegreesPositive(ay), withZ ? EulerDegreesPositive(az) : 0.0f};
}

EulerXY EulerAnglesXY(const Quaternion& q) {
    const Vector3 e = ReadEulerAngles(q, false);
    return {e.x, e.y};
}

}  // namespace Engine
