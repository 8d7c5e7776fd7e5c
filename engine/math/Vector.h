/*
 * Supplies the small value types for positions, directions and grid cells that the rest of the
 * math builds on. Short formulas are defined here, many of them constexpr, while longer ones are
 * only declared and live in the source file. The types are linked by implicit conversions: float
 * vectors convert among themselves by dropping components or filling them with zero, and integer
 * vectors convert to the float vector of the same size. Going from float to integer takes an
 * explicit FloorToInt, CeilToInt or RoundToInt. Members such as Normalize() and Set change the
 * object; the static functions return a new value, except where they take a non-const reference.
 */
#pragma once
// Vector value types: Vector2, Vector3, Vector4 (float) and Vector2Int, Vector3Int.
// Left-handed, Y up, Z forward. Float vectors compare equal when their squared distance is below
// 9.99999944e-11; `normalized` is zero for lengths at or below 1e-5.
#include <cmath>
#include <string>

#include "engine/math/Mathf.h"

namespace Engine {

// Vector2 and Vector3 name later types in their converting constructors, so those types must be
// declared first.
struct Vector3;
struct Vector4;
struct Vector2Int;
struct Vector3Int;

struct Vector2 {
    // The initializers make a default-constructed vector zero, not indeterminate.
    float x = 0.0f;
    float y = 0.0f;

    // A length, not a square: at or below it a vector is treated as having no direction.
    static constexpr float kEpsilon = 0.00001f;
    // Compared with the product of two lengths in Angle, hence far smaller than kEpsilon.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2(const Vector3& v);  // NOLINT: implicit as in the original engine (drops z)
    // Drops both z and w.
    Vector2(const Vector4& v);  // NOLINT
    Vector2(const Vector2Int& v);  // NOLINT

    // The constants are functions because a class is still incomplete inside its own body and
    // cannot hold a constexpr static member of its own type.
    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    // Not to be tested with ==: infinity minus infinity is NaN, so this value does not even equal
    // itself. Compare the components instead.
    static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector2 negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

    // Returns a reference, so v[1] = 3 writes y. An index outside 0..1 throws std::out_of_range.
    float& operator[](int index);
    float operator[](int index) const;
    void Set(float newX, float newY) { x = newX; y = newY; }

