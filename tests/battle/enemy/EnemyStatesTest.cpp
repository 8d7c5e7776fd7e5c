// The enemy base's states on a loaded battle: an appearance that lasts its time unhittable and
// takes a carried-over life once, a disappearance that leaves a living enemy waiting off the
// field for a revive and one asked to leave for good removed, a sleep of the battle's sleep time
// that ends in an appearance, and a reappearance that lands on the ground.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "engine/core/World.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Ovani::ObjectState;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyFlags;

class EnemyStates : public testing::Test {
protected:
    BattleWorld battle;
    EnemyBaseController* enemy = nullptr;

    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        enemy = battle.Do([&]() -> EnemyBaseController* {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 4}, {0, 180, 0}, 0, std::nullopt);
            const auto& list = battle.standIns->enemies->objects();
            auto* e = list.empty() ? nullptr : dynamic_cast<EnemyBaseController*>(list.back().get());
            if (e) e->SetUp(500, Ovani::AttributeID::Red, 0, 0, {});
            return e;
        });
        ASSERT_NE(enemy, nullptr);
        battle.Frames(1);
    }

    // Frames until the enemy is in `state`; how many it took (-1: not within `most`).
    int FramesUntil(ObjectState state, int most = 120) {
        for (int i = 0; i < most; ++i) {
            if (enemy->IsState(state)) return i;
            battle.Frames(1);
        }
        return enemy->IsState(state) ? most : -1;
    }
};

TEST_F(EnemyStates, AnAppearanceLastsItsTimeAndTakesACarriedLifeOnce) {
    battle.Do([&] {
        enemy->life = 120;
        enemy->AppearLife = 250;
        enemy->Appear();
    });
    EXPECT_TRUE(enemy->IsState(ObjectState::Appear));
    EXPECT_FALSE(enemy->isHit);
    EXPECT_EQ(enemy->life, 250);
    EXPECT_EQ(enemy->AppearLife, 0);
    // One second at 30 frames a second, then it waits, hittable.
    const int frames = FramesUntil(ObjectState::Wait);
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
    EXPECT_TRUE(enemy->isHit);
    // Its next appearance is at full life.
    battle.Do([&] { enemy->Appear(); });
    EXPECT_EQ(enemy->life, 500);
}

// An appearance sounds, but an empty place, the sand boss's reviving hand and a spider's leg
// come on silent.
TEST_F(EnemyStates, AnAppearanceSoundsButALegComesOnSilent) {
    const auto sound =
        battle.Do([&] { return Ovani::Battle::BattleSoundRecorder::ProvideTo(Engine::World::Current()); });
    for (const int32_t kind : {501, 248}) {
        SCOPED_TRACE(kind);
        const int appearSounds = sound->Count("SE(50005)");
        EnemyBaseController* made = battle.Do([&]() -> EnemyBaseController* {
            battle.registry->Entry(Ovani::ObjectID(kind), Ovani::ObjectTypeID::Enemy, {1, 0, 4}, {0, 180, 0}, 0, std::nullopt);
            auto* e = dynamic_cast<EnemyBaseController*>(battle.standIns->enemies->objects().back().get());
            if (!e) return nullptr;
            e->SetUp(500, Ovani::AttributeID::Red, 1, 0, {});
            e->Appear();
            return e;
        });
        ASSERT_NE(made, nullptr);
        battle.Frames(1);
        EXPECT_EQ(sound->Count("SE(50005)") - appearSounds, kind == 248 ? 0 : 1);
    }
}

TEST_F(EnemyStates, ALivingEnemyDisappearsToWaitForARevive) {
    battle.Do([&] {
        enemy->appearPosition = Engine::Vector3(1.0f, 0.0f, 6.0f);
        enemy->Disappear(false);
    });
    EXPECT_TRUE(enemy->IsState(ObjectState::DisAppear));
    // Not life-zero: a tenth of a second.
    for (int i = 0; i < 4; ++i) battle.Frames(1);
    EXPECT_TRUE(enemy->IsEnemyFlags(EnemyFlags::DisAppeared));
    EXPECT_TRUE(enemy->IsDisAppeared());
    EXPECT_FLOAT_EQ(enemy->position().z, 6.0f);
    EXPECT_FLOAT_EQ(enemy->sceneObject()->transform()->localScale().x, 0.0f);
    EXPECT_EQ(battle.standIns->enemies->Count(), 1u);
    // Revived, it stands again at its size; a second disappearance while waiting removes it.
    battle.Do([&] { enemy->Appear(); });
    EXPECT_FALSE(enemy->IsEnemyFlags(EnemyFlags::DisAppeared));
    EXPECT_FLOAT_EQ(enemy->sceneObject()->transform()->localScale().x, 1.0f);
    battle.Do([&] { enemy->Disappear(false); });
    for (int i = 0; i < 4; ++i) battle.Frames(1);
    battle.Do([&] { enemy->Disappear(false); });
    battle.Frames(2);
    EXPECT_EQ(battle.standIns->enemies->Count(), 0u);
}

TEST_F(EnemyStates, OneAskedToLeaveForGoodIsRemoved) {
    battle.Do([&] { enemy->Disappear(true); });
    for (int i = 0; i < 6 && battle.standIns->enemies->Count() > 0; ++i) battle.Frames(1);
    EXPECT_EQ(battle.standIns->enemies->Count(), 0u);
}

// It sleeps for the battle's sleep time, not its own default (5 s).
TEST_F(EnemyStates, ASleepLastsTheBattlesSleepTimeAndEndsInAnAppearance) {
    for (const float seconds : {1.0f, 0.5f}) {
        SCOPED_TRACE(seconds);
        battle.Do([&] {
            battle.director->enemySleepTime = seconds;
            enemy->Sleep();
        });
        EXPECT_TRUE(enemy->IsState(ObjectState::Sleep));
        EXPECT_FALSE(enemy->isHit);
        EXPECT_FLOAT_EQ(enemy->sleepTime, seconds);
        const int frames = FramesUntil(ObjectState::Appear);
        EXPECT_GE(frames, static_cast<int>(seconds * 30) - 1);
        EXPECT_LE(frames, static_cast<int>(seconds * 30) + 1);
    }
}

TEST_F(EnemyStates, AReappearanceLandsOnTheGround) {
    battle.Do([&] {
        enemy->groundHeight = 0.0f;
        enemy->set_position({0.0f, 3.0f, 4.0f});
        enemy->Reappear();
    });
    EXPECT_TRUE(enemy->IsState(ObjectState::Reappear));
    EXPECT_FALSE(enemy->isHit);
    const int frames = FramesUntil(ObjectState::Wait);
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 16);
    EXPECT_TRUE(enemy->isHit);
    EXPECT_FLOAT_EQ(enemy->position().y, 0.0f);
    EXPECT_FLOAT_EQ(enemy->position().z, 4.0f);
}

}  // namespace
