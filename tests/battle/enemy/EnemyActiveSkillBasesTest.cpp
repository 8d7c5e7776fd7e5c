// The countdown and weakness bases on a loaded battle, with the tail-weakness boss as the kind
// that stands on them: the blink steps of a countdown, the resume of its step, the charge that a
// kill, the enemies' attack, weak-point hits or a body hit end (or do not), the thresholds and
// their gauge markers, and the trigger sign that 1074 brings to the enemies.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyTailWeaknessBodyController.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/standin/PresentationStandIns.h"
#include "engine/core/Cancellation.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Ovani::ObjectState;
using Ovani::Battle::CountDownExecActiveSkillEnemyInterruptedData;
using Ovani::Battle::EnemyManager;
using Ovani::Battle::EnemyTailWeaknessBodyController;
using Ovani::Battle::EnemyTailWeaknessTailController;

constexpr float kFrame = 1.0f / 30.0f;

std::vector<Ovani::Table::EnemyActiveAttackInfo> Attacks(std::initializer_list<uint32_t> skills) {
    std::vector<Ovani::Table::EnemyActiveAttackInfo> out;
    for (uint32_t s : skills) {
        Ovani::Table::EnemyActiveAttackInfo info;
        info.EnemySkillTableID = s;
        info.TargetGroupIndices = std::vector<int32_t>{0};
        out.push_back(info);
    }
    return out;
}

class ActiveSkillBases : public testing::Test {
protected:
    BattleWorld battle;
    EnemyTailWeaknessBodyController* boss = nullptr;
    EnemyTailWeaknessTailController* tail = nullptr;
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sounds;

    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        sounds = battle.Do([&] { return Ovani::Battle::BattleSoundRecorder::ProvideTo(battle.world()); });
        battle.Do([&] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/served");
            battle.registry->Entry(Ovani::ObjectID(214), Ovani::ObjectTypeID::Enemy, {0, 0, 6}, {0, 180, 0}, 0, std::nullopt);
            boss = Last<EnemyTailWeaknessBodyController>();
            ASSERT_NE(boss, nullptr);
            boss->enemyParameterTableID = 92011;
            ASSERT_TRUE(boss->InitParameter());
            boss->SetUp(0, boss->attributeID, 0, 0, {});
            Ovani::Battle::CopySlotList(boss->activeAttackInfos, Attacks({92101, 92102}));
            boss->AddLifeGauge();
            battle.registry->Entry(Ovani::ObjectID(215), Ovani::ObjectTypeID::Enemy, {0, 0, 7}, {0, 180, 0}, 0, std::nullopt);
            tail = Last<EnemyTailWeaknessTailController>();
            ASSERT_NE(tail, nullptr);
            boss->AddChild(tail);
            boss->Appear();
        });
        ASSERT_NE(tail, nullptr);
        battle.Frames(40);
    }

    template <class T>
    T* Last() {
        const auto& list = battle.standIns->enemies->objects();
        return list.empty() ? nullptr : dynamic_cast<T*>(list.back().get());
    }
    EnemyManager& Enemies() { return *EnemyManager::Of(battle.world()); }
    // The boss's life gauge as the battle screen draws it.
    const Ovani::Battle::LifeGaugeRecord& Gauge() const {
        return *dynamic_cast<const Ovani::Battle::LifeGaugeRecord*>(boss->lifeGaugeItemController);
    }
    const Ovani::Battle::EffectRecorder::Effect* Muzzle() const {
        return dynamic_cast<const Ovani::Battle::EffectRecorder::Effect*>(boss->activeSkillMuzzleEffect);
    }
    // The turn passes with the boss at `percent` of its life.
    void PlayerChangeAt(int32_t percent) {
        battle.Do([&] {
            boss->life = boss->maxlife * percent / 100;
            Enemies().NotifyEndPlayerChange();
        });
    }
};

TEST_F(ActiveSkillBases, ABossAppearsWithItsParametersAndTwoMarkers) {
    EXPECT_FLOAT_EQ(boss->weakDamageRate, 2.0f);
    EXPECT_FLOAT_EQ(boss->activeSkillTriggerHPRate1, 0.7f);
    EXPECT_FLOAT_EQ(boss->activeSkillTriggerHPRate2, 0.4f);
    EXPECT_FLOAT_EQ(boss->activeSkillExecutionTime, 6.0f);
    // 10000 of 5000: a tenth of the life.
    EXPECT_EQ(boss->activeSkillCancelWeakDamageLimit, 500);
    ASSERT_EQ(boss->gaugeMarkerControllerList.size(), 2u);
    EXPECT_EQ(boss->gaugeMarkerControllerList[0].rate, 70);
    EXPECT_EQ(boss->gaugeMarkerControllerList[1].rate, 40);
    // The two thresholds are drawn on the battle screen's gauge, not only kept.
    ASSERT_NE(boss->lifeGaugeItemController, nullptr);
    ASSERT_EQ(Gauge().markers.items.size(), 2u);
    EXPECT_EQ(Gauge().markers.items[0].rate, 70);
    EXPECT_EQ(Gauge().markers.items[1].rate, 40);
    EXPECT_TRUE(Gauge().markers.items[0].visible && Gauge().markers.items[1].visible);
    EXPECT_EQ(boss->tailController, tail);
    EXPECT_EQ(boss->weakEnemyObject, tail);
    // The tail's model is the boss's weak point.
    ASSERT_TRUE(tail->meshRenderer);
    EXPECT_EQ(boss->weaknessRenderer.get(), tail->meshRenderer.get());
    EXPECT_FALSE(tail->isHit);
}

