// The formation skills' gallery quest (9033) in a room of two built the shipping way: the scripted
// players' turns bring the groups down, the casters' turn attacks go out as 1050 and every client
// runs them, and the groups they act on change alike on both clients, which pass the same
// barriers with the same digests.
//   wave 125001: the back step takes group 1 from its second formation back to its first;
//   wave 125002: the top loop brings group 1, spent after its last formation, back to its first;
//   wave 125003: the shuffle empties groups 1 and 2 and they come again on a fresh shared order.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "GalleryWaveRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/TurnCodeWatch.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyPositionGroup.h"
#include "battle/enemy/EnemyPositionManager.h"
#include "battle/enemy/FormationEnemy.h"

namespace {

using Engine::Coverage;

constexpr uint32_t kRootsQuest = 9033;
constexpr int kSkills[] = {8, 9, 14};  // the back step, the top loop, the shuffle

// Per client and wave: each change of group 1's (and in the shuffle's wave group 2's) shown
// formation, as "group from→to", and how often the shuffle emptied a group.
struct FormationWatch {
    struct Seen {
        int32_t root = -1;
        bool finished = false;
        bool shuffled = false;
    };
    std::array<std::array<std::set<std::string>, 3>, 2> steps;
    std::array<std::array<int, 3>, 2> shuffles{};
    std::array<std::array<Seen, 3>, 2> last;
    std::array<int32_t, 2> wave{{-1, -1}};
    // Per client: how often each of the three actuators ran to its end.
    std::array<std::array<uint64_t, 3>, 2> fired{};

    void Watch(battle_test::BattleRoom& room) {
        for (size_t i = 0; i < 2; ++i) {
            auto& s = room.battle(i);
            s.Do([&] {
                for (size_t k = 0; k < 3; ++k) {
                    fired[i][k] = battle_test::CodeCount(s.world(), Coverage::Family::EnemySkill, kSkills[k]);
                }
                const int32_t w = s.director->gameWaveController->WaveIndex;
                if (w != wave[i]) last[i] = {};
                wave[i] = w;
                if (w < 0 || w > 2 || !s.standIns->positions) return;
                for (int32_t g = 1; g <= 2; ++g) {
                    const Ovani::Battle::EnemyPositionGroup* group = s.standIns->positions->GetEnemyPositonGroup(g);
                    if (!group) continue;
                    Seen now{group->RootIndex(), group->IsFinish(), group->IsRootTopShuffleExec()};
                    Seen& was = last[i][static_cast<size_t>(g)];
                    if (was.root >= 0 && (now.root != was.root || now.finished != was.finished)) {
                        steps[i][static_cast<size_t>(w)].insert(std::to_string(g) + " " + std::to_string(was.root) +
                                                                 (was.finished ? " spent" : "") + "→" + std::to_string(now.root) +
                                                                 (now.finished ? " spent" : ""));
                    }
                    if (now.shuffled && !was.shuffled) ++shuffles[i][static_cast<size_t>(w)];
                    was = now;
                }
            });
        }
    }
};

TEST(RootsGallery, EachFormationSkillChangesItsGroupsAlikeOnBothClients) {
    FormationWatch watch;
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(
        2, kRootsQuest, {}, 100000, battle_test::GalleryScript(),
        [&](battle_test::BattleRoom& room, long long) { watch.Watch(room); });
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 3}));
    EXPECT_EQ(battle_test::FirstParting(run), "");
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("client " + std::to_string(i));
        for (size_t k = 0; k < 3; ++k) EXPECT_GE(watch.fired[i][k], 1u) << "skill " << kSkills[k];
        // The back step: the second formation standing, the group goes back to the first.
        EXPECT_TRUE(watch.steps[i][0].count("1 1→0")) << ::testing::PrintToString(watch.steps[i][0]);
        // The top loop: spent after its second formation, the group shows its first again.
        EXPECT_TRUE(watch.steps[i][1].count("1 1 spent→0")) << ::testing::PrintToString(watch.steps[i][1]);
        // The shuffle of both groups empties each of them at least once.
        EXPECT_GE(watch.shuffles[i][2], 2) << "shuffles seen";
    }
    EXPECT_EQ(watch.fired[1], watch.fired[0]);
    EXPECT_EQ(watch.steps[1], watch.steps[0]);
}

