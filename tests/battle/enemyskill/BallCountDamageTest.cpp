// Ball count damage in a battle built the shipping way (the enemy-skill wave of
// tests/fixtures/waves/write_wave.py groupskills: groups 0, 1 and 2 hold one enemy each), run as
// the room's message runs it, through the skill registry: the funnels rise and fly, each caster
// takes its damage off the wave's remaining turns, and the enemy turn waits for them. Then the
// gallery quest in a room of two: both clients take the same turns at the same barriers.
#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/actuator/SkillIds.h"
#include "battle/enemyskill/ActuateEnemySkillBallCountDamage.h"
#include "battle/flow/AppearFixture.h"
#include "battle/flow/GameManager.h"
#include "battle/skill/SkillManager.h"
#include "battle/standin/BattleStandIns.h"
#include "battle/standin/PresentationStandIns.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "net/room/AppNetworkManager.h"
#include "support/MasterFixtureLoader.h"

namespace battle_test {
namespace {

using Ovani::ActuateSkillParam;
using Ovani::GameStateID;
using Ovani::Battle::EnemyBaseController;
using Self = Ovani::Battle::ActuateEnemySkillBallCountDamage;

// Turn skill rows of tests/fixtures/master/quest: damage 2, 1 (Param1 1999), 5 and 6; 9204 has a
// Param1 of 1, which sets no damage.
constexpr uint32_t kDamage2 = 109001, kDamage1 = 109002, kDamage5 = 109003, kDamage6 = 109004, kNoDamage = 9204;
constexpr auto kSmall = static_cast<Ovani::EffectID>(Self::SmallFunnelEffect);
constexpr auto kBig = static_cast<Ovani::EffectID>(Self::BigFunnelEffect);
constexpr auto kHit = static_cast<Ovani::EffectID>(Self::HitEffect);

TEST(BallCountDamageRow, ReadsWholeUnitsWithItsDefaultsAndClamps) {
    struct Case {
        int32_t p1, p2, p3, p4, p5;
        int32_t damage;
        float step, rate, speed, stiffness;
    } cases[] = {
        {2000, 0, 0, 0, 0, 2, 0.3f, 1.4f, 2.2f, 0.37f},          // left at 0: the fractional defaults
        {999, -5, -5, -5, -5, 0, 0.3f, 1.4f, 2.2f, 0.37f},       // no damage below 1000
        {6999, 500, 2500, 2200, 0, 6, 0.0f, 2.0f, 2.0f, 0.37f},  // 500 is a step of 0 s, 2200 a speed of 2
        {1000, 1000, 1000, 9000, 9000, 1, 1.0f, 1.0f, 3.0f, 3.0f},  // the speed at most 3, the stiffness at most the speed
        {1000, 2500, 500, 500, 500, 1, 2.0f, 0.0f, 0.1f, 0.1f},     // a speed and stiffness of 0 are raised to 0.1
    };
    for (const Case& c : cases) {
        const auto v = Self::ValuesOf(c.p1, c.p2, c.p3, c.p4, c.p5);
        EXPECT_EQ(v.damage, c.damage) << c.p1;
        EXPECT_FLOAT_EQ(v.launchStep, c.step) << c.p2;
        EXPECT_FLOAT_EQ(v.radiusRate, c.rate) << c.p3;
        EXPECT_FLOAT_EQ(v.cycleSpeed, c.speed) << c.p4;
        EXPECT_FLOAT_EQ(v.stiffness, c.stiffness) << c.p5;
    }
    const auto angles = [](int32_t damage) {
        std::array<float, Self::kMostSmallFunnels> into{};
        return std::vector<float>(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(Self::SmallFunnelAngles(damage, into)));
    };
    EXPECT_EQ(angles(0), std::vector<float>{});
    EXPECT_EQ(angles(1), (std::vector<float>{0.0f}));
    EXPECT_EQ(angles(5), (std::vector<float>{0.0f, -30.0f, 30.0f, -60.0f, 60.0f}));
    EXPECT_EQ(angles(9).size(), Self::kMostSmallFunnels) << "written only as far as the room goes";
}

class BallCountDamage : public ::testing::Test {
protected:
    BallCountDamage() : host_(WaveBytes("groupskills", 51)) {
        battle.Start();
        UseWave(battle, host_);
        battle.Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/quest"); });
        started_ = StepUntil(battle.world(), [&] { return battle.director->CurrentState() == GameStateID::ServiceShot; }, 400);
    }
    void SetUp() override {
        ASSERT_TRUE(started_);
        for (int32_t g = 0; g < 3; ++g) {
            EnemyBaseController* e = Standing(g);
            ASSERT_NE(e, nullptr) << g;
            casters.push_back(e->guid().ToString());
        }
        battle.Do([&] { battle.director->set_remainingTurn(10); });
    }

