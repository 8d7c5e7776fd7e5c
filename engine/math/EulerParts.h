#pragma once
// Parts of Quaternion::Euler and Quaternion::eulerAngles for a caller that holds some of its
// angles fixed, asks again with the same ones, or throws a read-back angle away. Each gives the
// bits the whole call gives for what it keeps; it only skips the sines, cosines and arc
// functions whose inputs have not changed or whose result is not used.
#include <cstdint>

#include "engine/math/Quaternion.h"

namespace Engine {

// The rotation about one axis by half of an angle in degrees, as Euler takes it: the sine and
// cosine of degrees * Deg2Rad * 0.5.
struct EulerHalf {
    float s = 0.0f;
    float c = 1.0f;
    static EulerHalf Of(float degrees);
};

// Euler(x, y, z) for a fixed y and z: only x's half is worked out per call.
class EulerFixedYZ {
public:
    EulerFixedYZ(float y, float z);
    Quaternion operator()(float x) const;

private:
    EulerHalf y_, z_;
};

// Euler(x, y, z) keeping the halves of the last x and the last y (each by its bits): where one
// comes again its sine and cosine are not worked out again.
class EulerKeptXY {
public:
    Quaternion operator()(float x, float y, float z);

private:
    struct Kept {
        bool held = false;
        uint32_t bits = 0;
        EulerHalf half;
        void Take(float degrees);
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