// The shuffle's wave at its first serve in a room of two, the shuffle sent by hand as the turn
// player's enemies' turn sends it (1050): its caster stands in group 0, groups 1 and 2 show
// candidates of one shared order.
constexpr uint32_t kShuffleWave = 125003, kShuffle = 125103;

struct ShuffleRoom {
    battle_test::BattleRoom room;
    // The seat with the turn: Alice's (who also made the room), or Bob's.
    size_t turn = 0;
    battle_test::BattleSetup& alice() { return room.battle(0); }
    battle_test::BattleSetup& bob() { return room.battle(1); }
    battle_test::BattleSetup& turnWorld() { return room.battle(turn); }
    battle_test::BattleSetup& watcher() { return room.battle(1 - turn); }

    void Start() {
        if (turn == 1) room.firstTurn = {{"uB", "Bob"}, {"uA", "Alice"}};
        battle_test::StartAtFirstServe(room, kRootsQuest, kShuffleWave, turn);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        room.Frames(5);
    }
    bool Processing(battle_test::BattleSetup& s) {
        return s.Do([&] { return Ovani::Battle::EnemyManager::Of(s.world())->IsProcessingTurnSkill(); });
    }
    // Groups 1's and 2's enemies standing on the field of a world, by Guid.
    std::set<std::string> Standing(battle_test::BattleSetup& s) {
        return s.Do([&] {
            std::set<std::string> out;
            for (auto* e : Ovani::Battle::EnemyManager::Of(s.world())->Lists()) {
                if (e->groupIndex != 1 && e->groupIndex != 2) continue;
                const auto* member = s.standIns->positions->MemberOf(*e);
                if (member && !member->IsDisAppeared()) out.insert(e->guid().ToString());
            }
            return out;
        });
    }
    // The groups' state as a barrier's digest compares it.
    std::string Groups(battle_test::BattleSetup& s) {
        const std::string line = battle_test::DigestNow(s);
        const size_t at = line.find(" groups=");
        return at == std::string::npos ? std::string() : line.substr(at, line.find(" remaining=") - at);
    }
    void SendShuffle() {
        const std::string caster = turnWorld().Do([&] {
            for (auto* e : Ovani::Battle::EnemyManager::Of(turnWorld().world())->Lists()) {
                if (e->groupIndex == 0) return e->guid().ToString();
            }
            return std::string();
        });
        ASSERT_FALSE(caster.empty());
        battle_test::SendEnemyTurnAction(turnWorld(), kShuffle, caster, std::vector<int32_t>{1, 2});
    }
    // The shuffle sent with the watcher sitting out the room's frames (it reads the room's words
    // later, all at once) until the turn player's next formations stand, which `next` gives;
    // then both run on past the watcher's own second of the effects.
    bool watcherLate = false;
    void ShuffleHeardLate(std::set<std::string>& next) {
        watcherLate = true;
        room.held = [this](size_t client, long long) { return watcherLate && client == 1 - turn; };
        ASSERT_NO_FATAL_FAILURE(SendShuffle());
        ASSERT_TRUE(room.Until([&] { return Standing(turnWorld()).empty(); }, 120));
        ASSERT_TRUE(room.Until([&] { return !Standing(turnWorld()).empty() && !Processing(turnWorld()); }, 120));
        room.Frames(10);
        next = Standing(turnWorld());
        ASSERT_EQ(next.size(), 2u);
        watcherLate = false;
        room.Frames(90);
    }
};

