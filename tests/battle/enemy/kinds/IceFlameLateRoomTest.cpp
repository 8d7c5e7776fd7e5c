// The ice-flame boss's wave in a room of two whose next turn player runs behind: it sits out the
// end of the first turn player's play, so when it hears that the turn has passed to it, the last
// ball is still using up its life on its copy. The boss's face steps belong to the turn whose play
// the ball is; the new turn player must not decide one on those frames (its copy would take a
// step the other's does not), and both must pass every barrier alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/kinds/EnemyIceFlameBossController.h"
#include "battle/flow/GameManager.h"

namespace {

using IceFlameLateBoss = Ovani::Battle::EnemyIceFlameBossController;
using Ovani::GameStateID;

constexpr uint32_t kIceFlameQuest = 9010;
constexpr uint32_t kIceFlameWave = 104003;

struct LateRoom {
    battle_test::GalleryRun run;
    bool held = false;
    // Frames on which the late client held the turn while the last ball was still in play on it.
    int lastBallFrames = 0;
    // Steps the late client's boss took from the turn passing to it until its own serve.
    int stepsBeforeItsServe = 0;
};

// The cycle's running timer, as the boss's copy on a client that is behind would have it: due on
// its next frame of ball play.
void MakeTheCycleDue(IceFlameLateBoss& boss) {
    std::optional<Ovani::Battle::EnemyTimer>* timer = nullptr;
    switch (boss.NowExecType()) {
        case IceFlameLateBoss::ExecType::Wait: timer = &boss.faceTypeSignalWaitTimer; break;
        case IceFlameLateBoss::ExecType::Signal: timer = &boss.faceTypeChangeWaitTimer; break;
        case IceFlameLateBoss::ExecType::Change: timer = &boss.faceTypeChangeTimer; break;
        default: return;
    }
    if (*timer) (*timer)->Reset(0.001f);
}

LateRoom Play(int holdFromPlayFrame, int framesAfterThePlay) {
    LateRoom r;
    bool holding = false, released = false, served = false, forced = false;
    int release = -1;
    int playFrames = 0;
    IceFlameLateBoss::ExecType lastStep = IceFlameLateBoss::ExecType::None;
    auto perFrame = [&](battle_test::BattleRoom& room, long long) {
        auto& first = *room.battle(0).director;
        auto& late = *room.battle(1).director;
        if (!released && first.CurrentState() == GameStateID::Play) ++playFrames;
        if (!released && !holding && playFrames == holdFromPlayFrame) holding = r.held = true;
        if (holding && release < 0 && first.CurrentState() != GameStateID::Play) release = framesAfterThePlay;
        if (holding && release >= 0 && release-- == 0) holding = false, released = true;
        if (!released || served) return;
        if (late.CurrentState() == GameStateID::ServiceShot) served = true;
        const std::vector<IceFlameLateBoss*> bosses = battle_test::EnemiesOf<IceFlameLateBoss>(room.client(1).world);
        if (bosses.empty() || late.playerTurnIndex() != 1) return;
        IceFlameLateBoss& boss = *bosses.front();
        if (!forced) {
            forced = true;
            lastStep = boss.NowExecType();
            MakeTheCycleDue(boss);
        }
        if (boss.NowExecType() != lastStep) ++r.stepsBeforeItsServe;
        lastStep = boss.NowExecType();
        room.battle(1).Do([&] {
            if (Ovani::Battle::StageKindBase::IsBallPlayFrame()) ++r.lastBallFrames;
        });
    };
    auto holdLate = [&](battle_test::BattleRoom& room) {
        room.held = [&holding](size_t client, long long) { return client == 1 && holding; };
    };
    r.run = battle_test::PlayGalleryRoom(2, kIceFlameQuest, {kIceFlameWave}, 24000, battle_test::GalleryScript(), perFrame,
                                         holdLate);
    return r;
}

TEST(IceFlameLateRoom, TheNewTurnPlayerDecidesNoStepOnTheLastBallsFrames) {
    struct Row {
        int holdFrom, after;
    };
    for (const Row row : {Row{120, 0}, Row{300, 0}, Row{500, 5}}) {
        SCOPED_TRACE("held from play frame " + std::to_string(row.holdFrom) + " until " + std::to_string(row.after) +
                     " frames after the play ended");
        const LateRoom r = Play(row.holdFrom, row.after);
        ASSERT_TRUE(r.held);
        // The situation: the turn was the late client's while the last ball still played on it.
        EXPECT_GT(r.lastBallFrames, 0);
        EXPECT_EQ(r.stepsBeforeItsServe, 0);
        const std::string parting = battle_test::FirstParting(r.run);
        EXPECT_EQ(parting, "");
        if (parting.empty()) battle_test::ExpectAllWonAlike(r.run, {.waves = 1});
    }
}

}  // namespace