    // Cheaper than magnitude() and enough for comparing lengths, provided the other side is
    // squared as well.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    Vector2 normalized() const;
    // A vector no longer than kEpsilon becomes zero, so the result is not guaranteed to have
    // length 1.
    void Normalize() { *this = normalized(); }
    void Scale(const Vector2& s) { x *= s.x; y *= s.y; }

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    static float SqrMagnitude(const Vector2& v) { return v.sqrMagnitude(); }
    // Clamps t to 0..1, so the result stays between a and b.
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    // A negative maxDistanceDelta moves away from the target.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(const Vector2& a, const Vector2& b);
    static Vector2 Max(const Vector2& a, const Vector2& b);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
    // A quarter turn counterclockwise with y up: (1, 0) becomes (0, 1). The length is kept.
    static Vector2 Perpendicular(const Vector2& d) { return {-d.y, d.x}; }
    // In degrees, 0 to 180, whichever way round the vectors are given; 0 if either is practically
    // zero.
    static float Angle(const Vector2& from, const Vector2& to);
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // currentVelocity is both input and output: keep one per smoothed value, start it at zero for
    // a value at rest, and pass it back unchanged on every step.
    static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    // "(x.xx, y.yy)" as the original engine prints vectors.
    std::string ToString() const;
};

// Adding a Vector2 to a Vector3 does not compile: either operand could convert to the other's
// type, so the call is ambiguous. Convert one of them explicitly.
constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
// Multiplies component by component; it is not a dot product. Vector3 and Vector4 have no such
// operator of their own and use Scale; passed here, they would convert to Vector2 and lose their
// other components.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
// A zero divisor follows float rules and gives an infinity or NaN without any error.
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
// Goes through the binary operator, so both forms round alike, and v += v works because the sum is
// complete before the assignment.
inline Vector2& operator+=(Vector2& a, const Vector2& b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, const Vector2& b) { return a = a - b; }
inline Vector2& operator*=(Vector2& a, float d) { return a = a * d; }
inline Vector2& operator/=(Vector2& a, float d) { return a = a / d; }
// Approximate, so it does not suit hashing or exact change detection.
bool operator==(const Vector2& a, const Vector2& b);
// Defined as the negation of ==, so a vector holding NaN is unequal to everything, itself
// included.
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

// The three-component float vector. It follows Vector2 member for member where the two overlap,
// and adds what needs a third axis: cross product, rotation, planes and a signed angle about an
// axis.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Leaves z at 0, matching the conversion from Vector2 below.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // With the opposite constructor in Vector2 this makes the two types interchangeable as
    // arguments; a round trip from Vector3 through Vector2 loses z.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit
    Vector3(const Vector4& v);  // NOLINT: implicit (drops w)
    Vector3(const Vector3Int& v);  // NOLINT

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector3 negativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // An index outside 0..2 throws std::out_of_range.
    float& operator[](int index);
    float operator[](int index) const;
    void Set(float newX, float newY, float newZ) { x = newX; y = newY; z = newZ; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }
    void Scale(const Vector3& s) { x *= s.x; y *= s.y; z *= s.z; }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs; swapping them flips the sign. Right cross up is (0, 0, 1),
    // which is forward. Parallel inputs give zero, the case SlerpUnclamped and OrthoNormalize
    // check for.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b);
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    // Returns a normalized copy; the member Normalize() without arguments changes the object
    // itself.
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Interpolates direction by angle and length linearly; t is clamped to 0..1.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    // Beyond 0..1 both the turn and the length continue at the same rate, so a large enough
    // overshoot toward a shorter vector can make the length negative.
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // The turn and the change of length are limited separately, the first in radians although
    // Angle reports degrees. Neither goes past the target when the limits are positive.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target,
                                 float maxRadiansDelta, float maxMagnitudeDelta);
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(const Vector3& a, const Vector3& b);
    static Vector3 Max(const Vector3& a, const Vector3& b);
    // Shortens a longer vector to maxLength and keeps its direction; it never lengthens one.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
    // The part of the vector along onNormal, which may have any length; zero if onNormal is
    // practically zero.
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
    // What remains after removing the part along the normal: (3, 4, 0) with normal (2, 0, 0)
    // leaves (0, 4, 0).
    static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
    static float Angle(const Vector3& from, const Vector3& to);
    // Needs an axis because in three dimensions a turn has no sign until a viewing side is chosen.
    // Reversing the axis reverses the sign when the axis is not perpendicular to the turn's own
    // axis.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Rewrites both arguments as perpendicular unit vectors. The normal keeps its direction and
    // the tangent gives way; unusable input is replaced by a fixed axis, so both always come out
    // with a direction for finite input.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);
    // Uses the same velocity contract as Vector2::SmoothDamp. Large steps are handled by the
    // overshoot test, which stops the result at the target.
    static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    std::string ToString() const;
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
// b - a is the offset that leads from a to b, the order MoveTowards uses.
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
inline Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
inline Vector3& operator*=(Vector3& a, float d) { return a = a * d; }
inline Vector3& operator/=(Vector3& a, float d) { return a = a / d; }
bool operator==(const Vector3& a, const Vector3& b);
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

// The four-component float vector. All four components take part in length, dot product, distance
// and equality, so two values that differ only in w are different.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr float kEpsilon = 0.00001f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    constexpr Vector4(float x_, float y_) : x(x_), y(y_), z(0.0f), w(0.0f) {}
    // w becomes 0, not 1. Code that needs another w must use the four-argument constructor.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}  // NOLINT: implicit
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}  // NOLINT: implicit

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    float& operator[](int index);
    float operator[](int index) const;
    void Set(float newX, float newY, float newZ, float newW) { x = newX; y = newY; z = newZ; w = newW; }

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }

    static float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Includes the difference in w.
    static float Distance(const Vector4& a, const Vector4& b);
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static Vector4 Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    // Projects a onto b, which need not be unit length; a practically zero b gives zero.
    static Vector4 Project(const Vector4& a, const Vector4& b);
    static Vector4 Min(const Vector4& a, const Vector4& b);
    static Vector4 Max(const Vector4& a, const Vector4& b);

    std::string ToString() const;
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator*(float d, const Vector4& a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
inline Vector4& operator+=(Vector4& a, const Vector4& b) { return a = a + b; }
inline Vector4& operator-=(Vector4& a, const Vector4& b) { return a = a - b; }
inline Vector4& operator*=(Vector4& a, float d) { return a = a * d; }
inline Vector4& operator/=(Vector4& a, float d) { return a = a / d; }
bool operator==(const Vector4& a, const Vector4& b);
inline bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

// Integer pair for cells and sizes. Its arithmetic and equality are exact, unlike those of the
// float vectors, and results must fit in an int.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    int& operator[](int index);
    int operator[](int index) const;
    void Set(int newX, int newY) { x = newX; y = newY; }
    // The sum is computed in int: with both components at 32767 it is 2147352578 and still fits,
    // while 32768 twice would overflow.
    int sqrMagnitude() const { return x * x + y * y; }
    // Subject to the same int range as sqrMagnitude, since the conversion to float comes after the
    // sum.
    float magnitude() const { return std::sqrt(static_cast<float>(x * x + y * y)); }
    // Limits this object in place, each axis on its own; min should not exceed max.
    void Clamp(const Vector2Int& min, const Vector2Int& max);

    static float Distance(const Vector2Int& a, const Vector2Int& b);
    static Vector2Int Min(const Vector2Int& a, const Vector2Int& b);
    static Vector2Int Max(const Vector2Int& a, const Vector2Int& b);
    static Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
    // Floor keeps cells the same width across zero; a plain cast would put both -0.5 and 0.5 in
    // cell 0.
    static Vector2Int FloorToInt(const Vector2& v);
    static Vector2Int CeilToInt(const Vector2& v);
    static Vector2Int RoundToInt(const Vector2& v);

    std::string ToString() const;
};

constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2Int operator-(const Vector2Int& a) { return {-a.x, -a.y}; }
constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2Int operator*(const Vector2Int& a, int d) { return {a.x * d, a.y * d}; }
constexpr Vector2Int operator*(int d, const Vector2Int& a) { return {a.x * d, a.y * d}; }
// Integer division truncates toward zero, so (-3, 5) / 2 is (-1, 2). The divisor must not be 0,
// which is undefined for int.
constexpr Vector2Int operator/(const Vector2Int& a, int d) { return {a.x / d, a.y / d}; }
inline Vector2Int& operator+=(Vector2Int& a, const Vector2Int& b) { return a = a + b; }
inline Vector2Int& operator-=(Vector2Int& a, const Vector2Int& b) { return a = a - b; }
// Exact comparison, and usable in constant expressions.
constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(const Vector2Int& a, const Vector2Int& b) { return !(a == b); }

// The three-axis counterpart of Vector2Int. The two integer types have no conversion between them,
// so moving from one to the other means naming the components.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3Int(int x_, int y_) : x(x_), y(y_), z(0) {}

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static constexpr Vector3Int up() { return {0, 1, 0}; }
    static constexpr Vector3Int down() { return {0, -1, 0}; }
    static constexpr Vector3Int left() { return {-1, 0, 0}; }
    static constexpr Vector3Int right() { return {1, 0, 0}; }
    static constexpr Vector3Int forward() { return {0, 0, 1}; }
    static constexpr Vector3Int back() { return {0, 0, -1}; }

    int& operator[](int index);
    int operator[](int index) const;
    void Set(int newX, int newY, int newZ) { x = newX; y = newY; z = newZ; }
    // With three squares the range is narrower: components up to 26754 in size are certain to fit
    // in an int.
    int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(static_cast<float>(x * x + y * y + z * z)); }
    void Clamp(const Vector3Int& min, const Vector3Int& max);

    static float Distance(const Vector3Int& a, const Vector3Int& b);
    static Vector3Int Min(const Vector3Int& a, const Vector3Int& b);
    static Vector3Int Max(const Vector3Int& a, const Vector3Int& b);
    // Component-wise, the same result as operator* on two Vector3Int values.
    static Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3Int FloorToInt(const Vector3& v);
    static Vector3Int CeilToInt(const Vector3& v);
    static Vector3Int RoundToInt(const Vector3& v);

    std::string ToString() const;
};

constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3Int operator-(const Vector3Int& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3Int operator*(const Vector3Int& a, const Vector3Int& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vector3Int operator*(const Vector3Int& a, int d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3Int operator*(int d, const Vector3Int& a) { return {a.x * d, a.y * d, a.z * d}; }
// Truncates toward zero and needs a nonzero divisor, as for Vector2Int.
constexpr Vector3Int operator/(const Vector3Int& a, int d) { return {a.x / d, a.y / d, a.z / d}; }
inline Vector3Int& operator+=(Vector3Int& a, const Vector3Int& b) { return a = a + b; }
inline Vector3Int& operator-=(Vector3Int& a, const Vector3Int& b) { return a = a - b; }
constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(const Vector3Int& a, const Vector3Int& b) { return !(a == b); }

// These bodies read members of types declared after the class, so they can only stand here, where
// every type is complete. They are inline because the header is included by more than one source.
inline Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
inline Vector2::Vector2(const Vector4& v) : x(v.x), y(v.y) {}
inline Vector2::Vector2(const Vector2Int& v) : x(static_cast<float>(v.x)), y(static_cast<float>(v.y)) {}
inline Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}
// A float holds every integer up to 16777216 exactly; larger components may be rounded.
inline Vector3::Vector3(const Vector3Int& v)
    : x(static_cast<float>(v.x)), y(static_cast<float>(v.y)), z(static_cast<float>(v.z)) {}

}  // namespace Engine
