// The spider boss's charged attack in rooms of two built the shipping way (the magus gallery's
// fifth wave: a spider boss and legs that outlast the wave beside a plain enemy that clears it).
// Once a leg has walked away the boss asks for its attack as each play ends: the turn player's
// client sends the ask (1061) once, and every client runs it as it comes. The attack then turns
// the boss to the front and charges through the next play; the turn player's client alone says
// when the charge is full, and a charge not full as the play ends is asked for again on every
// client alike. However late the second client, the room passes the prompt room's barriers.
// Alone, a charge cut as the play ends is asked for again, as in a room. A charge full late in a
// play (the sixth wave) fires, and its bullet's deck hit reaches the room before the turn
// player's client meets the barrier after the ball; the one leg holding the boss falling to the
// balls (the seventh) calls the attack off, asked for again or not, on every client alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/FixtureQuest.h"
#include "battle/GalleryQuest.h"
#include "battle/LateClientRoom.h"
#include "battle/TurnCodeWatch.h"
#include "battle/enemy/kinds/EnemySpiderBoss.h"
#include "engine/core/Coverage.h"
#include "net/room/AppNetworkManager.h"

namespace {

using Ovani::Battle::EnemySpiderBossController;
using Step = EnemySpiderBossController::EventType;

constexpr uint32_t kMagusGalleryQuestId = 9005;
// tests/fixtures/waves/gallery/magus.py: the sturdy spider boss beside a plain enemy.
constexpr uint32_t kSpiderWave = 99005;
// The same with a 21 s charge, full late in a play: its bullet is shot as the play ends.
constexpr uint32_t kFullChargeWave = 99006;
// The same with the one leg that holds the boss falling to the balls after some turns.
constexpr uint32_t kFallingLegsWave = 99007;
constexpr int kSpiderBossAttack = 1061;

// The boss's steps on one world: the attacks begun (its steps into waiting for the next turn),
// the charges that came full and those cut as the enemies' attack began (asked for again), the
// attacks called off, and the bullets the boss made.
struct BossSteps {
    int asked = 0, fired = 0, cut = 0, calledOff = 0, bullets = 0;
    Step last = Step::None;

    void Watch(Engine::World& world) {
        const auto bosses = battle_test::EnemiesOf<EnemySpiderBossController>(world);
        if (bosses.empty()) return;
        const EnemySpiderBossController& boss = *bosses.front();
        const Step step = boss.eventType;
        if (step != last && step == Step::NextTurnWait) ++asked;
        if (step != last && step == Step::Attack) ++fired;
        if (step != last && last == Step::Charge && step != Step::Attack && step != Step::None) ++cut;
        // An attack that ends unfired and is not asked for again was called off.
        if (step != last && step == Step::None && last != Step::Attack) ++calledOff;
        bullets = boss.attackBullets;
        last = step;
    }
};

// Per client: the asks sent (and those sent off its turn), the asks run and the boss's steps.
struct SpiderWatch {
    battle_test::TurnCodeWatch asks{kSpiderBossAttack};
    std::array<BossSteps, 2> steps;

    void Watch(battle_test::BattleRoom& room) {
        for (size_t i = 0; i < 2; ++i) {
            Engine::World& world = room.battle(i).world();
            room.battle(i).Do([&] {
                asks.Watch(i, world);
                steps[i].Watch(world);
            });
        }
    }
};

void ExpectEachAskSentOnceAndRunOnBoth(const SpiderWatch& w) {
    const uint64_t total = w.asks.Total();
    EXPECT_GT(total, 1u) << "the boss never asked for its attack twice";
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("client " + std::to_string(i));
        EXPECT_EQ(w.asks.sentOffTurn[i], 0u);
        EXPECT_EQ(w.asks.handled[i], total) << "it runs every ask, its own and the other's";
        EXPECT_EQ(static_cast<uint64_t>(w.steps[i].asked), total) << "one ask per attack begun";
    }
    // The wave's charges are longer than its plays: each is cut as the enemies' attack begins
    // and asked for again, on both clients alike.
    EXPECT_GT(w.steps[0].cut, 0);
    EXPECT_EQ(w.steps[1].fired, w.steps[0].fired);
    EXPECT_EQ(w.steps[1].cut, w.steps[0].cut);
}

