/*
 * Collects the scene's tagged walls and picks enemies for bullets from plain views of them. A
 * caller fills a TargetWalls through OfScene and passes it with the views to SearchNearAliveEnemy
 * or LockonTarget; both use IsWithinTargetRange, LockonTarget only when its target settings are
 * switched on. The lock-on turns the chosen priority into one float key per enemy and sorts the
 * keys packed together with the enemy indices. Results are indices into the view list, so they
 * hold only while that list keeps its order.
 */
#include "battle/enemy/EnemyTargetChoice.h"

#include <algorithm>
#include <cstring>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

void TargetWalls::OfScene(TargetWalls& walls) {
    walls.laserWall.reset();
    walls.bumperWall.reset();
    walls.sideWalls.clear();
    if (Engine::SceneObject* laser = Engine::SceneObject::FindWithTag("LaserWall")) walls.laserWall = laser->transform()->position();
    if (Engine::SceneObject* bumper = Engine::SceneObject::FindWithTag("BumperWall")) walls.bumperWall = bumper->transform()->position();
    // Walked in place, as a list of the tagged objects would be made at every lock-on.
    Engine::SceneObject::ForEachLoadedComponent(
        [&walls](Engine::Component* c) {
            Engine::SceneObject* wall = c->sceneObject();
            // The walk visits components, so an object comes up once for each it has; matching
            // only its transform records a wall once.
            if (c == wall->transform() && wall->CompareTag("Wall")) {
                // The side walls stand off the centre line.
                const Engine::Vector3 p = wall->transform()->position();
                if (p.x != 0.0f) walls.sideWalls.push_back(p);
            }
            return true;
        },
        false);
}

TargetWalls TargetWalls::OfScene() {
    TargetWalls walls;
    OfScene(walls);
    return walls;
}

// A wall that is not set sets no limit, so with no walls every position passes. The tests are
// strict: a position exactly on a wall is within.
bool IsWithinTargetRange(const Engine::Vector3& position, const TargetWalls& walls) {
    if (walls.laserWall && position.z - walls.laserWall->z < 0.0f) return false;
    if (walls.bumperWall && walls.bumperWall->z - position.z < 0.0f) return false;
    for (const Engine::Vector3& side : walls.sideWalls) {
        // The sign of a wall's x tells its side: a wall at -5 refuses positions below -5, a wall
        // at 5 refuses those above 5.
        const float d = position.x - side.x;
        if (side.x < 0.0f ? d < 0.0f : -d < 0.0f) return false;
    }
    return true;
}

