#pragma once
// The main job's solo battle: once the session has reached the out-game, one client plays the
// fixture quest (three waves, the last with its boss) alone, on the same stand-in battle world
// as the room run's clients, with the scripted driver. It reports each change of the battle's
// state with its frame and, at each wave's end, the damage dealt in the wave and the deck HP.
// The battle is not entered through the out-game's transition into the battle scenes.
#include <cstdint>
#include <functional>
#include <string>

#include "BattleDriver.h"

namespace OvaniClient {

struct SoloRunOptions {
    long long maxFrames = 30 * 60 * 10;  // frames of 1/30 s from the loaded battle on
    // The cache folder its suspend files go under; empty: the battle world's own device folder,
    // which goes with it.
    std::string suspendCacheFolder;
};

struct SoloWaveEnd {
    int wave = 0;            // 1-based
    long long frame = 0;
    uint32_t damage = 0;     // the hits' damage dealt to the wave's enemies
    int32_t deckHp = 0, deckHpMax = 0;  // as the wave ends, before any recovery
};

struct SoloRunResult {
    bool started = false;   // the battle loaded
    bool finished = false;  // it reached its end (won or lost) within the frames
    bool won = false;
    long long frames = 0;
    std::string state;      // the battle's state at the end
    int32_t score = 0;
    int32_t deckHp = 0, deckHpMax = 0;
    int waves = 0;          // waves ended
    int finishRequests = 0;
    std::string reason;     // why it did not start or finish ("" when it finished)
};

struct SoloRunEvents {
    std::function<void(const BattleStateChange&)> onState;
    std::function<void(const SoloWaveEnd&)> onWave;
};

SoloRunResult RunSolo(const SoloRunOptions& options, const SoloRunEvents& events);

}  // namespace OvaniClient