// Only the turn player's groups wait after the shuffle and bring their next formations, which the
// watcher receives as creations: in a room the caster holds the enemies' turn on the turn player
// until those formations stand, so that the turn's next barrier follows them; the watcher holds
// until its own shuffle has run.
TEST(RootsGallery, InARoomTheEnemiesTurnWaitsUntilTheShuffledGroupsStandAgain) {
    ShuffleRoom r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    const std::set<std::string> before = r.Standing(r.alice());
    ASSERT_EQ(before.size(), 2u) << "one candidate shown in each group";
    ASSERT_EQ(r.Standing(r.bob()), before);
    ASSERT_FALSE(r.Processing(r.alice()) || r.Processing(r.bob()));

    ASSERT_NO_FATAL_FAILURE(r.SendShuffle());
    bool emptied = false;
    int frame = 0;
    for (; frame < 300; ++frame) {
        r.room.Frames(1);
        const std::set<std::string> now = r.Standing(r.alice());
        emptied = emptied || now.empty();
        if (emptied && !now.empty()) break;
        ASSERT_TRUE(r.Processing(r.alice())) << "frame " << frame << ": the turn is held until the next formations stand";
        if (frame == static_cast<int>(0.5 / battle_test::kFrame)) {
            EXPECT_TRUE(r.Processing(r.bob())) << "the watcher is held until its own shuffle";
        }
    }
    ASSERT_TRUE(emptied) << "the shuffle took both groups off the field";
    ASSERT_LT(frame, 300) << "the groups stand again";
    EXPECT_GT(frame, static_cast<int>(1.5 / battle_test::kFrame)) << "after the second of the effects and the groups' wait";
    EXPECT_TRUE(r.room.Until([&] { return !r.Processing(r.alice()) && !r.Processing(r.bob()); }, 5));
    const std::set<std::string> next = r.Standing(r.alice());
    EXPECT_EQ(next.size(), 2u);
    for (const std::string& guid : next) EXPECT_EQ(before.count(guid), 0u) << "a new formation: " << guid;
    EXPECT_EQ(r.Standing(r.bob()), next);
    EXPECT_EQ(r.Groups(r.bob()), r.Groups(r.alice()));
}

// A watcher running behind, as on a loaded machine, reads the action, the turn player's shuffle,
// her next formations and their shared order all in one frame, and its own second of the
// effects ends only later: its shuffle runs as the turn player's word of hers arrives, so it
// neither takes her next formations off its field nor clears the order they came with.
TEST(RootsGallery, AWatcherHearingTheShuffleLateKeepsTheTurnPlayersNextFormation) {
    ShuffleRoom r;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    std::set<std::string> next;
    ASSERT_NO_FATAL_FAILURE(r.ShuffleHeardLate(next));
    EXPECT_FALSE(r.Processing(r.bob()));
    EXPECT_EQ(r.Standing(r.bob()), next);
    EXPECT_EQ(r.Groups(r.bob()), r.Groups(r.alice()));
    EXPECT_NE(r.Groups(r.alice()).find(" o"), std::string::npos) << "the groups show candidates of an order: " << r.Groups(r.alice());
}

// The same late watcher, now the room's maker while the other has the turn: it takes the turn
// player's shuffle, her removals of the old formations and her next formations, made from the
// very instances those removals have just given back to its pool, all in one frame. Its own
// shuffle's removals of the old members are overtaken: they must not take the new formations
// (which the room's maker, allowed to remove objects, would send to every client), or the turn
// player's groups would find nothing standing and end.
TEST(RootsGallery, ALateWatcherThatMadeTheRoomKeepsTheNextFormationsMadeFromItsPool) {
    ShuffleRoom r;
    r.turn = 1;
    ASSERT_NO_FATAL_FAILURE(r.Start());
    ASSERT_TRUE(r.turnWorld().Do([] { return Ovani::AppNetworkManager::Current().IsMyTurn(); }));
    ASSERT_FALSE(r.watcher().Do([] { return Ovani::AppNetworkManager::Current().IsMyTurn(); }));
    std::set<std::string> next;
    ASSERT_NO_FATAL_FAILURE(r.ShuffleHeardLate(next));
    EXPECT_FALSE(r.Processing(r.watcher()));
    EXPECT_EQ(r.Standing(r.turnWorld()), next) << "the turn player's next formations still stand";
    EXPECT_EQ(r.Standing(r.watcher()), next);
    EXPECT_EQ(r.Groups(r.watcher()), r.Groups(r.turnWorld()));
    EXPECT_EQ(r.Groups(r.turnWorld()).find(" fin"), std::string::npos) << r.Groups(r.turnWorld());
}

}  // namespace
