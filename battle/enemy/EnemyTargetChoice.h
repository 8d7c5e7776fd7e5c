#pragma once
// How bullets pick enemies: whether an enemy stands inside the field's walls, the nearest living
// enemy to a point, and the lock-on order of a bullet's target settings. The choices read only
// what each enemy shows them (a TargetView), in registration order, so every client that runs
// them on the same field picks the same enemies.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"

namespace Ovani::Battle {

// The walls of the field that exist: the laser wall (enemies stand at or beyond it in z), the
// bumper wall (at or before it) and the side walls (inside of each).
struct TargetWalls {
    std::optional<Engine::Vector3> laserWall;
    std::optional<Engine::Vector3> bumperWall;
    std::vector<Engine::Vector3> sideWalls;
    // The walls of the current scene, found by their tags.
    static TargetWalls OfScene();
    // The same into `out`, over the room its side walls' list has.
    static void OfScene(TargetWalls& out);
};

bool IsWithinTargetRange(const Engine::Vector3& position, const TargetWalls& walls);

// What the choices read of an enemy.
struct TargetView {
    Engine::Vector3 position;
    bool isDead = false;
    bool isHideLifeGauge = false;
    bool isHit = false;
    bool isAppearState = false;
    uint32_t targetLevel = 0;
    int32_t life = 0;
    int32_t maxlife = 0;
};

// A bullet's target settings.
enum class TargetPriority : int32_t { None = 0, LevelHigher = 1, LevelLower = 2, PositionFar = 3, PositionNear = 4, RestHPHigher = 5, RestHPLower = 6 };
enum class TargetRange : int32_t { None = 0, LevelWithinRange = 1, LevelOutOfRange = 2 };
struct LockonSettings {
    bool EnebleTargetLevel = false;
    TargetPriority priority = TargetPriority::None;
    TargetRange range = TargetRange::None;
    uint32_t TargetLevelLow = 0, TargetLevelHigh = 0;
    Engine::Vector3 bulletPosition;
};

// The nearest enemy within range, alive and showing its life gauge, closer than 100; a later
// one replaces the nearest only when strictly nearer. Returns its index in `enemies`, or none.
std::optional<size_t> SearchNearAliveEnemy(const std::vector<TargetView>& enemies, const Engine::Vector3& position,
                                           const TargetWalls& walls);

// Reusable buffers, so a bullet that locks on every frame allocates nothing once warmed up.
struct LockonScratch {
    // Each enemy's key and registration index in one sortable word (key high, index low).
    std::vector<uint64_t> order;
    // Whether each enemy may be taken at all (range, life, gauge, hittable).
    std::vector<uint8_t> eligible;
};

// The indices of the enemies a bullet locks on, best first (see the settings). The remaining-life
// orders compare life / maxlife as a float, ties keeping registration order.
void LockonTarget(const std::vector<TargetView>& enemies, const LockonSettings& settings, int32_t targetMax,
                  bool isNewbornTarget, const TargetWalls& walls, LockonScratch& scratch, std::vector<size_t>& taken);

}  // namespace Ovani::Battle
