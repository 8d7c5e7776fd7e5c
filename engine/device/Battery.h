#pragma once
// The device's battery as the game may read it: the level (0..1, negative when the device cannot
// tell) and the charging status. One copy per world. A headless machine has no battery, so it
// reads "unknown" until a test or the client sets what it should show.
namespace Engine {

enum class BatteryStatus { Unknown = 0, Charging = 1, Discharging = 2, NotCharging = 3, Full = 4 };

struct BatteryState {
    float level = -1.0f;
    BatteryStatus status = BatteryStatus::Unknown;
};

struct Battery {
    static BatteryState& state();
    static float level() { return state().level; }
    static BatteryStatus status() { return state().status; }
};

}  // namespace Engine
