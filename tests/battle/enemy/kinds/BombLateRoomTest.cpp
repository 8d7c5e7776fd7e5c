// The bomb bumpos' quest in a room of two whose second client stalls at the first play: it runs
// no frame from the turn player's serve until the turn player's blast has gone out, so when it
// plays again it hears of the serve and of the blast together, and its play begins after the
// blast. The blast ended the throws on every client; the late client must not start one of its
// own from a countdown it never ran, and both must pass every barrier alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/kinds/EnemyBombBumpoController.h"

namespace {

using Bomb = Ovani::Battle::EnemyBombBumpoController;
using Ovani::GameStateID;

constexpr uint32_t kSealQuest = 9011;
constexpr uint32_t kBombWave = 105001;
// Frames the late client stays stalled after the turn player's blast was asked for, so that the
// blast's message is waiting for it when it plays again.
constexpr int kFramesAfterTheBlast = 10;

struct StalledRoom {
    battle_test::GalleryRun run;
    // Per client, at the end of its first play: each bumpo's "Event" or "Wait" and whether its
    // throw is under way, in the enemy list's order.
    std::vector<std::vector<std::string>> firstPlayEnd{2};
    // Per client: countdowns begun from the first play's start to the second's.
    std::vector<int> firstTurnCountdowns = {0, 0};
    bool stalled = false;
};

const StalledRoom& Played() {
    static const StalledRoom played = [] {
        StalledRoom r;
        bool holding = false;
        int release = -1;
        std::vector<int> plays = {0, 0};
        std::vector<bool> inPlay = {false, false};
        std::vector<std::vector<Bomb::ActiveSkillState>> last(2);
        auto perFrame = [&](battle_test::BattleRoom& room, long long) {
            for (size_t i = 0; i < 2; ++i) {
                const bool play = room.battle(i).director->CurrentState() == GameStateID::Play;
                const std::vector<Bomb*> bombs = battle_test::EnemiesOf<Bomb>(room.client(i).world);
                if (play && !inPlay[i]) ++plays[i];
                if (plays[i] == 1) {
                    last[i].resize(bombs.size(), Bomb::ActiveSkillState::None);
                    for (size_t k = 0; k < bombs.size(); ++k) {
                        const auto step = bombs[k]->activeSkillState;
                        if (step == Bomb::ActiveSkillState::CountDown && last[i][k] != step) ++r.firstTurnCountdowns[i];
                        last[i][k] = step;
                    }
                }
                if (plays[i] == 1 && inPlay[i] && !play) {
                    for (Bomb* b : bombs) {
                        r.firstPlayEnd[i].push_back(std::string(b->IsState(Ovani::ObjectState::Event) ? "Event" : "Wait") +
                                                    (b->activeSkillState == Bomb::ActiveSkillState::None ? "" : " throwing"));
                    }
                }
                inPlay[i] = play;
            }
            // The turn player's play has begun: the second client stalls until after the blast.
            if (plays[0] == 1 && inPlay[0] && !holding && release < 0) holding = r.stalled = true;
            if (holding && release < 0) {
                for (Bomb* b : battle_test::EnemiesOf<Bomb>(room.client(0).world)) {
                    if (b->explosionRequests > 0) release = kFramesAfterTheBlast;
                }
            }
            if (release >= 0 && holding && release-- == 0) holding = false;
        };
        auto stallSecond = [&](battle_test::BattleRoom& room) {
            room.held = [&holding](size_t client, long long) { return client == 1 && holding; };
        };
        r.run = battle_test::PlayGalleryRoom(2, kSealQuest, {kBombWave}, 9000, battle_test::GalleryScript(), perFrame, stallSecond);
        return r;
    }();
    return played;
}

TEST(BombLateRoom, AClientWhosePlayBeginsAfterTheBlastStartsNoThrowOfItsOwn) {
    const StalledRoom& r = Played();
    ASSERT_TRUE(r.stalled);
    // The turn player's bumpos counted down and threw; the late client heard of the blast before
    // its play began and counted nothing down.
    EXPECT_GT(r.firstTurnCountdowns[0], 0);
    EXPECT_EQ(r.firstTurnCountdowns[1], 0);
    ASSERT_FALSE(r.firstPlayEnd[0].empty());
    EXPECT_EQ(r.firstPlayEnd[1], r.firstPlayEnd[0]);
    for (const std::string& bomb : r.firstPlayEnd[0]) EXPECT_EQ(bomb, "Wait");
    const std::string parting = battle_test::FirstParting(r.run);
    EXPECT_EQ(parting, "");
    if (parting.empty()) battle_test::ExpectAllWonAlike(r.run, {.waves = 1});
}

}  // namespace
