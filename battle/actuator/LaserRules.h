#pragma once
// The geometry the lasers share: where a beam stops, how a fully grown beam would bounce off what
// it struck, how a beam of a given length and thickness is shaped, and the headings and powers of
// the beams each laser parent fires. Pure functions, so every client that runs them on the same
// field gets the same beams.
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"

namespace Ovani::LaserRules {

// How far a beam looks for what stops it.
inline constexpr float kMaxReach = 100.0f;

// What a beam struck: the first enemy of the probe when there is one (the probe is not stopped by
// walls, so an enemy beyond the nearest wall still counts), else the first wall, else nothing:
// then the point is the world origin and the normal zero.
struct Strike {
    Engine::Vector3 point;
    Engine::Vector3 normal;
};
Strike ChooseStrike(const std::vector<Engine::RaycastHit>& enemyHits, const std::vector<Engine::RaycastHit>& wallHits);

// The yaw, in degrees (−180..180), of `forward` reflected about `normal`: the heading a beam
// chained from the struck point takes. A zero normal keeps the heading.
float ReflectedYaw(const Engine::Vector3& forward, const Engine::Vector3& normal);

// A beam of `length` and `thickness`: its box collider (centre keeps x and y of `centre`, z at
// half the length; size thickness × thickness × length), the body visual's scale along it and the
// landing visual at its far end.
struct Shape {
    Engine::Vector3 colliderCenter;
    Engine::Vector3 colliderSize;
    Engine::Vector3 bodyScale;
    Engine::Vector3 landingPosition;
    Engine::Vector3 landingScale;
};
Shape ShapeOf(const Engine::Vector3& centre, float length, float thickness);

// The yaw of beam `index` of a fan: the parent's yaw plus `offsetAngle` per beam.
float FanYaw(float parentYaw, float offsetAngle, int32_t index);

// The heading (degrees, 0..360) from `from` to `to` in the field's plane: atan2 (x, z) of the
// normalised direction.
float LockOnHeading(const Engine::Vector3& from, const Engine::Vector3& to);
// The same without folding into 0..360 (−180..180), the trident's aim.
float AimHeading(const Engine::Vector3& from, const Engine::Vector3& to);

// Beam `index` of a trident around `aim`: aim, aim − P, aim + P, aim − 2P, aim + 2P ... with
// P = `spread` degrees; every beam but the centre one folded into 0..360.
float TridentHeading(float aim, int32_t index, float spread);

// The powers of a trident's beams: the centre beam carries `power`; each further beam the one
// before it × `rate` / 1000, truncated toward zero each step (saturated to int32).
int32_t TridentNextPower(int32_t power, int32_t rate);

}  // namespace Ovani::LaserRules
