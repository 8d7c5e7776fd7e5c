#pragma once
// Stateless maths of the battle plane (XZ, y up) and small integer helpers.
#include <cstdint>

#include "engine/math/Vector.h"

namespace Engine {
class Camera;
}

namespace Framework::Utility {

class MathUtils {
public:
    // Folds angles above 180 down by one turn; nothing below is folded.
    static float ClampDeg(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

    // The point on the plane y = yHeight under the screen point; zero when the ray runs along
    // the plane or the plane is behind (or at) the camera.
    static Engine::Vector3 GetWorldPositionOnPlaneXZ(const Engine::Camera& cam, const Engine::Vector3& screenPosition,
                                                     float yHeight);
    static Engine::Vector3 GetWorldPositionOnPlaneXZWithResolution(const Engine::Camera& cam,
                                                                   const Engine::Vector3& screenPosition, float yHeight,
                                                                   const Engine::Vector2& resolution,
                                                                   const Engine::Vector2& screenSize);

    // Segments A-B and C-D on the XZ plane, end points included; the crossing point takes y
    // along A-B. False (result zero) for parallel or collinear segments.
    static bool IntersectLines(Engine::Vector3& result, const Engine::Vector3& posA, const Engine::Vector3& posB,
                               const Engine::Vector3& posC, const Engine::Vector3& posD);

    static bool IsPow2(int v) { return v >= 1 && (v & (v - 1)) == 0; }
    // 1 below 1; defined up to 2^30.
    static int CeilToPow2(int v);
    // v modulo a power-of-two max, also for negative v.
    static int RepeatPow2(int v, int max) { return v & (max - 1); }
    // For negative v: max - (-v mod max), so Repeat(-4, 4) is 4. max must be at least 1.
    static int Repeat(int v, int max);
    static float Shake(int frequency, float amplitude, float decay, float normalizedTime);

    static int8_t SafeDivide(int8_t left, int8_t right, int8_t errorValue);
    static uint8_t SafeDivide(uint8_t left, uint8_t right, uint8_t errorValue);
    static int16_t SafeDivide(int16_t left, int16_t right, int16_t errorValue);
    static uint16_t SafeDivide(uint16_t left, uint16_t right, uint16_t errorValue);
    static int32_t SafeDivide(int32_t left, int32_t right, int32_t errorValue);
    static uint32_t SafeDivide(uint32_t left, uint32_t right, uint32_t errorValue);
    static int64_t SafeDivide(int64_t left, int64_t right, int64_t errorValue);
    static uint64_t SafeDivide(uint64_t left, uint64_t right, uint64_t errorValue);
    static float SafeDivide(float left, float right, float errorValue);
    static double SafeDivide(double left, double right, double errorValue);
};

}  // namespace Framework::Utility
