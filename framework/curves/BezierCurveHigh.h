/*
 * Declares a curve that is filled by Initialize, queried by time or distance, and emptied by Clean
 * before it can be filled again. The data members are public but belong together: the lengths are
 * computed from positions and controls during Initialize, and no query refreshes them. Evaluate
 * and its derivatives read positions, controls and times, while the distance queries also draw on
 * the stored lengths.
 */
#pragma once
// Timed piecewise cubic Bezier curve in 3D, with given or derived inner control points and arc
// length by adaptive subdivision of the control polygon.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Maths.h"
#include "framework/curves/TimedCubicSegments.h"

namespace Ovani {

class BezierCurveHigh {
public:
    using Vector3 = Engine::Vector3;

    bool Initialize(std::span<const Vector3> positions, std::span<const Vector3> controls,
                    std::span<const float> times);
    // Controls derived from the neighbouring points.
    bool Initialize(std::span<const Vector3> positions, std::span<const float> times);
    void Clean();
    bool ResetTimes(std::span<const float> times);

    Vector3 Evaluate(float t) const;
    Vector3 Velocity(float t) const;
    Vector3 Acceleration(float t) const;
    float ArcLength(float t1, float t2) const;
    // The time at which distance s from t1 is reached; 3.4028235e38 when the search fails.
    float FindParameterByDistance(float t1, float s) const;

    std::vector<Vector3> Positions;
    // Two per segment: Controls[2i] follows Positions[i], and Controls[2i + 1] precedes
    // Positions[i + 1].
    std::vector<Vector3> Controls;
    std::vector<float> Times;
    // One entry per segment, so one fewer than Positions.
    std::vector<float> Lengths;
    float TotalLength = 0.0f;
    // Number of points, not of segments; 0 marks an empty curve.
    uint32_t Count = 0;

protected:
    float SegmentArcLength(uint32_t i, float u1, float u2) const;
    static float SubdivideLength(const Vector3& P0, const Vector3& P1, const Vector3& P2, const Vector3& P3);
    static uint32_t CountSubdivideVerts(const Vector3& P0, const Vector3& P1, const Vector3& P2, const Vector3& P3);
    static float DistanceSquaredBetweenLineAndPoint(const Vector3& lineOrigin, const Vector3& lineDirection,
                                                    const Vector3& point, float& t_c);

private:
    void Adopt(std::span<const Vector3> positions, std::vector<Vector3> controls, std::span<const float> times);
    // The cast comes before the subtraction, so an empty curve gives -1 rather than a huge
    // unsigned number.
    int Segments() const { return static_cast<int>(Count) - 1; }
    // A view into Times, invalidated when that vector reallocates.
    std::span<const float> KeyTimes() const { return {Times.data(), Count}; }
    float LocalParameter(int i, float t) const { return TimedCubicSegments::LocalParameter(Times, i, t); }
    int SegmentAt(float t) const;
    CubicPolynomial SegmentCubic(int i) const;
    Vector3 SegmentPoint(int i, float u) const;
    Vector3 SegmentVelocity(int i, float u) const;
    Vector3 SegmentAcceleration(int i, float u) const;
    static float SubdivideLengthAt(const Vector3& P0, const Vector3& P1, const Vector3& P2, const Vector3& P3,
                                   int depth);
    static uint32_t CountSubdivideVertsAt(const Vector3& P0, const Vector3& P1, const Vector3& P2,
                                          const Vector3& P3, int depth);
};

}  // namespace Ovani
