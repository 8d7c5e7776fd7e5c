/*
 * Builds, combines and takes apart 4x4 transforms and projections. Access by index goes through
 * one table of member pointers, which fixes the column-major order (row + column * 4) in a single
 * place, while the geometric methods name the members directly. TRS scales and places what Rotate
 * builds, LookAt goes through TRS, and lossyScale and rotation read those parts back out of the
 * columns. determinant and inverse share one cofactor routine that works in double. Nothing is
 * cached, so elements may be written at any time.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Engine {

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
    : m00(c0.x), m10(c0.y), m20(c0.z), m30(c0.w),
      m01(c1.x), m11(c1.y), m21(c1.z), m31(c1.w),
      m02(c2.x), m12(c2.y), m22(c2.z), m32(c2.w),
      m03(c3.x), m13(c3.y), m23(c3.z), m33(c3.w) {}

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 m;
    // The default constructor has already zeroed the other twelve elements.
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}

namespace {
// Maps a column-major index to its member, so the sixteen separate floats can be looped over
// without pointer arithmetic across members. Index 6 is row 2 of column 1, m21. The order must
// stay in step with row + column * 4 below.
constexpr float Matrix4x4::*kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};
}  // namespace

float& Matrix4x4::operator[](int index) {
    if (index < 0 || index >= 16) throw std::out_of_range("Invalid matrix index!");
    return this->*kElements[index];
}
// Casting const away lets both overloads share one range check; nothing is written, and the
// element is returned by value.
float Matrix4x4::operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }
float& Matrix4x4::operator()(int row, int column) {
    // Row and column are checked separately because a bad pair can still give a valid flat index:
    // row 4, column 0 would be index 4, which is m01.
    if (row < 0 || row >= 4 || column < 0 || column >= 4) throw std::out_of_range("Invalid matrix index!");
    return (*this)[row + column * 4];
}
float Matrix4x4::operator()(int row, int column) const { return const_cast<Matrix4x4&>(*this)(row, column); }

Vector4 Matrix4x4::GetColumn(int i) const { return {(*this)(0, i), (*this)(1, i), (*this)(2, i), (*this)(3, i)}; }
Vector4 Matrix4x4::GetRow(int i) const { return {(*this)(i, 0), (*this)(i, 1), (*this)(i, 2), (*this)(i, 3)}; }
// A bad index throws on the first element access, before anything has been written, so the matrix
// is left unchanged. SetRow behaves the same way.
void Matrix4x4::SetColumn(int i, const Vector4& c) {
    (*this)(0, i) = c.x; (*this)(1, i) = c.y; (*this)(2, i) = c.z; (*this)(3, i) = c.w;
}
void Matrix4x4::SetRow(int i, const Vector4& r) {
    (*this)(i, 0) = r.x; (*this)(i, 1) = r.y; (*this)(i, 2) = r.z; (*this)(i, 3) = r.w;
}

// The right operand acts first: (a * b) * p equals a * (b * p), so a parent transform goes on the
// left.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Every index here is in range, so the elements are read straight, not through the checked
    // accessors: a camera's view matrix is one of these for every sound that pans by position.
    // Each element sums its four products in the same order as always, so results are unchanged.
    const auto at = [](const Matrix4x4& m, int row, int col) { return m.*kElements[row + col * 4]; };
    // The result is a separate matrix, so a and b stay intact while they are read and may be the
    // same object.
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r.*kElements[row + col * 4] =
                at(a, row, 0) * at(b, 0, col) + at(a, row, 1) * at(b, 1, col) + at(a, row, 2) * at(b, 2, col) + at(a, row, 3) * at(b, 3, col);
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
            m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
            m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i) {
        if (a.GetColumn(i) != b.GetColumn(i)) return false;
    }
    return true;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

namespace {
// Cofactor expansion in double; returns the determinant and fills inv with the adjugate.
double Adjugate(const Matrix4x4& mat, double inv[16]) {
    double m[16];
    for (int i = 0; i < 16; ++i) m[i] = mat[i];  // column-major
    // Each entry is a signed 3x3 minor, already transposed. inv[4], row 0 and column 1 of the
    // adjugate, is the cofactor of element (1, 0), so it uses nothing from row 1 or column 0.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The determinant is the matrix's first column times the adjugate's first row. inv is
    // column-major too, so that row sits at 0, 4, 8 and 12.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}
}  // namespace

float Matrix4x4::determinant() const {
    double inv[16];
    return static_cast<float>(Adjugate(*this, inv));
}

Matrix4x4 Matrix4x4::inverse() const {
    double inv[16];
    double det = Adjugate(*this, inv);
    // The test is made on the double, not on the float from determinant(). A uniform scale of
    // 1e-16 has a determinant near 1e-48, which becomes zero as a float, yet it still inverts here
    // to a scale of 1e16.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) r[i] = static_cast<float>(inv[i] / det);
    return r;
}

// Compares exactly, with no tolerance, so a product that should cancel out but carries rounding
// error is not the identity here.
bool Matrix4x4::isIdentity() const {
    const Matrix4x4 id = identity();
    for (int i = 0; i < 16; ++i)
        if ((*this)[i] != id[i]) return false;
    return true;
}

// Column lengths give the size of each axis but lose its sign. A negative determinant shows a
// mirroring without telling which axis was flipped, so it is put on x by convention: an unrotated
// scale of (1, -2, 1) reads back as (-1, 2, 1).
Vector3 Matrix4x4::lossyScale() const {
    Vector3 s(Vector3(m00, m10, m20).magnitude(), Vector3(m01, m11, m21).magnitude(),
              Vector3(m02, m12, m22).magnitude());
    if (determinant() < 0.0f) s.x = -s.x;
    return s;
}

// Uses only the Z and Y columns. LookRotation normalises them, so positive scale drops out, and it
// rebuilds X itself, so the result is a proper rotation even for a mirrored matrix. A zero Z
// column gives identity and a log message.
Quaternion Matrix4x4::rotation() const {
    Vector3 forward(m02, m12, m22);
    Vector3 up(m01, m11, m21);
    return Quaternion::LookRotation(forward, up);
}

bool Matrix4x4::ValidTRS() const {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite((*this)[i])) return false;
    // The bottom row must match exactly, which rules out projections. The determinant bound
    // rejects flattened or extremely small transforms: a uniform scale of 1e-5 has determinant
    // 1e-15 and fails.
    return m30 == 0.0f && m31 == 0.0f && m32 == 0.0f && m33 == 1.0f && std::fabs(determinant()) > 1e-12f;
}

// Full projective transform. For an affine matrix w is 1 and the division changes nothing, so
// MultiplyPoint3x4 gives the same result for less work. With a projection, a point whose w is 0
// comes out as infinities or NaNs.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector3 r(m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
              m20 * p.x + m21 * p.y + m22 * p.z + m23);
    float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    w = 1.0f / w;
    return r * w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

// Leaves out the fourth column, so directions and offsets are rotated and scaled but not moved.
// The result is not normalised.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

// Expects a unit quaternion, since the diagonal terms rely on the squares summing to 1. For 90
// degrees about Y, (0, 0.7071, 0, 0.7071), yy and wy are both 1, so m00 and m22 become 0, m02 is 1
// and m20 is -1: +Z turns to +X.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
    float xx = q.x * x, yy = q.y * y, zz = q.z * z;
    float xy = q.x * y, xz = q.x * z, yz = q.y * z;
    float wx = q.w * x, wy = q.w * y, wz = q.w * z;
    Matrix4x4 m;
    m.m00 = 1.0f - (yy + zz); m.m10 = xy + wz; m.m20 = xz - wy; m.m30 = 0.0f;
    m.m01 = xy - wz; m.m11 = 1.0f - (xx + zz); m.m21 = yz + wx; m.m31 = 0.0f;
    m.m02 = xz + wy; m.m12 = yz - wx; m.m22 = 1.0f - (xx + yy); m.m32 = 0.0f;
    m.m03 = 0.0f; m.m13 = 0.0f; m.m23 = 0.0f; m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 m = identity();
    m.m03 = v.x; m.m13 = v.y; m.m23 = v.z;
    return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 m;
    m.m00 = v.x; m.m11 = v.y; m.m22 = v.z; m.m33 = 1.0f;
    return m;
}

// Equals Translate(pos) * Rotate(q) * Scale(s) without the two matrix products: scaling first
// means multiplying each rotation column by one factor. The bottom row stays 0, 0, 0, 1 from
// Rotate.
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
    Matrix4x4 m = Rotate(q);
    m.m00 *= s.x; m.m10 *= s.x; m.m20 *= s.x;
    m.m01 *= s.y; m.m11 *= s.y; m.m21 *= s.y;
    m.m02 *= s.z; m.m12 *= s.z; m.m22 *= s.z;
    m.m03 = pos.x; m.m13 = pos.y; m.m23 = pos.z;
    return m;
}

// Maps each range linearly to -1..1, so no pair of bounds may be equal. With left 0 and right 10,
// m00 is 0.2 and m03 is -1, taking x = 0 to -1 and x = 10 to 1. zNear and zFar are distances along
// -Z, hence the negative m22.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity();
    float dx = right - left, dy = top - bottom, dz = zFar - zNear;
    m.m00 = 2.0f / dx;
    m.m11 = 2.0f / dy;
    m.m22 = -2.0f / dz;
    m.m03 = -(right + left) / dx;
    m.m13 = -(top + bottom) / dy;
    m.m23 = -(zFar + zNear) / dz;
    return m;
}

// fov is the full vertical angle in degrees and aspect is width over height. With zNear 1 and zFar
// 3, m22 is -2 and m23 is -3: a point at z = -1 gets clip z -1 and w 1, one at z = -3 gets 3 and
// 3, so depth runs from -1 to 1 after the divide.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    float deltaZ = zNear - zFar;
    Matrix4x4 m;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    m.m22 = (zFar + zNear) / deltaZ;
    m.m23 = 2.0f * zNear * zFar / deltaZ;
    // Makes clip w equal to -z, the distance in front of the camera, which is what shrinks far
    // objects.
    m.m32 = -1.0f;
    m.m33 = 0.0f;
    return m;
}

// The side bounds are measured on the near plane. m02 and m12 shift an off-centre window and are
// zero for a symmetric one, which then matches Perspective.
Matrix4x4 Matrix4x4::Frustum(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m;
    m.m00 = 2.0f * zNear / (right - left);
    m.m11 = 2.0f * zNear / (top - bottom);
    m.m02 = (right + left) / (right - left);
    m.m12 = (top + bottom) / (top - bottom);
    m.m22 = -(zFar + zNear) / (zFar - zNear);
    m.m23 = -2.0f * zFar * zNear / (zFar - zNear);
    m.m32 = -1.0f;
    return m;
}

// This is not a view matrix: that needs the inverse, plus a flipped z for the projections above.
// If from equals to, LookRotation gives identity and only the translation remains.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

std::string Matrix4x4::ToString() const {
    std::string out;
    char buf[128];
    for (int row = 0; row < 4; ++row) {
        std::snprintf(buf, sizeof buf, "%.5f\t%.5f\t%.5f\t%.5f\n", static_cast<double>((*this)(row, 0)),
                      static_cast<double>((*this)(row, 1)), static_cast<double>((*this)(row, 2)),
                      static_cast<double>((*this)(row, 3)));
        out += buf;
    }
    return out;
}

}  // namespace Engine
