// The wind boss in two worlds of one room: its follower group's countdowns start a send cycle
// that the turn player alone asks for, each world moves its own gauge from the routine's calls,
// the auras follow the gauge, a stocked hurricane fires from the turn player after its stock
// time of live play, only the holder of the hurricane lock's token releases it, and nothing of
// the wind survives a suspend.
#include <gtest/gtest.h>

#include <string>

#include "ChargeBossRoom.h"

namespace {

using battle_test::BattleSetup;
using AeolusKindBoss = Ovani::Battle::EnemyTheAeolusController;
using Follower = Ovani::Battle::EnemyTheAeolusFollowerController;

constexpr uint32_t kGroup = 93101;

using WindRoom = battle_test::ChargeBossRoom<AeolusKindBoss, Follower>;

TEST(TheAeolusRoom, SendCyclesMoveTheGaugeAndAurasAlikeOnBothWorlds) {
    WindRoom r;
    r.Start({kGroup}, 2, 1.0f);
    BattleSetup &a = *r.w.a, &b = *r.w.b;
    r.w.room.Frames(25);
    // The countdowns ran out on the turn player's world; the other world, which plays the turn at
    // the pace its relays come in, counted none. The turn player asked once for the group's
    // routine, which has the followers attack.
    for (BattleSetup* s : {&a, &b}) {
        for (Follower* f : r.followers(*s)) {
            EXPECT_EQ(f->sendTimer->finished, s == &a);
            if (s == &b) {
                EXPECT_EQ(f->sendTimer->time, 0.0f);
            }
            EXPECT_FALSE(f->IsPreparedSendWind());
        }
    }
    EXPECT_EQ(r.boss(a).routineRequests, 1);
    EXPECT_EQ(r.boss(b).routineRequests, 0);
    EXPECT_EQ(r.boss(a).nowSupplyingList, std::vector<uint32_t>{kGroup});
    r.w.room.Frames(10);
    EXPECT_EQ(r.boss(a).routineRequests, 1);

    // What every world's send routine does: each arriving wind adds to its own gauge.
    const struct {
        int32_t add, gauge, auras;
    } steps[] = {{20, 20, 1}, {19, 39, 1}, {1, 40, 2}, {20, 60, 3}, {20, 80, 4}, {20, 100, 5}, {50, 100, 5}};
    for (const auto& step : steps) {
        for (BattleSetup* s : {&a, &b}) {
            s->Do([&] { r.boss(*s).SendWindPower(step.add); });
            EXPECT_EQ(r.boss(*s).currentWindGauge, step.gauge);
            EXPECT_EQ(r.boss(*s).eftAuras.Lit(), step.auras);
            EXPECT_TRUE(r.boss(*s).IsFullWindPower() == (step.gauge == 100));
        }
    }
    // The cycle ends on every world: the followers count again, the turn player's list is empty.
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            for (Follower* f : r.followers(*s)) {
                if (f->IsAbleToAttack()) f->Attack();
                EXPECT_TRUE(f->IsPreparedSendWind());
                f->StartWindSend();
                f->EndWindSend();
            }
            r.boss(*s).EndSendAndHurricane(kGroup);
            r.boss(*s).ResetWindPower();
        });
        for (Follower* f : r.followers(*s)) EXPECT_TRUE(f->IsState(Ovani::ObjectState::Wait));
        EXPECT_EQ(r.boss(*s).eftAuras.Lit(), 0);
    }
    EXPECT_TRUE(r.boss(a).nowSupplyingList.empty());
    r.ExpectAlike();
    r.w.room.Frames(21);
    EXPECT_EQ(r.boss(a).routineRequests, 2);
}

TEST(TheAeolusRoom, OnlyTheLockTokensHolderReleasesIt) {
    WindRoom r;
    r.Start({kGroup}, 1, 100.0f);
    AeolusKindBoss& boss = r.boss(*r.w.a);
    // Two cycles fill the gauge together: the first takes the lock and raises the hurricane.
    const uint32_t first = boss.TryLockHurricane();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(boss.TryLockHurricane(), 0u);
    // The second, which never held it, ends without freeing the first's.
    EXPECT_FALSE(boss.UnlockHurricane(0));
    EXPECT_FALSE(boss.UnlockHurricane(first + 1));
    EXPECT_TRUE(boss.IsHurricaneLocked());
    EXPECT_TRUE(boss.UnlockHurricane(first));
    EXPECT_FALSE(boss.IsHurricaneLocked());
    // A token once used frees nothing later.
    const uint32_t next = boss.TryLockHurricane();
    EXPECT_NE(next, first);
    EXPECT_FALSE(boss.UnlockHurricane(first));
    EXPECT_TRUE(boss.IsHurricaneLocked());
}

TEST(TheAeolusRoom, AStockedHurricaneFiresAfterItsStockTimeAndNothingSurvivesASuspend) {
    WindRoom r;
    r.Start({kGroup}, 1, 100.0f);
    BattleSetup &a = *r.w.a, &b = *r.w.b;
    // Without a master row the stock time is 5 s.
    EXPECT_FLOAT_EQ(r.boss(a).HurricaneStockFireTime, 5.0f);
    for (BattleSetup* s : {&a, &b}) s->Do([&] { r.boss(*s).StockHurricane(); });
    for (BattleSetup* s : {&a, &b}) {
        EXPECT_EQ(r.boss(*s).GetUpdateState(), AeolusKindBoss::UpdateState::HurricaneStocked);
        EXPECT_EQ(r.boss(*s).currentWindGauge, 100);
    }
    r.w.room.Frames(95);
    EXPECT_EQ(r.boss(a).routineRequests, 0);
    r.w.room.Frames(10);
    EXPECT_EQ(r.boss(a).routineRequests, 1);
    EXPECT_EQ(r.boss(b).routineRequests, 0);
    for (BattleSetup* s : {&a, &b}) s->Do([&] { r.boss(*s).EndHurricaneOnlySuccessfully(); });
    r.ExpectAlike();

    // The suspend file holds the enemy's own part only: a boss made again from it starts at 0 and
    // Normal, whatever its gauge was.
    for (BattleSetup* s : {&a, &b}) s->Do([&] { r.boss(*s).StockHurricane(); });
    a.Do([&] { r.boss(a).StackInterruptedData(); });
    const std::string line = a.registry->interruptedRecords().back().second;
    EXPECT_EQ(line.find("Wind"), std::string::npos);
    a.Do([&] {
        a.registry->Entry(Ovani::ObjectID(AeolusKindBoss::kObjectId), Ovani::ObjectTypeID::Enemy, {0, 0, 8}, {0, 180, 0}, 0, std::nullopt);
    });
    r.w.room.Frames(2);
    AeolusKindBoss* again = battle_test::EnemiesOf<AeolusKindBoss>(a).back();
    ASSERT_NE(again, &r.boss(a));
    a.Do([&] {
        again->LoadInterruptedData(line);
        again->NotifyFinishedEnemyPositionManagerAdd();
    });
    EXPECT_EQ(again->currentWindGauge, 0);
    EXPECT_EQ(again->GetUpdateState(), AeolusKindBoss::UpdateState::Normal);
}

}  // namespace