// One wave of the gallery quest in a room of two at `pace`, `watch` watching it: every client
// wins it, their digests agreeing at every barrier.
void PlayWaveAlike(uint32_t wave, const battle_test::LatePace& pace, SpiderWatch& watch) {
    const auto perFrame = [&](battle_test::BattleRoom& room, long long frame) {
        if (pace.perFrame) pace.perFrame(room, frame);
        watch.Watch(room);
    };
    const battle_test::GalleryRun run =
        battle_test::PlayGalleryRoom(2, kMagusGalleryQuestId, {wave}, 40000, battle_test::GalleryScript(), perFrame, pace.beforePlay);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 1}));
    EXPECT_EQ(battle_test::FirstParting(run), "");
}

TEST(SpiderChargeRoom, EachAskGoesOnceFromTheTurnPlayerAndEveryClientRunsItHoweverLate) {
    const std::vector<battle_test::LatePace> paces = {
        {"prompt", {}, {}},
        {"the second client late", {}, battle_test::LoadSecondClient},
        {"a delay that keeps changing", battle_test::WobbleRelay, {}},
    };
    for (const battle_test::LatePace& pace : paces) {
        SCOPED_TRACE(pace.name);
        SpiderWatch watch;
        ASSERT_NO_FATAL_FAILURE(PlayWaveAlike(kSpiderWave, pace, watch));
        ExpectEachAskSentOnceAndRunOnBoth(watch);
    }
}

TEST(SpiderChargeRoom, AWavesSpiderLeavesWithItsWaveAndTheNextOneStartsAfreshOnEveryClient) {
    // The first wave's boss and legs outlast it and leave at its result: the turn player's client
    // sends them off (its removals reach the other), so the next wave's boss and legs are the
    // pool's again, the turn player's from their departure, the other's from wherever the
    // removal met them (the middle of an ask or a charge). Neither brings anything of that life.
    std::array<size_t, 2> mostBosses{};
    const auto perFrame = [&](battle_test::BattleRoom& room, long long) {
        for (size_t i = 0; i < 2; ++i) {
            room.battle(i).Do([&] {
                const size_t bosses = battle_test::EnemiesOf<EnemySpiderBossController>(room.battle(i).world()).size();
                mostBosses[i] = std::max(mostBosses[i], bosses);
            });
        }
    };
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kMagusGalleryQuestId, {kSpiderWave, kFullChargeWave}, 80000,
                                                                     battle_test::GalleryScript(), perFrame);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 2}));
    EXPECT_EQ(battle_test::FirstParting(run), "");
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(mostBosses[i], 1u) << "client " << i << ": the first wave's boss stayed registered";
}

TEST(SpiderChargeRoom, AloneAChargeCutAsThePlayEndsIsAskedForAgain) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kMagusGalleryQuestId, {kSpiderWave});
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    BossSteps steps;
    battle_test::PlayBattle(battle, driver, 40000, [&] { battle.Do([&] { steps.Watch(battle.world()); }); });
    EXPECT_TRUE(driver.IsWon());
    EXPECT_GT(steps.cut, 0);
    EXPECT_EQ(steps.fired, 0);
    // Every ask but the last, still out as the wave ends, followed a cut.
    EXPECT_GE(steps.asked, steps.cut);
    EXPECT_LE(steps.asked, steps.cut + 1);
}

TEST(SpiderChargeRoom, TheSpidersWaveGivesThePromptRoomsBarriersHoweverLateTheWatcher) {
    const std::vector<battle_test::LatePace> paces = {
        {"the second client late", {}, battle_test::LoadSecondClient},
        {"a delay that keeps changing", battle_test::WobbleRelay, {}},
    };
    battle_test::ExpectThePromptRoomsBarriers(kMagusGalleryQuestId, {kSpiderWave}, paces, 40000);
}

