/*
 * Battery reads go to the current world's BatteryState, made on first use.
 */
#include "engine/device/Battery.h"

#include "engine/core/World.h"

namespace Engine {

BatteryState& Battery::state() { return World::Current().Get<BatteryState>(); }

}  // namespace Engine
