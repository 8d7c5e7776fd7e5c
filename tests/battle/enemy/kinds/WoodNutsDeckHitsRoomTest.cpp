// The dropped nuts' own deck hits in the wood gallery's room of two, built the shipping way: the
// poison's ticks and the thrown nut's blast each strike the deck once for the room, sent by the
// client that holds the turn as it strikes.
//
// Why asking at the strike is sound here: a tick is counted only while a ball is in play, and a
// client's turn passes only at its own next-turn barrier, after its copy of that play and of the
// enemies' turn have ended; a throw runs in the enemies' turn, which the wood holds on every client
// until its last nut has burst. So on each client the turn at a strike is the turn of the play or
// enemy turn the strike belongs to, however late the client runs, and a poison that goes on into
// the next player's play is struck in it by that player, whose events the others take (fixed
// where the poison was set going, its ticks in that later play would go unsent).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyWoodController.h"
#include "battle/enemy/kinds/EnemyWoodNutsController.h"
#include "net/room/AppNetworkManager.h"

namespace {

using Ovani::Battle::EnemyWoodController;
using Ovani::Battle::EnemyWoodNutsController;

constexpr uint32_t kNutsQuest = 9006;
const std::vector<uint32_t> kNutsWaves{100001, 100002};
// The throw's blast: the wood's attack (100) x 1000 / 1000.
constexpr int32_t kBlastPower = 100;
// How long the watcher sits out once the turn player's wood has begun its throw.
constexpr int kHeldFrames = 300;

bool HoldsTheTurn(battle_test::BattleSetup& s) {
    return s.Do([&] { return Ovani::AppNetworkManager::Of(s.world()).IsMyTurn(); });
}

// One client's view of the dropped nuts' strikes, looked at once a frame (a tick or a blast
// comes at most once a frame for a nut).
struct Strikes {
    struct Counters {
        int32_t ticks = 0, sent = 0, explosions = 0;
    };
    std::map<std::string, Counters> nuts;
    int ticksInOwnTurn = 0, ticksSentInOwnTurn = 0, ticksSentInOthersTurn = 0;
    int explosions = 0, blastSent = 0;
    long long firstBlastFrame = -1;

    void Look(battle_test::BattleSetup& s, long long frame) {
        const bool mine = HoldsTheTurn(s);
        s.Do([&] {
            for (auto* nut : battle_test::EnemiesOf<EnemyWoodNutsController>(s.world())) {
                if (nut->mode != EnemyWoodNutsController::NutsMode::DropNuts) continue;
                Counters& seen = nuts[nut->guid().ToString()];
                const int32_t sent = nut->sentDeckDamage - seen.sent;
                if (nut->explosions != seen.explosions) {
                    explosions += nut->explosions - seen.explosions;
                    blastSent += sent;
                    if (firstBlastFrame < 0) firstBlastFrame = frame;
                } else if (nut->poisonTicks != seen.ticks) {
                    const int ticks = nut->poisonTicks - seen.ticks;
                    if (mine) {
                        ticksInOwnTurn += ticks;
                        ticksSentInOwnTurn += sent > 0 ? ticks : 0;
                    } else {
                        ticksSentInOthersTurn += sent > 0 ? ticks : 0;
                    }
                }
                seen = {nut->poisonTicks, nut->sentDeckDamage, nut->explosions};
            }
        });
    }
};

// The played room, the nuts' strikes seen on each client. At the poison's first tick the turn
// player's ball touches the wood and the dropped nuts with a time increase (1085): their turn
// attacks come one enemy turn later, so the nuts do not leave their poisoning for their own turn
// attack and the wood does not throw them yet, and the poison runs on into the next player's play.
// With `holdWatcher`, the watcher sits out from the turn player's throw for `kHeldFrames`: it hears
// the throw late and its nuts burst well after the turn player's.
struct NutsRoom {
    battle_test::GalleryRun run;
    Strikes strikes[2];
    size_t thrower = 0;
    bool pushed = false;
    int32_t decks[2] = {-1, -1};

