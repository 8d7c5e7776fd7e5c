/*
 * Builds unit quaternions from angles, axes and directions, blends between them, and applies them
 * to points. LookRotation makes an orthonormal basis and hands it to FromMatrix, falling back to
 * FromToRotation when the up vector gives no usable side axis. The clamped blends and
 * RotateTowards end in the unclamped ones, which renormalise their result. Angles are degrees at
 * the interface and radians inside. The formulas expect unit quaternions, and Normalize turns a
 * near-zero one into identity.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/math/EulerParts.h"

namespace Engine {

namespace {

// The unit quaternion of a rotation matrix given by rows, computed in double precision.
Quaternion FromMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                      double m21, double m22) {
    double x, y, z, w;
    double trace = m00 + m11 + m22;
    // Each branch divides by s, four times the component it takes from the diagonal, so a
    // component well away from zero is chosen. A positive trace means w squared is above 1/4. A
    // half turn about X has diagonal 1, -1, -1 and trace -1, so the next branch runs: s is 4, x is
    // 1 and w is 0.
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (m21 - m12) / s;
        y = (m02 - m20) / s;
        z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    return Quaternion::Normalize(
        {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)});
}

}  // namespace

float& Quaternion::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Invalid Quaternion index!");
    }
}
float Quaternion::operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    float hx = ex * Mathf::Deg2Rad * 0.5f;
    float hy = ey * Mathf::Deg2Rad * 0.5f;
    float hz = ez * Mathf::Deg2Rad * 0.5f;
    Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    // The rightmost factor acts first, giving Z, then X, then Y. Changing this order changes what
    // every stored Euler triple means.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const { return ReadEulerAngles(*this, true); }

void Quaternion::set_eulerAngles(const Vector3& euler) { *this = Euler(euler); }

// The axis may have any length; one that normalises to zero gives identity. 180 degrees about +Y
// gives (0, 1, 0, 0), up to rounding.
Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Rounding can leave w slightly outside -1..1, where acos would return NaN.
    float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
    float s = std::sqrt(1.0f - cw * cw);
    // s is the sine of the half angle. Near zero the axis is undefined and the division would
    // magnify noise, so +X stands in; the angle is still reported as computed.
    if (s < 0.001f) {
        axis = Vector3::right();
    } else {
        axis = Vector3(q.x / s, q.y / s, q.z / s);
    }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 zAxis = forward.normalized();
    if (zAxis.sqrMagnitude() == 0.0f) {
        Debug::Log("Look rotation viewing vector is zero");
        return identity();
    }
    // Both operands set the length of this cross product, so a zero up vector also ends in the
    // fallback below.
    Vector3 xAxis = Vector3::Cross(upwards, zAxis);
    if (xAxis.sqrMagnitude() <= 1e-12f) {
        // Up is parallel to forward: the shortest turn from +Z.
        return FromToRotation(Vector3::forward(), zAxis);
    }
    xAxis = xAxis.normalized();
    // Already unit length, being the cross product of two perpendicular unit vectors.
    Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
    // The axes are the columns of the matrix, but FromMatrix takes rows, so each row collects one
    // component from all three.
    return FromMatrix(xAxis.x, yAxis.x, zAxis.x, xAxis.y, yAxis.y, zAxis.y, xAxis.z, yAxis.z, zAxis.z);
}

void Quaternion::SetLookRotation(const Vector3& view, const Vector3& up) { *this = LookRotation(view, up); }

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    Vector3 a = fromDirection.normalized();
    Vector3 b = toDirection.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float dot = Vector3::Dot(a, b);
    if (dot >= 1.0f - 1e-6f) return identity();
    // For opposite directions the cross product vanishes and any perpendicular axis serves for the
    // half turn. Crossing with +X fails when a itself lies along X, so +Y is tried then.
    if (dot <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(a, Vector3::right());
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::up());
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which normalises to the
    // half-angle form without trigonometry. From +X to +Y gives (0, 0, 1, 1), then (0, 0, 0.7071,
    // 0.7071).
    return Normalize({c.x, c.y, c.z, 1.0f + dot});
}

void Quaternion::SetFromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    *this = FromToRotation(fromDirection, toDirection);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion to = b;
    float dot = Dot(a, b);
    // q and -q are the same rotation; negating one end makes the blend take the shorter arc.
    if (dot < 0.0f) {
        dot = -dot;
        to = {-b.x, -b.y, -b.z, -b.w};
    }
    // For nearly equal rotations sinTheta approaches zero, so a normalised linear blend replaces
    // the division.
    if (dot > 0.9995f) {
        return Normalize({a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t, a.z + (to.z - a.z) * t,
                          a.w + (to.w - a.w) * t});
    }
    float theta = std::acos(Mathf::Clamp(dot, -1.0f, 1.0f));
    float sinTheta = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return Normalize({a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Cheaper than Slerp, but the turning speed is not constant over t. The sign s keeps it on the
// shorter arc.
Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float u = 1.0f - t;
    return Normalize({a.x * u + b.x * s * t, a.y * u + b.y * s * t, a.z * u + b.z * s * t, a.w * u + b.w * s * t});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero. Angle reports 0 below roughly 0.16 degrees, so the last small step
    // lands exactly on the target.
    if (angle == 0.0f) return to;
    // The cap at 1 prevents overshoot: 90 degrees apart with a step of 30 gives t = 1/3, a step of
    // 120 gives 1. A negative step turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

// The absolute value makes q and -q zero degrees apart and keeps the result within 0..180. The cap
// at 1 keeps acos in its domain.
float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float mag = std::sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

std::string Quaternion::ToString() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(z), static_cast<double>(w));
    return buf;
}

// Applies the same matrix that Matrix4x4::Rotate builds, without storing it. The two must stay in
// agreement, and both expect a unit quaternion.
Vector3 operator*(const Quaternion& rotation, const Vector3& point) {
    float x = rotation.x * 2.0f;
    float y = rotation.y * 2.0f;
    float z = rotation.z * 2.0f;
    float xx = rotation.x * x;
    float yy = rotation.y * y;
    float zz = rotation.z * z;
    float xy = rotation.x * y;
    float xz = rotation.x * z;
    float yz = rotation.y * z;
    float wx = rotation.w * x;
    float wy = rotation.w * y;
    float wz = rotation.w * z;
    Vector3 res;
    res.x = (1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z;
    res.y = (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z;
    res.z = (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z;
    return res;
}

bool operator==(const Quaternion& a, const Quaternion& b) { return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon; }

}  // namespace Engine