    EnemyBaseController* Standing(int32_t g) {
        for (const auto& r : battle.standIns->enemies->objects()) {
            auto* e = dynamic_cast<EnemyBaseController*>(r.get());
            if (e && e->groupIndex == g && !e->IsDown()) return e;
        }
        return nullptr;
    }
    // Through the registry, as the room's handler of the enemy-turn action runs it.
    void Send(uint32_t skill, const std::string& guids) {
        battle.Do([&] {
            ActuateSkillParam p;
            p.isEnemy = true;
            p.skillTableID = skill;
            p.guidString = guids;
            battle.standIns->skills->ActuateEnemySkill(Ovani::EnemySkillIDs::BallCountDamage, p);
        });
    }
    std::string Join(size_t n) const {
        std::string out;
        for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + casters[i];
        return out;
    }
    void Seconds(float s) { battle.Frames(static_cast<int>(s / kFrame) + 2); }
    int32_t Remaining() { return battle.director->remainingTurn(); }
    bool AwaitersDone() { return battle.Do([&] { return battle.standIns->enemies->IsCompletedAllEnemyTurnAttackAwaiters(); }); }
    std::vector<const Ovani::Battle::EffectRecorder::Effect*> Of(Ovani::EffectID id) { return battle.standIns->effects->Of(id); }
    // The funnels' start times, from the first's.
    std::vector<double> Starts(Ovani::EffectID id) {
        std::vector<double> out;
        for (const auto* e : Of(id)) out.push_back(e->startTime - Of(id).front()->startTime);
        return out;
    }

    BattleWorld battle;
    std::vector<std::string> casters;

private:
    OneWaveHost host_;
    bool started_ = false;
};

// Within a frame of what was asked.
void ExpectTimes(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], kFrame * 1.01) << i;
}