TEST_F(ActiveSkillBases, TheBlinkShortensStepByStepAndAJumpAdvancesOneStep) {
    struct Case {
        const char* what;
        float blinkShareAtStep;  // share of the running blink when the step is taken
        float expectedPeriod;
    };
    battle.Do([&] {
        boss->InitCountDownAndBlinkMaterial(6.0f, 3);
        EXPECT_FLOAT_EQ(boss->blinkTime, 1.0f);
        EXPECT_FLOAT_EQ(boss->blinkTimer.Time(), 1.0f);
        // Up to 2 s: the first period.
        boss->UpdateCountDownTimer(1.9f);
        EXPECT_EQ(boss->state, 0);
        for (const Case& c : {Case{"at 2 s, a quarter into a blink", 0.25f, 0.5f * 1.25f},
                              Case{"at 4 s, at the end of a blink", 0.0f, 1.0f / 3.0f}}) {
            boss->blinkTimer.SetTimer(c.blinkShareAtStep * boss->blinkTimer.Time());
            const int before = boss->state;
            boss->UpdateCountDownTimer(2.0f);
            EXPECT_EQ(boss->state, before + 1) << c.what;
            EXPECT_NEAR(boss->blinkTimer.Time(), c.expectedPeriod, 1e-5f) << c.what;
            EXPECT_FLOAT_EQ(boss->blinkTimer.Timer(), 0.0f) << c.what;
        }
        // A frame that jumps over two thresholds takes one step.
        boss->InitCountDownAndBlinkMaterial(6.0f, 3);
        boss->UpdateCountDownTimer(4.5f);
        EXPECT_EQ(boss->state, 1);
        boss->EndCountDownTimer();
        EXPECT_TRUE(boss->IsCountDouwnTimerFinish());
    });
}

TEST_F(ActiveSkillBases, AResumedCountdownTakesTheBasePeriodOfItsStep) {
    for (int32_t step : {0, 2}) {
        battle.Do([&] {
            boss->InitCountDownAndBlinkMaterial(6.0f, 3);
            CountDownExecActiveSkillEnemyInterruptedData record;
            record.blinkState = step;
            boss->countDownInterruptedData = record;
            boss->ResumeInitEvent(0.0f);
            EXPECT_EQ(boss->state, step);
            EXPECT_FLOAT_EQ(boss->blinkTimer.Time(), boss->blinkTime / static_cast<float>(step + 1)) << step;
        });
    }
}

TEST_F(ActiveSkillBases, TheDeeperThresholdReservesOnlyItsSkillAndTheSignComesThrough1074) {
    PlayerChangeAt(35);
    EXPECT_TRUE(boss->isReservationOneTimeActiveSkill);
    EXPECT_EQ(boss->targetMarkerIndex, 2);
    // The second active attack is the one whose skill names the second threshold.
    EXPECT_EQ(boss->useActiveSkillInfoIndex, 1);
    ASSERT_TRUE(boss->countDownTimer.has_value());
    EXPECT_FLOAT_EQ(boss->countDownTimer->Time(), 6.0f);
    // The trigger sign reaches every charging enemy through the manager.
    battle.Do([&] { Enemies().NotifyGameStateInitEnemyActiveSkillTriggerSign(); });
    EXPECT_NE(boss->activeSkillSignEffect, nullptr);
    EXPECT_FALSE(boss->gaugeMarkerControllerList[0].visible);
    EXPECT_FALSE(boss->gaugeMarkerControllerList[1].visible);
    EXPECT_TRUE(boss->gaugeMarkerControllerList[1].animated);
    // The screen's gauge hides them alike: the deeper one with its animation, the first at once.
    const auto& drawn = Gauge().markers.items;
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FALSE(drawn[0].visible);
    EXPECT_FALSE(drawn[0].animated);
    EXPECT_FALSE(drawn[1].visible);
    EXPECT_TRUE(drawn[1].animated);
    // Fired: both thresholds are used up.
    battle.Do([&] { boss->ExecActiveSkillResetParam(); });
    EXPECT_FALSE(boss->isReservationOneTimeActiveSkill);
    EXPECT_FLOAT_EQ(boss->activeSkillTriggerHPRate1, 0.0f);
    EXPECT_FLOAT_EQ(boss->activeSkillTriggerHPRate2, 0.0f);
}

