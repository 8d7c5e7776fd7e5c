#pragma once
// Timed piecewise cubic Hermite curve in 3D. Tangents are per segment (derivatives are taken
// with respect to the local parameter, not time). Set-ups return false for bad input and leave
// the curve as it was; a built curve is rebuilt only after Clean().
#include <cstdint>
#include <span>

#include "engine/core/RecycledFrames.h"
#include "engine/math/Maths.h"
#include "framework/curves/TimedCubicSegments.h"

namespace Ovani {

class HermiteCurve {
public:
    using Vector3 = Engine::Vector3;

    bool Initialize(std::span<const Vector3> positions, std::span<const Vector3> inTangents,
                    std::span<const Vector3> outTangents, std::span<const float> times);
    bool InitializeClamped(std::span<const Vector3> positions, std::span<const float> times, Vector3 inTangent,
                           Vector3 outTangent);
    bool InitializeNatural(std::span<const Vector3> positions, std::span<const float> times);
    bool InitializeCyclic(std::span<const Vector3> positions, std::span<const float> times);
    bool InitializeAcyclic(std::span<const Vector3> positions, std::span<const float> times);
    bool InitializeTCB(std::span<const Vector3> positions, std::span<const float> times, float tension,
                       float continuity, float bias);

    void Clean();
    bool ResetTimes(std::span<const float> times);
    bool IsCreated() const { return !Positions.empty(); }

    Vector3 Evaluate(float t) const;
    Vector3 Velocity(float t) const;
    Vector3 Acceleration(float t) const;
    Vector3 Tangent(float t) const;
    Vector3 Normal(float t) const;
    float ArcLength(float t1, float t2) const;
    // The time at which distance s from t1 is reached; 3.4028235e38 when the search fails.
    float FindParameterByDistance(float t1, float s) const;
    bool RefreshCurveSegmentArcLengths();
    // Builds in result the same path run backwards (times kept in order).
    bool Inverse(HermiteCurve& result) const;

    // Kept blocks: a battle's skills build a curve for each flight, and each flight's tables take
    // the blocks the last one gave back instead of new ones.
    template <class T>
    using Table = Engine::RecycledFrames::Vector<T>;
    Table<Vector3> Positions;
    Table<Vector3> InTangents;
    Table<Vector3> OutTangents;
    Table<float> Times;
    Table<float> Lengths;
    float TotalLength = 0.0f;
    uint32_t Count = 0;

protected:
    float SegmentArcLength(int i, float u1, float u2) const;

private:
    enum class System { Clamped, Natural, Cyclic, Acyclic };
    bool InitializeSolved(System kind, std::span<const Vector3> positions, std::span<const float> times,
                          Vector3 inTangent, Vector3 outTangent);
    void Adopt(std::span<const Vector3> positions, std::span<const float> times, std::span<const Vector3> in,
               std::span<const Vector3> out);
    CubicPolynomial SegmentCubic(int i) const;
    std::span<const float> KeyTimes() const { return {Times.data(), Count}; }
    Vector3 SegmentPoint(int i, float u) const;
    Vector3 SegmentVelocity(int i, float u) const;
    Vector3 SegmentAcceleration(int i, float u) const;
    float LocalParameter(int i, float t) const;
    int Segments() const { return static_cast<int>(Count) - 1; }
};

}  // namespace Ovani
