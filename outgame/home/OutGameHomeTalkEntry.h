#pragma once
// How the home frame reaches the talk scenes: Preload when the home view loads (the day's scenes,
// all rows of a group or a random `loadCount` of a larger one), Tap on a tap of the home view (a
// shuffle bag over the current group's loaded scenes, so each plays once per round). The port
// the window framework stops and destroys the scenes through is here too.
#include <cstdint>
#include <vector>

#include "engine/loop/Task.h"
#include "engine/math/Random.h"
#include "outgame/ports/OutGameUIPorts.h"

namespace Ovani::OutGame {

class OutGameHomeAdventureShuffleBag {
public:
    // The next id of `ids` (the group's loaded scenes): refilled when empty, emptied when the
    // group changes; 0 when there are none.
    uint32_t Next(uint32_t groupId, const std::vector<uint32_t>& ids, Engine::Random& random);

private:
    uint32_t groupId_ = 0;
    std::vector<uint32_t> bag_;
};

// The distinct adventure ids to load for today's home settings.
std::vector<uint32_t> HomeAdventureIdsToLoad(int loadCount, Engine::Random& random);

class OutGameHomeTalkEntry {
public:
    Engine::Task<void> Preload(Engine::SceneObject* showRoot, Engine::SceneObject* root3d, int loadCount);
    bool IsReady() const { return ready_; }
    // Plays the next scene of the current setting's group unless one plays or nothing is loaded
    // (then nothing happens and it gives false).
    bool Tap(bool isNight);

private:
    OutGameHomeAdventureShuffleBag bag_;
    bool ready_ = false;
};

// The talk-scene stop and teardown the window framework calls.
class OutGameHomeAdventurePort final : public IOutGameHomeAdventure {
public:
    void Stop() override;
    void Destory() override;
};

}  // namespace Ovani::OutGame
