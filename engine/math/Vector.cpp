/*
 * Carries out the vector operations declared in the header: checked indexing, normalizing,
 * interpolation, stepping, angles, projection and printing. The functions work from their
 * arguments and the object alone and keep nothing between calls, so SmoothDamp hands its velocity
 * back to the caller, who must pass it in again on the next step. Larger operations are built from
 * smaller ones: RotateTowards turns through SlerpUnclamped, SignedAngle takes its size from Angle,
 * and OrthoNormalize relies on normalized() giving exactly zero for a vector too short to have a
 * direction. Degenerate input is answered with a fallback value; only a bad index throws.
 */
#include "engine/math/Vector.h"

#include <cstdio>
#include <stdexcept>

namespace Engine {

namespace {
// Compared with squared lengths, which saves a square root. A difference of 0.000009 on one axis
// squares to 8.1e-11 and counts as equal; 0.00002 squares to 4e-10 and does not.
constexpr float kSqrEpsilon = Vector3::kEpsilon * Vector3::kEpsilon;  // 9.99999944e-11

// Being noreturn lets the default branch of each operator[] end here without a return value.
[[noreturn]] void BadIndex(const char* type) { throw std::out_of_range(std::string("Invalid ") + type + " index!"); }

// Callers with fewer than four components leave the rest at 0; printf-style functions ignore
// arguments beyond those the format names. The floats are widened because %f reads a double.
std::string Print(const char* fmt, float a, float b, float c = 0.0f, float d = 0.0f) {
    char buf[160];
    // Bounded by the buffer: at most 159 characters and the terminator are written.
    std::snprintf(buf, sizeof buf, fmt, static_cast<double>(a), static_cast<double>(b), static_cast<double>(c),
                  static_cast<double>(d));
    return buf;
}
}  // namespace

// ---- Vector2 ----
float& Vector2::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: BadIndex("Vector2");
    }
}
// Shares the switch of the non-const version. Dropping const is harmless here because the element
// is only read and returned by value.
float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

Vector2 Vector2::normalized() const {
    float mag = magnitude();
    // (3, 4) has length 5 and gives (0.6, 0.8). A NaN length fails this test too, so it gives
    // zero.
    if (mag > kEpsilon) return *this / mag;
    return zero();
}
float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
// With t outside 0..1 the result runs past the ends: from 2 to 6, t = 1.5 gives 2 + 4 * 1.5 = 8.
Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
// Steps along the straight line and lands on the target itself once it is within reach, so
// repeated calls end exactly there. From (0, 0) to (3, 4) with a step of 2: the distance is 5, so
// the result is (1.2, 1.6).
Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 to = target - current;
    float sqDist = to.sqrMagnitude();
    // The zero test prevents a division by zero below. The sign test is needed because squaring
    // loses the sign: a negative step must move away from the target, not snap to it.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sqDist);
    return current + to / dist * maxDistanceDelta;
}
// Taken per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
Vector2 Vector2::Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
Vector2 Vector2::Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    float sqr = v.sqrMagnitude();
    // Squares are compared so that vectors already short enough cost no square root and come back
    // unchanged. (3, 4) limited to 2 has 25 > 4 and becomes (1.2, 1.6).
    if (sqr > maxLength * maxLength) {
        float mag = std::sqrt(sqr);
        return {v.x / mag * maxLength, v.y / mag * maxLength};
    }
    return v;
}
// Expects a unit normal; any other length scales the correction by its square. (1, -1) against (0,
// 1): the dot is -1, the factor 2, the result (1, 1).
Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
}
float Vector2::Angle(const Vector2& from, const Vector2& to) {
    // One root of the product gives the product of both lengths. If it is almost zero, at least
    // one vector has no usable direction and the angle is reported as 0.
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}
float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    float unsignedAngle = Angle(from, to);
    // This is the z of the cross product. From (1, 0) to (0, 1) it is 1, giving +90:
    // counterclockwise is positive with x right and y up.
    float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return unsignedAngle * sign;
}
// Follows the target like a critically damped spring, approaching without oscillating. `target` is
// taken by value because it is reused as a working point below.
Vector2 Vector2::SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Keeps omega finite when the smooth time is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x with a polynomial. With smoothTime 0.3 and deltaTime 0.02, x is 0.1333 and
    // this gives 0.8753, against 0.8752 for the true value.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector2 change = current - target;
    Vector2 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sqrmag = change.sqrMagnitude();
    // Limits how far behind the spring believes it is, which limits its speed. An infinite
    // maxSpeed never shortens the offset.
    if (sqrmag > maxChange * maxChange) change = change / std::sqrt(sqrmag) * maxChange;
    // The working target moves to match the shortened offset; originalTo keeps the real one for
    // the overshoot test.
    target = current - change;
    Vector2 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector2 output = target + (change + temp) * exp;
    // A positive dot means the output lies beyond the real target as seen from the start, so it is
    // snapped back.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        // Output now equals originalTo, so for finite values the velocity becomes zero; the test
        // on deltaTime avoids 0 / 0.
        currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : zero();
    }
    return output;
}
std::string Vector2::ToString() const { return Print("(%.2f, %.2f)", x, y); }
bool operator==(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() < kSqrEpsilon; }

