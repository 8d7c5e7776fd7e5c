/*
 * Works out beam geometry, headings and powers from its arguments alone, keeping no state. Angles
 * are yaws in degrees, with 0 along +z and positive toward +x.
 */
#include "battle/actuator/LaserRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ovani::LaserRules {

using Engine::Vector3;

namespace {
constexpr float kDegrees = 57.29578f;
}

Strike ChooseStrike(const std::vector<Engine::RaycastHit>& enemyHits, const std::vector<Engine::RaycastHit>& wallHits) {
    if (!enemyHits.empty()) return {enemyHits.front().point, enemyHits.front().normal};
    // The front hit is taken without sorting, so both lists must arrive with the nearest hit
    // first.
    if (!wallHits.empty()) return {wallHits.front().point, wallHits.front().normal};
    return {Vector3(), Vector3()};
}

float ReflectedYaw(const Vector3& forward, const Vector3& normal) {
    const Vector3 reflected = Vector3::Reflect(forward, normal);
    // Rounding can push the dot product slightly past 1, where acos gives NaN; the clamp prevents
    // that. acos yields only 0 to 180, so the x side supplies the sign: a reflection along −x
    // becomes −90.
    float angle = std::acos(std::clamp(Vector3::Dot(reflected, Vector3(0, 0, 1)), -1.0f, 1.0f)) * kDegrees;
    if (Vector3::Dot(reflected, Vector3(1, 0, 0)) < 0.0f) angle = -angle;
    return angle;
}

Shape ShapeOf(const Vector3& centre, float length, float thickness) {
    Shape s;
    // The beam starts at z 0: a length of 10 puts the centre at 5 and the box covers 0 to 10.
    s.colliderCenter = Vector3(centre.x, centre.y, length / 2.0f);
    s.colliderSize = Vector3(thickness, thickness, length);
    s.bodyScale = Vector3(thickness, thickness, length);
    s.landingPosition = Vector3(0, 0, length);
    s.landingScale = Vector3(thickness, thickness, thickness);
    return s;
}

float FanYaw(float parentYaw, float offsetAngle, int32_t index) {
    return parentYaw + offsetAngle * static_cast<float>(index);
}

float AimHeading(const Vector3& from, const Vector3& to) {
    const Vector3 d = (to - from).normalized();
    return std::atan2(d.x, d.z) * kDegrees;
}

float LockOnHeading(const Vector3& from, const Vector3& to) {
    float angle = AimHeading(from, to);
    // One turn is enough because atan2 stays within −180 to 180: −90 becomes 270.
    if (angle < 0.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return angle;
}

float TridentHeading(float aim, int32_t index, float spread) {
    if (index <= 0) return aim;
    const bool odd = index % 2 == 1;
    // Odd indices go to the minus side, even ones to the plus side. With aim 10, spread 15 and
    // index 3, k is 2 and the heading is −20, folded to 340.
    const int32_t k = odd ? (index + 1) / 2 : index / 2;
    float heading = odd ? aim - static_cast<float>(k) * spread : aim + static_cast<float>(k) * spread;
    if (heading < 0.0f) heading += 360.0f;
    if (heading > 360.0f) heading -= 360.0f;
    return heading;
}

int32_t TridentNextPower(int32_t power, int32_t rate) {
    const float next = static_cast<float>(power) * (static_cast<float>(rate) * 0.001f);
    // A master rate large enough to leave int32 saturates instead of wrapping.
    constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
    if (std::isnan(next)) return 0;
    // Truncation adds up along the chain: power 5 at rate 500 gives 2, then 1.
    return static_cast<int32_t>(std::clamp(next, -kMax, kMax));
}

}  // namespace Ovani::LaserRules
