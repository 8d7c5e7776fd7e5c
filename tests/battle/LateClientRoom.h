#pragma once
// A room whose second client runs late, as on a loaded machine, so that the two count different
// frames of ball play: `LoadSecondClient` (a `beforePlay` of PlayGalleryRoom) has it sit one frame
// in five out, and `WobbleRelay` (called from a `perFrame`) keeps the relay's delay changing, 0 to
// 150 ms and back. `ExpectThePromptRoomsBarriers` plays a gallery quest at late paces against a
// prompt room.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"

namespace battle_test {

inline void LoadSecondClient(BattleRoom& room) {
    room.held = [](size_t client, long long frame) { return client == 1 && frame % 5 == 0; };
    room.rooms().SetRelayDelayMs(60);
}

inline void WobbleRelay(BattleRoom& room, long long frame) {
    room.rooms().SetRelayDelayMs((frame / 40) % 2 == 0 ? (frame % 40) * 4 : 150 - (frame % 40) * 3);
}

inline std::function<void(BattleRoom&)> FixedDelay(int64_t ms) {
    return [ms](BattleRoom& room) { room.rooms().SetRelayDelayMs(ms); };
}

// A way of running late: what changes each frame, and the load set once the battles have loaded.
struct LatePace {
    const char* name;
    std::function<void(BattleRoom&, long long)> perFrame;
    std::function<void(BattleRoom&)> beforePlay;
};

// The turn player's plays follow from the room's events in their order, not from when they reach
// the other client: a room of two at each of `paces` must pass the prompt room's barriers with its
// digests (the first client's, the same in either room as each room's clients agree).
inline void ExpectThePromptRoomsBarriers(uint32_t questId, const std::vector<uint32_t>& waveIds, const std::vector<LatePace>& paces,
                                         long long maxFrames = 30000) {
    const GalleryRun prompt = PlayGalleryRoom(2, questId, waveIds, maxFrames, GalleryScript());
    ASSERT_NO_FATAL_FAILURE(ExpectAllWonAlike(prompt));
    for (const LatePace& pace : paces) {
        SCOPED_TRACE(pace.name);
        const GalleryRun run = PlayGalleryRoom(2, questId, waveIds, maxFrames, GalleryScript(), pace.perFrame, pace.beforePlay);
        ASSERT_NO_FATAL_FAILURE(ExpectAllWonAlike(run));
        GalleryRun both;
        both.digests = {prompt.digests[0], run.digests[0]};
        EXPECT_EQ(FirstParting(both), "") << "uA: the prompt room, uB: this pace's";
        EXPECT_EQ(run.digests[0].size(), prompt.digests[0].size());
    }
}

// A watcher that hears the ball's events only with its end: from the frame in which `starts`
// first answers true for the turn player's world during its ball play, the other client sits out
// every frame until the turn player waits at the barrier after the ball (or, where the ball's end
// needs the watcher's word, until a while has passed). What the turn player's ball did then
// reaches the watcher in one burst with the ball's end. Use `BeforePlay` as PlayGalleryRoom's
// `beforePlay` and `PerFrame` in its `perFrame`; `heardWithTheBallsEnd` counts the holds that
// lasted to the barrier.
class WatcherHeldThroughTheBall {
public:
    explicit WatcherHeldThroughTheBall(std::function<bool(BattleSetup& turnPlayer)> starts) : starts_(std::move(starts)) {}

    void BeforePlay(BattleRoom& room) {
        room.held = [this](size_t client, long long) { return static_cast<int>(client) == held_; };
        room.rooms().SetRelayDelayMs(20);
    }

    void PerFrame(BattleRoom& room, long long frame) {
        if (held_ >= 0) {
            if (room.battle(static_cast<size_t>(1 - held_)).director->CurrentState() == Ovani::GameStateID::WaitItemNextPosition) {
                ++heardWithTheBallsEnd;
                held_ = -1;
            } else if (frame - heldFrom_ > kMostFrames) {
                held_ = -1;
            }
            return;
        }
        for (size_t i = 0; i < 2; ++i) {
            BattleSetup& s = room.battle(i);
            if (!s.director->IsMyTurn() || s.director->CurrentState() != Ovani::GameStateID::Play || !starts_(s)) continue;
            held_ = static_cast<int>(1 - i);
            heldFrom_ = frame;
            return;
        }
    }

    int heardWithTheBallsEnd = 0;

private:
    static constexpr long long kMostFrames = 300;
    std::function<bool(BattleSetup&)> starts_;
    int held_ = -1;
    long long heldFrom_ = 0;
};

}  // namespace battle_test