// ---- Vector3 ----
float& Vector3::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: BadIndex("Vector3");
    }
}
float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

Vector3 Vector3::normalized() const {
    float mag = magnitude();
    if (mag > kEpsilon) return *this / mag;
    return zero();
}
float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Splits each vector into direction and length, turns the direction in the plane of both, and
// scales the lengths linearly. From (1, 0, 0) to (0, 2, 0) at t = 0.5: length 1.5, turn 45
// degrees, result about (1.06, 1.06, 0).
Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float lenA = a.magnitude();
    float lenB = b.magnitude();
    // A vector this short has no direction to turn, so a straight line is used.
    if (lenA <= kEpsilon || lenB <= kEpsilon) return LerpUnclamped(a, b, t);
    Vector3 dirA = a / lenA;
    Vector3 dirB = b / lenB;
    float dot = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    float length = lenA + (lenB - lenA) * t;
    // For almost parallel directions the perpendicular part is too small to normalize reliably; a
    // straight blend is practically the same there.
    if (dot > 1.0f - 1e-6f) return LerpUnclamped(dirA, dirB, t).normalized() * length;
    // Removes from dirB its part along dirA, leaving the direction in which to turn.
    Vector3 relative = dirB - dirA * dot;
    if (relative.sqrMagnitude() <= kSqrEpsilon) {
        // Opposite directions: turn about any axis perpendicular to a.
        relative = Cross(dirA, Vector3::up());
        // The first cross product vanishes when dirA points along up or down; right is then
        // certain to be perpendicular enough.
        if (relative.sqrMagnitude() <= kSqrEpsilon) relative = Cross(dirA, Vector3::right());
    }
    relative = relative.normalized();
    float theta = std::acos(dot) * t;
    Vector3 dir = dirA * std::cos(theta) + relative * std::sin(theta);
    return dir * length;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 to = target - current;
    float sqDist = to.sqrMagnitude();
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sqDist);
    return current + to / dist * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float lenA = current.magnitude();
    float lenB = target.magnitude();
    // Without a direction there is no rotation, so only the magnitude step applies.
    if (lenA <= kEpsilon || lenB <= kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    // Angle returns degrees while the limit is in radians.
    float angle = Angle(current, target) * Mathf::Deg2Rad;
    float length = Mathf::MoveTowards(lenA, lenB, maxMagnitudeDelta);
    // The directions already agree; returning here avoids dividing by a zero angle.
    if (angle <= 0.0f) return current / lenA * length;
    // Turns the angular limit into a fraction of the whole turn, capped at 1 so it stops at the
    // target. For 90 degrees apart and a limit of 0.7854 radians, t is 0.5. A negative limit gives
    // a negative t and turns away.
    float t = Mathf::Min(1.0f, maxRadiansDelta / angle);
    Vector3 dir = SlerpUnclamped(current / lenA, target / lenB, t).normalized();
    return dir * length;
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}
Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}
Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) {
        float mag = std::sqrt(sqr);
        return {v.x / mag * maxLength, v.y / mag * maxLength, v.z / mag * maxLength};
    }
    return v;
}
Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y,
            factor * inNormal.z + inDirection.z};
}
// Dividing by the squared length means the normal need not be unit: (3, 4, 0) onto (2, 0, 0) has
// dot 6 and square 4, giving (3, 0, 0).
Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return zero();
    float dot = Dot(vector, onNormal);
    return {onNormal.x * dot / sqrMag, onNormal.y * dot / sqrMag, onNormal.z * dot / sqrMag};
}
Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    float sqrMag = Dot(planeNormal, planeNormal);
    // Without a plane nothing is removed. Project returns zero in the same case, so the two
    // results still add up to the vector.
    if (sqrMag < Mathf::Epsilon) return vector;
    float dot = Dot(vector, planeNormal);
    return {vector.x - planeNormal.x * dot / sqrMag, vector.y - planeNormal.y * dot / sqrMag,
            vector.z - planeNormal.z * dot / sqrMag};
}
float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}
// The axis only chooses the sign; the size is the plain angle between the vectors, not one
// measured around the axis. From right to up the cross product is (0, 0, 1), so forward gives +90
// and back gives -90.
float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    float crossX = from.y * to.z - from.z * to.y;
    float crossY = from.z * to.x - from.x * to.z;
    float crossZ = from.x * to.y - from.y * to.x;
    float sign = Mathf::Sign(axis.x * crossX + axis.y * crossY + axis.z * crossZ);
    return unsignedAngle * sign;
}
void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    // The normal must be settled first, because the tangent is then flattened onto its plane.
    normal = normal.normalized();
    if (normal == zero()) normal = right();
    tangent = ProjectOnPlane(tangent, normal).normalized();
    // Reached when the tangent was too short or parallel to the normal. Any perpendicular will do:
    // Cross with up, or with right when the normal itself lies along up. Normal (0, 1, 0) ends
    // with tangent (0, 0, -1).
    if (tangent == zero()) {
        tangent = Cross(normal, up()).normalized();
        if (tangent == zero()) tangent = Cross(normal, right()).normalized();
    }
}
// The same steps as the Vector2 version, with the speed limit applied to the length of the whole
// offset, not to each axis.
Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sqrmag = change.sqrMagnitude();
    if (sqrmag > maxChange * maxChange) change = change / std::sqrt(sqrmag) * maxChange;
    target = current - change;
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : zero();
    }
    return output;
}
std::string Vector3::ToString() const { return Print("(%.2f, %.2f, %.2f)", x, y, z); }
// A tolerance is not transitive: a may equal b and b equal c while a differs from c. NaN
// components never compare equal; use SameBits for an exact test.
bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < kSqrEpsilon; }