    explicit NutsRoom(bool holdWatcher) {
        enum class Hold { NotYet, Held, Over } hold = Hold::NotYet;
        int heldFor = 0;
        run = battle_test::PlayGalleryRoom(
            2, kNutsQuest, kNutsWaves, 20000, battle_test::GalleryScript(), [&](battle_test::BattleRoom& room, long long frame) {
                for (size_t i = 0; i < 2; ++i) {
                    strikes[i].Look(room.battle(i), frame);
                    decks[i] = room.battle(i).director->deckHp->DeckHp;
                }
                for (size_t i = 0; i < 2 && !pushed; ++i) {
                    if (!HoldsTheTurn(room.battle(i)) || strikes[i].ticksInOwnTurn == 0) continue;
                    battle_test::BattleSetup& s = room.battle(i);
                    s.Do([&] {
                        auto& net = Ovani::AppNetworkManager::Of(s.world());
                        for (auto* wood : battle_test::EnemiesOf<EnemyWoodController>(s.world())) net.EnemyTimeIncrease(*wood, 1);
                        for (auto* nut : battle_test::EnemiesOf<EnemyWoodNutsController>(s.world())) {
                            if (nut->IsDrop()) net.EnemyTimeIncrease(*nut, 1);
                        }
                    });
                    pushed = true;
                }
                if (!holdWatcher) return;
                if (hold == Hold::NotYet && pushed) {
                    for (size_t i = 0; i < 2; ++i) {
                        if (!HoldsTheTurn(room.battle(i))) continue;
                        const bool throwing = room.battle(i).Do([&] {
                            for (auto* nut : battle_test::EnemiesOf<EnemyWoodNutsController>(room.battle(i).world())) {
                                if (nut->attackState != EnemyWoodNutsController::ExplotionState::None) return true;
                            }
                            return false;
                        });
                        if (!throwing) continue;
                        thrower = i;
                        hold = Hold::Held;
                        room.held = [&hold, watcher = 1 - i](size_t client, long long) { return hold == Hold::Held && client == watcher; };
                    }
                } else if (hold == Hold::Held && ++heldFor == kHeldFrames) {
                    hold = Hold::Over;
                }
            });
    }
};

TEST(WoodNutsDeckHitsRoom, EachTickAndBlastIsSentOnceByTheTurnPlayerAlsoWithTheWatcherHeldThroughTheThrow) {
    const NutsRoom prompt(false);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(prompt.run, {.waves = 2}));
    const NutsRoom held(true);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(held.run, {.waves = 2}));
    ASSERT_TRUE(held.pushed);

    for (const NutsRoom* room : {&prompt, &held}) {
        const std::string which = room == &prompt ? "prompt" : "held";
        for (size_t i = 0; i < 2; ++i) {
            const Strikes& s = room->strikes[i];
            // The poison ticked in each player's own play: the turn moved on while it still ran.
            EXPECT_GT(s.ticksInOwnTurn, 0) << which << " seat " << i;
            // Each tick of its own turn sent, none of the other's.
            EXPECT_EQ(s.ticksSentInOwnTurn, s.ticksInOwnTurn) << which << " seat " << i;
            EXPECT_EQ(s.ticksSentInOthersTurn, 0) << which << " seat " << i;
        }
        // Each client saw the thrown nuts burst alike; the blasts were sent once, by one client.
        ASSERT_GT(room->strikes[0].explosions, 0) << which;
        EXPECT_EQ(room->strikes[1].explosions, room->strikes[0].explosions) << which;
        EXPECT_EQ(room->strikes[0].blastSent + room->strikes[1].blastSent, room->strikes[0].explosions * kBlastPower) << which;
        EXPECT_EQ(room->decks[1], room->decks[0]) << which;
    }
    // The hold came where it is meant to: the watcher's nuts burst after it had sat out, well after
    // the thrower's, and the thrower sent every blast.
    const Strikes& thrower = held.strikes[held.thrower];
    const Strikes& watcher = held.strikes[1 - held.thrower];
    EXPECT_GE(watcher.firstBlastFrame, thrower.firstBlastFrame + kHeldFrames);
    EXPECT_EQ(thrower.blastSent, thrower.explosions * kBlastPower);
    EXPECT_EQ(watcher.blastSent, 0);
    // Late or not, the room struck its deck alike and passed the same barriers.
    EXPECT_EQ(held.decks[0], prompt.decks[0]);
    battle_test::GalleryRun both;
    both.digests = {prompt.run.digests[0], held.run.digests[0]};
    EXPECT_EQ(battle_test::FirstParting(both), "") << "uA: the prompt room, uB: the held room";
}

}  // namespace