TEST_F(ActiveSkillBases, NoReservationAboveTheThresholdsOrForSkillsOfNoThreshold) {
    PlayerChangeAt(80);
    EXPECT_FALSE(boss->isReservationOneTimeActiveSkill);
    battle.Do([&] { Ovani::Battle::CopySlotList(boss->activeAttackInfos, Attacks({92104})); });
    PlayerChangeAt(35);
    EXPECT_FALSE(boss->isReservationOneTimeActiveSkill);
    EXPECT_EQ(boss->useActiveSkillInfoIndex, -1);
}

class Charging : public ActiveSkillBases {
protected:
    void SetUp() override {
        ActiveSkillBases::SetUp();
        PlayerChangeAt(60);
        ASSERT_TRUE(boss->isReservationOneTimeActiveSkill);
        battle.Do([&] { Enemies().NotifyGameStateInitPlay(); });
        ASSERT_TRUE(boss->IsState(ObjectState::Event));
    }
};

TEST_F(Charging, TheTailIsHittableOnlyWhileTheBossCharges) {
    EXPECT_TRUE(boss->isEnableActiveSkill);
    battle.Frames(1);
    EXPECT_TRUE(tail->isHit);
    EXPECT_NE(boss->chargeLoopSound, 0u);
    battle.Do([&] { Enemies().NotifyGameStateInitEnemyAttack(); });
    // An unfinished charge is dropped at the enemies' attack.
    EXPECT_TRUE(boss->IsState(ObjectState::Wait));
    EXPECT_TRUE(boss->IsCountDouwnTimerFinish());
    EXPECT_FALSE(boss->isEnableActiveSkill);
    battle.Frames(1);
    EXPECT_FALSE(tail->isHit);
}

// The tail keeps to the body's tail bone as the model moves it: its place, its turn and its scale.
TEST_F(Charging, TheTailTakesItsBonesPoseEveryFrame) {
    ASSERT_TRUE(boss->tailBoneObject);
    Engine::Transform* bone = boss->tailBoneObject->transform();
    battle.Do([&] {
        bone->set_localPosition({0.5f, 1.0f, 2.0f});
        bone->set_localRotation(Engine::Quaternion::Euler(0.0f, 30.0f, 0.0f));
        bone->set_localScale({1.0f, 1.0f, 2.0f});
    });
    battle.Frames(1);
    EXPECT_EQ(tail->transform()->position(), bone->position());
    EXPECT_EQ(tail->transform()->rotation(), bone->rotation());
    EXPECT_EQ(tail->transform()->localScale(), Engine::Vector3(1.0f, 1.0f, 2.0f));
}

TEST_F(Charging, WeakHitsCountScaledTowardTheLimitAndCancelTheCharge) {
    const int32_t before = boss->life;
    // 100 on the tail is 200 on the boss, with a weak rate of 2.
    battle.Do([&] { tail->Damage(100, {0, 0, 1}, true, true); });
    EXPECT_EQ(boss->activeSkillCancelTakeWeakDamage, 200);
    EXPECT_LT(boss->life, before);
    EXPECT_FALSE(boss->isActiveSkillCancel);
    battle.Do([&] { tail->Damage(150, {0, 0, 1}, true, true); });
    EXPECT_EQ(boss->activeSkillCancelTakeWeakDamage, 500);
    EXPECT_TRUE(boss->isActiveSkillCancel);
    EXPECT_FALSE(boss->isEnableActiveSkill);
    EXPECT_EQ(boss->chargeLoopSound, 0u);
    // The cancel motion plays out, then the boss waits.
    for (int i = 0; i < 60 && boss->IsState(ObjectState::Event); ++i) battle.Frames(1);
    EXPECT_TRUE(boss->IsState(ObjectState::Wait));
}

TEST_F(Charging, ABodyHitLowersLifeButKeepsTheCharge) {
    const int32_t before = boss->life;
    battle.Do([&] { boss->Damage(300, {0, 0, 1}, true, true); });
    EXPECT_LT(boss->life, before);
    EXPECT_TRUE(boss->IsState(ObjectState::Event));
    EXPECT_TRUE(boss->isEnableActiveSkill);
    EXPECT_EQ(boss->activeSkillCancelTakeWeakDamage, 0);
}