// ---- Vector4 ----
float& Vector4::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: BadIndex("Vector4");
    }
}
float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }
Vector4 Vector4::normalized() const {
    float mag = magnitude();
    if (mag > kEpsilon) return *this / mag;
    return zero();
}
float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    Vector4 to = target - current;
    float sqDist = to.sqrMagnitude();
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}
Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
    float d = Dot(b, b);
    if (d < Mathf::Epsilon) return zero();
    // Divides before multiplying, unlike the Vector3 version, so the last bits can differ between
    // the two.
    return b * (Dot(a, b) / d);
}
Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}
Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}
std::string Vector4::ToString() const { return Print("(%.2f, %.2f, %.2f, %.2f)", x, y, z, w); }
bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < kSqrEpsilon; }

// ---- Vector2Int ----
int& Vector2Int::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: BadIndex("Vector2Int");
    }
}
int Vector2Int::operator[](int index) const { return const_cast<Vector2Int&>(*this)[index]; }
// Changes the object in place. The upper bound is applied last and wins if the bounds are crossed:
// 5 with min 8 and max 3 becomes 8, then 3.
void Vector2Int::Clamp(const Vector2Int& min, const Vector2Int& max) {
    x = Mathf::Max(min.x, x); x = Mathf::Min(max.x, x);
    y = Mathf::Max(min.y, y); y = Mathf::Min(max.y, y);
}
float Vector2Int::Distance(const Vector2Int& a, const Vector2Int& b) {
    // The subtraction is done in int and must fit; the squares are computed in float.
    float dx = static_cast<float>(a.x - b.x), dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}
Vector2Int Vector2Int::Min(const Vector2Int& a, const Vector2Int& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
Vector2Int Vector2Int::Max(const Vector2Int& a, const Vector2Int& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
// Rounds toward negative infinity, not toward zero: (-1.5, 2.7) gives (-2, 2), while CeilToInt
// gives (-1, 3).
Vector2Int Vector2Int::FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
Vector2Int Vector2Int::CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
Vector2Int Vector2Int::RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
std::string Vector2Int::ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// ---- Vector3Int ----
int& Vector3Int::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: BadIndex("Vector3Int");
    }
}
int Vector3Int::operator[](int index) const { return const_cast<Vector3Int&>(*this)[index]; }
void Vector3Int::Clamp(const Vector3Int& min, const Vector3Int& max) {
    x = Mathf::Max(min.x, x); x = Mathf::Min(max.x, x);
    y = Mathf::Max(min.y, y); y = Mathf::Min(max.y, y);
    z = Mathf::Max(min.z, z); z = Mathf::Min(max.z, z);
}
float Vector3Int::Distance(const Vector3Int& a, const Vector3Int& b) {
    float dx = static_cast<float>(a.x - b.x), dy = static_cast<float>(a.y - b.y), dz = static_cast<float>(a.z - b.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
Vector3Int Vector3Int::Min(const Vector3Int& a, const Vector3Int& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}
Vector3Int Vector3Int::Max(const Vector3Int& a, const Vector3Int& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}
Vector3Int Vector3Int::FloorToInt(const Vector3& v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
}
Vector3Int Vector3Int::CeilToInt(const Vector3& v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
}
// Where a component lies halfway between two integers, Mathf::RoundToInt decides.
Vector3Int Vector3Int::RoundToInt(const Vector3& v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
}
std::string Vector3Int::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}

}  // namespace Engine
