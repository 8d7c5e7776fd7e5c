#include "engine/math/EulerParts.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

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
    // Below 2^-12 the sine is the angle and the cosine 1, rounded (the next terms are under half
    // an ulp), as the library gives them.
    if (std::fabs(h) < 0x1p-12f) return {h, 1.0f};
    return {std::sin(h), std::cos(h)};
}

EulerFixedYZ::EulerFixedYZ(float y, float z) : y_(EulerHalf::Of(y)), z_(EulerHalf::Of(z)) {
    swingsAboutX_ = detail::EulerHalfPlain(y_) && z_.s == 0.0f && z_.c == 1.0f;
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
        // Below 2^-26 the arc sine is its argument, rounded (its next term is under half an ulp).
        ax = (std::fabs(sinX) < 0x1p-26 ? sinX : std::asin(sinX)) * rad2deg;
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