// The paces of a room whose watcher runs late, and one whose watcher hears the ball's end, and
// what the turn player's client did in it, only in one burst with that end.
std::vector<battle_test::LatePace> LatePaces(battle_test::WatcherHeldThroughTheBall& held) {
    return {
        {"prompt", {}, {}},
        {"the second client late", {}, battle_test::LoadSecondClient},
        {"a delay that keeps changing", battle_test::WobbleRelay, {}},
        {"the watcher held through the ball", [&held](battle_test::BattleRoom& room, long long frame) { held.PerFrame(room, frame); },
         [&held](battle_test::BattleRoom& room) { held.BeforePlay(room); }},
    };
}

// From the charge's last second on the turn player's client.
bool ChargeNearlyFull(battle_test::BattleSetup& turnPlayer) {
    const auto bosses = battle_test::EnemiesOf<EnemySpiderBossController>(turnPlayer.world());
    if (bosses.empty() || bosses.front()->eventType != Step::Charge) return false;
    const EnemySpiderBossController& boss = *bosses.front();
    return boss.chargeRate * boss.activeSkillTime > boss.activeSkillTime - 1.0f;
}

TEST(SpiderChargeRoom, AChargeFullLateInAPlayLandsItsDeckHitBeforeTheTurnPlayerMeetsTheBarrier) {
    // The turn player's bullet lands on its own clock; the barrier after the ball waits for it,
    // so its deck hit comes before that client's arrival in the room's order, however late the
    // other client.
    battle_test::WatcherHeldThroughTheBall held(ChargeNearlyFull);
    for (const battle_test::LatePace& pace : LatePaces(held)) {
        SCOPED_TRACE(pace.name);
        SpiderWatch watch;
        ASSERT_NO_FATAL_FAILURE(PlayWaveAlike(kFullChargeWave, pace, watch));
        EXPECT_GT(watch.steps[0].fired, 0) << "no charge came full";
        EXPECT_EQ(watch.steps[1].fired, watch.steps[0].fired);
        EXPECT_EQ(watch.steps[1].cut, watch.steps[0].cut);
        // Only the turn player's client makes the bullet, one for each charge (the last may still
        // be under way as the wave ends).
        const int bullets = watch.steps[0].bullets + watch.steps[1].bullets, charges = watch.steps[0].fired + watch.steps[0].cut;
        EXPECT_GE(bullets, charges);
        EXPECT_LE(bullets, charges + 1);
    }
    EXPECT_GT(held.heardWithTheBallsEnd, 0);
}

TEST(SpiderChargeRoom, TheLastLegHoldingTheBossFallingCallsTheAttackOffOnEveryClient) {
    // The leg falls in a play whose charge was asked for again after a cut: the boss still
    // watches its legs, and the turn player's client ends the attack for all.
    battle_test::WatcherHeldThroughTheBall held([](battle_test::BattleSetup& turnPlayer) {
        const auto bosses = battle_test::EnemiesOf<EnemySpiderBossController>(turnPlayer.world());
        return !bosses.empty() && bosses.front()->eventType == Step::Charge;
    });
    for (const battle_test::LatePace& pace : LatePaces(held)) {
        SCOPED_TRACE(pace.name);
        SpiderWatch watch;
        ASSERT_NO_FATAL_FAILURE(PlayWaveAlike(kFallingLegsWave, pace, watch));
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE("client " + std::to_string(i));
            EXPECT_EQ(watch.steps[i].calledOff, 1) << "the attack is called off once, as the last leg holding the boss falls";
            EXPECT_EQ(watch.steps[i].last, Step::None) << "no leg holds the boss: it asks no more";
        }
        EXPECT_GT(watch.steps[0].cut, 0) << "the leg fell in a charge asked for again";
        EXPECT_EQ(watch.steps[1].asked, watch.steps[0].asked);
        EXPECT_EQ(watch.asks.Total(), static_cast<uint64_t>(watch.steps[0].asked));
    }
}

}  // namespace
