/*
 * Pure functions that turn card and effect numbers into bullet strength, directions, positions and
 * a follow mode. They keep no state and depend on their arguments alone, so every client that
 * passes the same numbers gets the same layout.
 */
#include "battle/actuator/PlayerSkillBulletRules.h"

#include <algorithm>
#include <limits>

namespace Ovani::PlayerSkillBulletRules {

int32_t CardAttackPower(int32_t cardAttack, uint32_t power) {
    // |attack| < 2^31 and power < 2^32: the product fits in 63 bits.
    const int64_t scaled = static_cast<int64_t>(cardAttack) * static_cast<int64_t>(power) / 1000;
    // The clamp has to come before the narrowing: attack 2,000,000,000 at power 2000 scales to
    // 4,000,000,000 and is held at 2,147,483,647.
    return static_cast<int32_t>(std::clamp<int64_t>(scaled, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::vector<float> PenetratorYaws(int32_t count) {
    const int32_t n = count >= 1 ? count : 16;
    // Integer division: 7 bullets get a step of 51, so the last flies at 306 and 54 degrees remain
    // before the first.
    const int32_t step = 360 / n;
    std::vector<float> yaws;
    yaws.reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) yaws.push_back(static_cast<float>(k * step));
    return yaws;
}

std::vector<float> SpreadYaws(int32_t count) {
    if (count < 0) return {};
    const int32_t n = count == 0 ? 16 : count;
    const float step = 360.0f / static_cast<float>(n);
    const float first = 180.0f / static_cast<float>(n);
    std::vector<float> yaws;
    yaws.reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) yaws.push_back(first + static_cast<float>(k) * step);
    return yaws;
}

Engine::RecycledFrames::Vector<Engine::Vector3> TwinPositions(const Engine::Vector3& position, int32_t param1, int32_t param2) {
    const int32_t n = param1 / 2;
    if (n < 1) return {};
    const float h = static_cast<float>(param2) * 0.5f * 0.001f;
    Engine::RecycledFrames::Vector<Engine::Vector3> positions;
    positions.reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        const bool centred = n % 2 != 0 && k == 0;
        // The offset grows with k + 1 even past a centred laser: param1 6 and param2 2000 give h =
        // 1 and lasers at z, z - 2 and z + 3.
        const float offset = centred ? 0.0f : h * static_cast<float>(k + 1);
        const float sign = k % 2 == 0 ? 1.0f : -1.0f;
        positions.emplace_back(position.x, position.y, position.z + sign * offset);
    }
    return positions;
}

SatelliteMode SatelliteModeOf(int32_t param1) {
    // Division drops the lower digits, so 1000 to 1999 all mean OwnGuid, while 999 and negative
    // values fall to None.
    switch (param1 / 1000) {
        case 1: return SatelliteMode::OwnGuid;
        case 2: return SatelliteMode::CurrentBall;
        case 3: return SatelliteMode::EveryBall;
        default: return SatelliteMode::None;
    }
}

}  // namespace Ovani::PlayerSkillBulletRules