TEST_F(BallCountDamage, EachDamageLaunchesItsFunnelsAndTakesItsTurns) {
    struct Case {
        uint32_t skill;
        size_t small, big;
        std::vector<double> starts;  // of the small funnels
        int32_t remaining;           // of 10
    } cases[] = {
        {kDamage1, 1, 0, {0.0}, 9},
        {kDamage5, 5, 0, {0.0, 0.1, 0.2, 0.3, 0.4}, 5},
        {kDamage6, 0, 1, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        battle.Do([&] { battle.director->set_remainingTurn(10); });
        const size_t smallBefore = Of(kSmall).size(), bigBefore = Of(kBig).size(), hitsBefore = Of(kHit).size();
        Send(c.skill, casters[0]);
        EXPECT_FALSE(AwaitersDone());
        Seconds(0.5f);
        ASSERT_EQ(Of(kSmall).size() - smallBefore, c.small);
        ASSERT_EQ(Of(kBig).size() - bigBefore, c.big);
        if (c.small) {
            std::vector<double> starts;
            for (size_t i = smallBefore; i < Of(kSmall).size(); ++i) starts.push_back(Of(kSmall)[i]->startTime - Of(kSmall)[smallBefore]->startTime);
            ExpectTimes(starts, c.starts);
        }
        // Rise (at most 1 s after the last launch), flight (0.7 s), hit, then 1 s.
        EXPECT_EQ(Remaining(), 10);
        Seconds(2.0f);
        EXPECT_EQ(Remaining(), c.remaining);
        EXPECT_EQ(Of(kHit).size() - hitsBefore, 1u);
        Seconds(1.2f);
        EXPECT_TRUE(AwaitersDone());
        // The funnels are gone once the routine ends.
        for (size_t i = smallBefore; i < Of(kSmall).size(); ++i) EXPECT_TRUE(Of(kSmall)[i]->destroyed);
        for (size_t i = bigBefore; i < Of(kBig).size(); ++i) EXPECT_TRUE(Of(kBig)[i]->destroyed);
        battle.Do([&] { battle.standIns->enemies->ClearEnemyTurnAttackAwaiters(); });
    }
}

TEST_F(BallCountDamage, ThreeCastersStartAStepApartAndNeverTakeTheCountBelowZero) {
    Send(kDamage2, Join(3));
    Seconds(1.0f);
    // Two funnels each, 0.1 s apart, the casters 0.3 s apart.
    ExpectTimes(Starts(kSmall), {0.0, 0.1, 0.3, 0.4, 0.6, 0.7});
    Seconds(4.0f);
    EXPECT_EQ(Remaining(), 10 - 3 * 2);
    EXPECT_EQ(Of(kHit).size(), 3u);
    EXPECT_TRUE(AwaitersDone());

    battle.Do([&] { battle.director->set_remainingTurn(3); });
    Send(kDamage2, Join(3));
    Seconds(5.0f);
    EXPECT_EQ(Remaining(), 0);
}

TEST_F(BallCountDamage, ACasterDestroyedInFlightCancelsOnlyItsOwnFunnels) {
    Send(kDamage2, Join(3));
    Seconds(0.5f);
    EnemyBaseController* second = Standing(1);
    ASSERT_NE(second, nullptr);
    battle.Do([&] { Engine::DestroyImmediate(second->sceneObject()); });
    Seconds(4.0f);
    // The second caster's two funnels (launched 0.3 and 0.4 s in) were cleared; the others hit.
    EXPECT_EQ(Of(kSmall).size(), 6u);
    EXPECT_EQ(Of(kHit).size(), 2u);
    EXPECT_EQ(Remaining(), 10 - 2 * 2);
    EXPECT_TRUE(AwaitersDone());
    for (const auto* f : Of(kSmall)) EXPECT_TRUE(f->destroyed);
}

TEST_F(BallCountDamage, RefusedInputTakesNothingAndLogsWhy) {
    // The row sets no damage: one error per caster, no funnel.
    {
        Engine::LogCapture log;
        Send(kNoDamage, Join(2));
        Seconds(3.0f);
        EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "ダメージパラメーターが設定されていません ( Skill Table ID: 9204, Param1: 1 )"));
        EXPECT_TRUE(Of(kSmall).empty());
        EXPECT_EQ(Remaining(), 10);
    }
    // A hostile peer's list: far more entries than there are enemies, garbage among them. It is
    // cut to the number of enemies with the parameter-count error; the entries that name no
    // enemy are skipped.
    {
        const size_t enemies = battle.Do([&] { return battle.standIns->enemies->Lists().size(); });
        std::string list = "not-a-guid,," + Engine::Guid::NewGuid().ToString() + "," + casters[0];
        for (int i = 0; i < 200; ++i) list += "," + casters[1];
        Engine::LogCapture log;
        Send(kDamage1, list);
        // Each entry a launch step (0.3 s) after the one before it, the skipped ones included.
        Seconds(0.3f * static_cast<float>(enemies));
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "パラメーターの数が合っていません"));
        // The first enemy once and the second as often as the cut leaves room for.
        const size_t launched = enemies - 3;
        EXPECT_EQ(Of(kSmall).size(), launched);
        Seconds(8.0f);
        EXPECT_EQ(Remaining(), std::max<int32_t>(0, 10 - static_cast<int32_t>(launched)));
        EXPECT_TRUE(AwaitersDone());
    }
}

// The enemy turn holds until the funnels are done: the state leaves EnemyAttack only after them.
TEST_F(BallCountDamage, TheEnemyTurnWaitsForTheFunnels) {
    Send(kDamage6, casters[0]);
    battle.Do([&] { battle.director->ChangeState(GameStateID::EnemyAttack); });
    Seconds(1.0f);
    EXPECT_FALSE(AwaitersDone());
    EXPECT_EQ(battle.director->CurrentState(), GameStateID::EnemyAttack);
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return battle.director->CurrentState() != GameStateID::EnemyAttack; }, 300));
    EXPECT_TRUE(AwaitersDone());
    EXPECT_EQ(Remaining(), 4);
}

// The gallery's three casters in a room of two built the shipping way: the turn player's enemy
// turn sends the message, both clients take the same turns, and every barrier agrees.
// (No step of the battle raises the wave's count from 0, and a ball dying at 0 ends its turn, so
// in play the funnels ask for turns the count cannot give; both clients ask for the same.)
TEST(BallCountDamageRoom, BothClientsTakeTheSameTurnsAtEveryBarrier) {
    auto taken = std::make_shared<std::vector<int64_t>>(2, 0);
    const auto run = PlayGalleryRoom(2, 9015, {}, 36000, GalleryScript(), [taken](BattleRoom& room, long long) {
        for (size_t i = 0; i < 2; ++i) (*taken)[i] = room.battle(i).director->waveTurnsTaken;
    });
    ASSERT_NO_FATAL_FAILURE(ExpectAllWonAlike(run));
    EXPECT_GT((*taken)[0], 0);
    EXPECT_EQ((*taken)[1], (*taken)[0]);
    EXPECT_NE(run.digests[0].back().find(" remaining=0"), std::string::npos) << run.digests[0].back();
}

}  // namespace
}  // namespace battle_test