std::optional<size_t> SearchNearAliveEnemy(const std::vector<TargetView>& enemies, const Engine::Vector3& position,
                                           const TargetWalls& walls) {
    std::optional<size_t> nearest;
    // Distances are compared squared, so this is 100 times 100; an enemy at exactly 100 is not
    // taken.
    float best = 10000.0f;
    for (size_t i = 0; i < enemies.size(); ++i) {
        const TargetView& e = enemies[i];
        if (e.isDead || e.isHideLifeGauge || !IsWithinTargetRange(e.position, walls)) continue;
        const float d = (e.position - position).sqrMagnitude();
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

namespace {

// The sort key of an enemy under a priority, ordered ascending (descending orders negate it).
float KeyOf(const TargetView& e, const LockonSettings& s) {
    switch (s.priority) {
        case TargetPriority::None: return 0.0f;
        case TargetPriority::LevelHigher: return -static_cast<float>(e.targetLevel);
        case TargetPriority::LevelLower: return static_cast<float>(e.targetLevel);
        case TargetPriority::PositionFar: return -(e.position - s.bulletPosition).sqrMagnitude();
        case TargetPriority::PositionNear: return (e.position - s.bulletPosition).sqrMagnitude();
        // An enemy with maxlife below 1 is kept from the division and ranks with the emptied ones
        // here, with the full ones under RestHPLower, so it comes after wounded enemies in both
        // orders. Otherwise 30 of 120 gives -0.25 here and 0.25 there.
        case TargetPriority::RestHPHigher: return e.maxlife < 1 ? -0.0f : -(static_cast<float>(e.life) / static_cast<float>(e.maxlife));
        case TargetPriority::RestHPLower: return e.maxlife < 1 ? 1.0f : static_cast<float>(e.life) / static_cast<float>(e.maxlife);
    }
    return 0.0f;
}

bool LevelWithin(uint32_t level, const LockonSettings& s) { return s.TargetLevelLow <= level && level <= s.TargetLevelHigh; }

// A float's bits turned so that unsigned order is the float's order (-0 and 0 alike).
uint32_t SortableBits(float value) {
    // -0 equals 0 but has other bits; left alone, the two would sort apart instead of tying.
    if (value == 0.0f) value = 0.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Negative floats have larger bits the lower they are, so theirs are all flipped; the rest
    // only gain the top bit, which lifts them above every negative. -2 becomes 0x3FFFFFFF, -1
    // becomes 0x407FFFFF and 1 becomes 0xBF800000.
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

}  // namespace

void LockonTarget(const std::vector<TargetView>& enemies, const LockonSettings& s, int32_t targetMax, bool isNewbornTarget,
                  const TargetWalls& walls, LockonScratch& scratch, std::vector<size_t>& taken) {
    taken.clear();
    // With the level settings off, list order decides, and priority, walls, targetMax and
    // isNewbornTarget play no part.
    if (!s.EnebleTargetLevel) {
        for (size_t i = 0; i < enemies.size(); ++i) {
            const TargetView& e = enemies[i];
            if (!e.isDead && !e.isHideLifeGauge && e.isHit) taken.push_back(i);
        }
        return;
    }
    auto levelPasses = [&](uint32_t level, bool reversed) {
        switch (s.range) {
            case TargetRange::None: return true;
            // The comparison with `reversed` flips the answer, so the second pass takes just those
            // the first refused: for levels 3 to 5, level 4 passes first and level 7 second.
            case TargetRange::LevelWithinRange: return LevelWithin(level, s) != reversed;
            case TargetRange::LevelOutOfRange: return !LevelWithin(level, s) != reversed;
        }
        return true;
    };
    // Sorted on (key, registration index): the order a stable sort gives, without its buffer.
    const size_t n = enemies.size();
    scratch.order.resize(n);
    scratch.eligible.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const TargetView& e = enemies[i];
        scratch.order[i] = (static_cast<uint64_t>(SortableBits(KeyOf(e, s))) << 32) | static_cast<uint32_t>(i);
        // Indexed by registration, not by sorted place, so the flags stay right after the sort.
        scratch.eligible[i] = !e.isDead && !e.isHideLifeGauge && (isNewbornTarget ? e.isAppearState : e.isHit) &&
                              IsWithinTargetRange(e.position, walls);
    }
    // Without a priority all keys are equal and the words already stand in index order.
    if (s.priority != TargetPriority::None) std::sort(scratch.order.begin(), scratch.order.end());
    for (const uint64_t k : scratch.order) {
        // The cast drops the key in the high half and leaves the index.
        const uint32_t i = static_cast<uint32_t>(k);
        if (scratch.eligible[i] && levelPasses(enemies[i].targetLevel, false)) taken.push_back(i);
    }
    // Too few matches are topped up with the enemies the level range refused, placed behind the
    // matches. targetMax only decides whether this happens; the list is not cut to it. With no
    // range the first pass took every eligible enemy, and a second would add them all again.
    if (static_cast<int32_t>(taken.size()) < targetMax && s.range != TargetRange::None) {
        for (const uint64_t k : scratch.order) {
            const uint32_t i = static_cast<uint32_t>(k);
            if (scratch.eligible[i] && levelPasses(enemies[i].targetLevel, true)) taken.push_back(i);
        }
    }
}

}  // namespace Ovani::Battle
