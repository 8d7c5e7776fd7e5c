// The sand quest's ice-flame boss and crumbling pillars in a room of two whose second client runs
// late, as on a loaded machine: it sits frames out and the relay holds the turn player's events
// back by a delay that keeps changing, so each client plays the ball on frames of its own (their
// counts of frames of ball play differ). The boss's face cycle and the pillars' crumbles are the
// turn player's steps, which reach both alike: every barrier's digest agrees (the sand boss's wave
// with its pillars first).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/kinds/EnemyIceFlameBossController.h"
#include "engine/loop/FrameClock.h"

namespace {

using Boss = Ovani::Battle::EnemyIceFlameBossController;

constexpr uint32_t kSandQuest = 9010;
// The sand boss's wave with its pillars, and the ice-flame boss's.
constexpr uint32_t kPillarWave = 104001, kIceFlameWave = 104003;

struct LoadedRoom {
    battle_test::GalleryRun run;
    std::vector<long long> playFrames = {0, 0};
    // Per client: the cycle's steps the boss was seen in, as "face:exec:draws", in order.
    std::vector<std::vector<std::string>> cycles{2};
};

const LoadedRoom& Played() {
    static const LoadedRoom played = [] {
        LoadedRoom r;
        std::vector<int64_t> seenFrame = {0, 0};
        auto perFrame = [&r, seenFrame](battle_test::BattleRoom& room, long long) mutable {
            for (size_t i = 0; i < 2; ++i) {
                Engine::World& world = room.client(i).world;
                const int64_t now = world.Get<Engine::FrameClock>().frameCount();
                if (now == seenFrame[i]) continue;  // sat the frame out
                seenFrame[i] = now;
                Engine::World::Scope scope(world);
                if (Ovani::Battle::StageKindBase::IsBallPlayFrame()) ++r.playFrames[i];
                for (Boss* boss : battle_test::EnemiesOf<Boss>(world)) {
                    // The hop lasts one frame of the turn player's: a late client may take it
                    // and the turn in one frame.
                    if (boss->execType == Boss::ExecType::Jump) continue;
                    const std::string step = std::to_string(static_cast<int>(boss->activeFaceType)) + ":" +
                                             std::to_string(static_cast<int>(boss->execType)) + ":" + std::to_string(boss->faceTimeDraws);
                    if (r.cycles[i].empty() || r.cycles[i].back() != step) r.cycles[i].push_back(step);
                }
            }
        };
        auto load = [](battle_test::BattleRoom& room) {
            // Bob sits out one frame in five, and the relay's delay runs 0 to 150 ms and back.
            room.held = [](size_t client, long long frame) { return client == 1 && frame % 5 == 0; };
            room.rooms().SetRelayDelayMs(60);
        };
        auto wobble = [perFrame](battle_test::BattleRoom& room, long long frame) mutable {
            room.rooms().SetRelayDelayMs((frame / 40) % 2 == 0 ? (frame % 40) * 4 : 150 - (frame % 40) * 3);
            perFrame(room, frame);
        };
        r.run = battle_test::PlayGalleryRoom(2, kSandQuest, {kPillarWave, kIceFlameWave}, 36000, battle_test::GalleryScript(), wobble,
                                             load);
        return r;
    }();
    return played;
}

TEST(SandRoom, ALateClientPlaysTheBallOnOtherFramesYetEveryBarrierAgrees) {
    const LoadedRoom& r = Played();
    battle_test::ExpectAllWonAlike(r.run, {.waves = 2});
    // The load is real: the two count different frames of ball play.
    EXPECT_NE(r.playFrames[0], r.playFrames[1]);
}

TEST(SandRoom, TheFaceCycleTakesTheSameStepsOnBothClients) {
    const LoadedRoom& r = Played();
    // Several turns of the face, each through signal, hop and turn, in the same order on both.
    ASSERT_GT(r.cycles[0].size(), 8u);
    EXPECT_EQ(r.cycles[1], r.cycles[0]);
    const std::string firstTurn = "1:" + std::to_string(static_cast<int>(Boss::ExecType::Change));
    EXPECT_NE(std::find_if(r.cycles[0].begin(), r.cycles[0].end(), [&](const std::string& s) { return s.starts_with(firstTurn); }),
              r.cycles[0].end())
        << "the boss never turned to its ice face";
}

}  // namespace
