// The sand quest's ice-flame boss and crumbling pillars in a room of two whose second client runs
// late, as on a loaded machine: it sits frames out and the relay holds the turn player's events
// back by a delay that keeps changing, so each client plays the ball on frames of its own (their
// counts of frames of ball play differ). The boss's face cycle and the pillars' crumbles are the
// turn player's steps, and so are the onion boss's skills: they reach both alike, and every
// barrier's digest agrees (the sand boss's wave with its pillars first, the onion wave last).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/LateClientRoom.h"
#include "battle/enemy/kinds/EnemyIceFlameBossController.h"
#include "battle/enemy/kinds/EnemyOnionBossController.h"
#include "battle/enemy/kinds/EnemyStagePillars.h"
#include "engine/loop/FrameClock.h"

namespace {

using SandRoomBoss = Ovani::Battle::EnemyIceFlameBossController;
using Onion = Ovani::Battle::EnemyOnionBossController;
using Pillar = Ovani::Battle::EnemyCrumblingPillarBase;

constexpr uint32_t kSandQuest = 9010;
// The sand boss's wave and the magma boss's with their pillars, the ice-flame boss's and the onion
// boss's.
constexpr uint32_t kPillarWave = 104001, kMagmaWave = 104002, kIceFlameWave = 104003, kOnionWave = 104004;

struct LoadedRoom {
    battle_test::GalleryRun run;
    std::vector<long long> playFrames = {0, 0};
    // Per client: the cycle's steps the boss was seen in, as "face:exec:draws", in order.
    std::vector<std::vector<std::string>> cycles{2};
    // Per client: each pillar's end as it was first seen, "guid crumbled" or "guid broken" (by a
    // ball: its count had not run out), in order.
    std::vector<std::vector<std::string>> pillarEnds{2};
    // Per client: the onion boss's skills, one per start.
    std::vector<int> onionSkills = {0, 0};
};

const LoadedRoom& Played() {
    static const LoadedRoom played = [] {
        LoadedRoom r;
        std::vector<int64_t> seenFrame = {0, 0};
        std::vector<std::map<std::string, bool>> ended(2);
        std::vector<bool> inSkill = {false, false};
        auto perFrame = [&r, seenFrame, ended, inSkill](battle_test::BattleRoom& room, long long) mutable {
            for (size_t i = 0; i < 2; ++i) {
                Engine::World& world = room.client(i).world;
                const int64_t now = world.Get<Engine::FrameClock>().frameCount();
                if (now == seenFrame[i]) continue;  // sat the frame out
                seenFrame[i] = now;
                Engine::World::Scope scope(world);
                if (Ovani::Battle::StageKindBase::IsBallPlayFrame()) ++r.playFrames[i];
                for (SandRoomBoss* boss : battle_test::EnemiesOf<SandRoomBoss>(world)) {
                    // The hop lasts one frame of the turn player's: a late client may take it
                    // and the turn in one frame.
                    if (boss->execType == SandRoomBoss::ExecType::Jump) continue;
                    const std::string step = std::to_string(static_cast<int>(boss->activeFaceType)) + ":" +
                                             std::to_string(static_cast<int>(boss->execType)) + ":" + std::to_string(boss->faceTimeDraws);
                    if (r.cycles[i].empty() || r.cycles[i].back() != step) r.cycles[i].push_back(step);
                }
                for (Pillar* pillar : battle_test::EnemiesOf<Pillar>(world)) {
                    const std::string id = pillar->guid().ToString();
                    if (!pillar->IsLifeZero() || ended[i].contains(id)) continue;
                    ended[i][id] = true;
                    // The crumble sets the count to nothing; a ball's kill leaves what it had.
                    r.pillarEnds[i].push_back(id + (pillar->lifeTimer == 0.0f ? " crumbled" : " broken"));
                }
                for (Onion* onion : battle_test::EnemiesOf<Onion>(world)) {
                    const bool now = onion->isActiveSkillTime;
                    if (now && !inSkill[i]) ++r.onionSkills[i];
                    inSkill[i] = now;
                }
            }
        };
        auto wobble = [perFrame](battle_test::BattleRoom& room, long long frame) mutable {
            battle_test::WobbleRelay(room, frame);
            perFrame(room, frame);
        };
        r.run = battle_test::PlayGalleryRoom(2, kSandQuest, {kPillarWave, kMagmaWave, kIceFlameWave, kOnionWave}, 72000, battle_test::GalleryScript(), wobble,
                                             battle_test::LoadSecondClient);
        return r;
    }();
    return played;
}

TEST(SandRoom, ALateClientPlaysTheBallOnOtherFramesYetEveryBarrierAgrees) {
    const LoadedRoom& r = Played();
    battle_test::ExpectAllWonAlike(r.run, {.waves = 4});
    // The load is real: the two count different frames of ball play.
    EXPECT_NE(r.playFrames[0], r.playFrames[1]);
}

TEST(SandRoom, TheFaceCycleTakesTheSameStepsOnBothClients) {
    const LoadedRoom& r = Played();
    // Several turns of the face, each through signal, hop and turn, in the same order on both.
    ASSERT_GT(r.cycles[0].size(), 8u);
    EXPECT_EQ(r.cycles[1], r.cycles[0]);
    const std::string firstTurn = "1:" + std::to_string(static_cast<int>(SandRoomBoss::ExecType::Change));
    EXPECT_NE(std::find_if(r.cycles[0].begin(), r.cycles[0].end(), [&](const std::string& s) { return s.starts_with(firstTurn); }),
              r.cycles[0].end())
        << "the boss never turned to its ice face";
}

// Both pillars end on both clients the same way, crumbled or broken by a ball, in the same order.
TEST(SandRoom, ThePillarsEndAlikeOnBothClients) {
    const LoadedRoom& r = Played();
    EXPECT_EQ(r.pillarEnds[0].size(), 2u) << ::testing::PrintToString(r.pillarEnds[0]);
    EXPECT_EQ(r.pillarEnds[1], r.pillarEnds[0]);
}

TEST(SandRoom, TheOnionBossTakesItsSkillsAlikeOnBothClients) {
    const LoadedRoom& r = Played();
    EXPECT_GT(r.onionSkills[0], 0) << "the onion boss never took its skill";
    EXPECT_EQ(r.onionSkills[1], r.onionSkills[0]);
}

}  // namespace