TEST_F(Charging, KillingTheChargingBossStopsItsLoopCancelsItsRoutineAndRemovesTheTail) {
    ASSERT_NE(boss->ActiveAttackCancellationTokenSource, nullptr);
    const Engine::CancellationToken token = boss->ActiveAttackCancellationTokenSource->Token();
    const uint64_t loop = boss->chargeLoopSound;
    ASSERT_NE(loop, 0u);
    battle.Do([&] { boss->Damage(boss->life + 1000, {0, 0, 1}, true, true); });
    battle.Frames(2);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(boss->chargeLoopSound, 0u);
    EXPECT_FALSE(sounds->With("StopSELoop").empty());
    EXPECT_EQ(boss->tailController, nullptr);
    EXPECT_TRUE(tail->IsState(ObjectState::DisAppear) || tail->IsEnemyFlags(Ovani::Battle::EnemyFlags::DisAppeared));
}

TEST_F(Charging, TheShotEffectShowsOnceInTheLastSecondAndFliesToWhereItLands) {
    const auto shots = [&] {
        const auto& all = battle.standIns->effects->effects;
        return std::count_if(all.begin(), all.end(), [](const auto& e) { return e->id == static_cast<Ovani::EffectID>(159); });
    };
    // The countdown advances only while the shot is live; run it straight.
    battle.Do([&] {
        for (int i = 0; i < 4 * 30; ++i) boss->UpdateCountDownTimer(kFrame);
    });
    EXPECT_EQ(shots(), 0);
    battle.Do([&] {
        boss->countDownTimer->SetTimer(5.2f);
        // One update in the last second shows it; the next does not again.
        boss->ResumeChargeEffectScale(boss->countDownTimer->GetRate());
        boss->ResumeChargeEffectScale(boss->countDownTimer->GetRate());
    });
    EXPECT_EQ(shots(), 1);
    EXPECT_TRUE(boss->createActiveSkillEffect);
    // The skill's routine flies the shown effect from the muzzle to where it lands.
    const auto* shot = *std::find_if(battle.standIns->effects->effects.begin(), battle.standIns->effects->effects.end(),
                                     [](const auto& e) { return e->id == static_cast<Ovani::EffectID>(159); });
    const Engine::Vector3 muzzle = boss->GetActiveSkillMuzzlePosition(), landing = boss->ActiveSkillRandingPosition();
    battle.Do([&] { boss->MoveActiveSkillBulletEffect(0.5f); });
    EXPECT_EQ(shot->position, muzzle + (landing - muzzle) * 0.5f);
    battle.Do([&] { boss->MoveActiveSkillBulletEffect(1.0f); });
    EXPECT_EQ(shot->position, landing);
    EXPECT_EQ(shot->moves, 2);
}

// The muzzle effect grows with the countdown from nothing, shrinks away over the hide time once the
// charge is over, and both charge effects are hidden under the union vorch's performance and
// shown again after it.
TEST_F(Charging, TheMuzzleGrowsWithTheChargeShrinksAwayAndHidesUnderThePerformance) {
    const auto* muzzle = Muzzle();
    ASSERT_NE(muzzle, nullptr);
    EXPECT_EQ(muzzle->scale, Engine::Vector3());
    battle.Do([&] {
        boss->countDownTimer->SetTimer(5.4f);
        boss->ResumeChargeEffectScale(boss->countDownTimer->GetRate());
    });
    EXPECT_NEAR(muzzle->scale.x, 0.9f, 1e-5f);
    EXPECT_EQ(muzzle->scale.x, muzzle->scale.y);
    EXPECT_EQ(muzzle->scale.x, muzzle->scale.z);
    const auto* shot = dynamic_cast<const Ovani::Battle::EffectRecorder::Effect*>(boss->activeSkillBulletEffect);
    ASSERT_NE(shot, nullptr);
    battle.Do([&] { Enemies().NotifyUnionVorchPerformance(true); });
    EXPECT_EQ(muzzle->alpha, 0.0f);
    EXPECT_EQ(shot->alpha, 0.0f);
    battle.Do([&] { Enemies().NotifyUnionVorchPerformance(false); });
    EXPECT_EQ(muzzle->alpha, 1.0f);
    EXPECT_EQ(shot->alpha, 1.0f);
    // Dropped at the enemies' attack: half the hide time later it stands at half its size, and
    // it is stopped once the hide time is over.
    battle.Do([&] { Enemies().NotifyGameStateInitEnemyAttack(); });
    const int half = static_cast<int>(boss->activeSkillEffectHideTime / 2.0f / kFrame + 0.5f);
    battle.Frames(half);
    EXPECT_NEAR(muzzle->scale.x, 0.5f, 0.07f);
    EXPECT_FALSE(muzzle->stopped);
    battle.Frames(half + 2);
    EXPECT_TRUE(muzzle->stopped);
    EXPECT_EQ(boss->activeSkillMuzzleEffect, nullptr);
}

}  // namespace
