// A bullet's own skill effect type on a solo battle built the shipping way: the bullet manager
// gives each bullet its player skill effect's type when it adds it, and a reused bullet starts
// with none; while the cross laser's beams fade, a special ball whose move is no active buff keeps
// its time only while a fading bullet's type is no active buff either.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/BallManager.h"
#include "battle/field/SkillEffectCheck.h"
#include "battle/skill/BallKinds.h"
#include "battle/standin/BattleStandIns.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Ovani::BulletManager;
using Ovani::SkillEffectTypeID;

constexpr uint32_t kActiveCross = 9601;  // tests/fixtures/master/lasers: an active skill

struct FadeClock {
    SkillEffectTypeID typeOnAdd = SkillEffectTypeID::Invalid;
    float before = 0, during = 0;
    bool fading = false, holding = false;
};

// Card 0's super ball (a move of no type, 20 s) in play; the cross laser fired beside it, its
// bullets then given `bulletType`; the ball's skill time as the beams stand and a second later.
FadeClock RunBesideTheCross(SkillEffectTypeID bulletType) {
    FadeClock out;
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    battle.Do([&] {
        OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
        OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/lasers");
    });
    auto table = battle.Do([&] {
        return battle.pools->LoadTable<Ovani::PlayerSkillTable>(Engine::AssetReference("guid-playerskilltable"));
    });
    for (int i = 0; i < 30 && !table.IsCompleted(); ++i) battle.Frames(1);
    if (!table.IsCompleted() || table.IsFaulted() || !table.Result()) {
        ADD_FAILURE() << "no player skill table";
        return out;
    }
    constexpr uint32_t kMove = 9901;
    battle.Do([&] {
        battle.pools->cachedPlayerSkillTable = table.Result();
        auto& card = battle.standIns->quest->cards[0];
        card.specialMove = kMove;
        card.specialMoveBallSkill = static_cast<int32_t>(Ovani::BallSkillIDs::SuperBall);
        card.specialMoveTimeMs = 20000;
        card.specialMoveEffectType = static_cast<int32_t>(SkillEffectTypeID::Invalid);
        battle.director->set_isPlay(true);
        battle.balls->Create(Ovani::BallObjectIDs::Ball_SuperBall, 0, {0, 0, -5}, {0, 0, 0}, 20000, Ovani::ObjectState::Wait,
                             kMove, 0.0f, 20000, 0.0f, 0, 0.0f);
    });
    battle.Frames(10);
    battle.Do([&] {
        Ovani::BulletCreateParam cross;
        cross.SkillTableID = kActiveCross;
        cross.AttackPower = 100;
        BulletManager::Of(battle.world())->CreateBullet(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::CrossLaser), 0, {3, 0, 0}, {},
                                                        &cross);
    });
    battle.Frames(2);
    battle.Do([&] {
        BulletManager& bullets = *BulletManager::Of(battle.world());
        EXPECT_FALSE(bullets.Lists().empty());
        for (const auto& ref : bullets.Lists()) {
            if (ref.get()) out.typeOnAdd = ref->skillEventCheck.SkillTEffectypeID();
            if (ref.get()) ref->skillEventCheck.set_SkillTEffectypeID(bulletType);
        }
        out.before = battle.balls->CurrentBallController()->BallSkillLife;
    });
    battle.Frames(30);
    battle.Do([&] {
        BulletManager& bullets = *BulletManager::Of(battle.world());
        out.during = battle.balls->CurrentBallController()->BallSkillLife;
        out.fading = bullets.IsAnyOneFadeFlag();
        out.holding = bullets.IsAnyFadingBulletHoldingSkillTime();
    });
    return out;
}

TEST(BulletSkillEffectCheck, AFadingBulletHoldsASpecialBallsTimeUnlessItsSkillIsAnActiveBuff) {
    struct Case {
        SkillEffectTypeID bulletType;
        bool holds;
    };
    for (const Case& c : {Case{SkillEffectTypeID::Active, true}, Case{SkillEffectTypeID::Invalid, true},
                          Case{SkillEffectTypeID::Buff_Passive, true}, Case{SkillEffectTypeID::Buff_Active, false}}) {
        SCOPED_TRACE(static_cast<int>(c.bulletType));
        const FadeClock k = RunBesideTheCross(c.bulletType);
        // The laser's bullets came with their skill effect's type.
        EXPECT_EQ(k.typeOnAdd, SkillEffectTypeID::Active);
        EXPECT_TRUE(k.fading);
        EXPECT_EQ(k.holding, c.holds);
        EXPECT_LT(k.before, 20.0f);
        if (c.holds) {
            EXPECT_FLOAT_EQ(k.during, k.before);
        } else {
            EXPECT_LT(k.during, k.before - 0.5f);
        }
    }
}

TEST(BulletSkillEffectCheck, AReusedBulletStartsWithoutAType) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    auto* bullet = battle.Do([&]() -> Ovani::BulletBaseController* {
        battle.registry->Entry(battle_test::RecordingIDs::Bullet, Ovani::ObjectTypeID::Bullet, {0, 0, 0}, {0, 0, 0}, 0, std::nullopt);
        return dynamic_cast<Ovani::BulletBaseController*>(battle.registry->lists().back().get());
    });
    ASSERT_NE(bullet, nullptr);
    battle.Do([&] {
        bullet->skillEventCheck.set_SkillTEffectypeID(SkillEffectTypeID::Buff_Active);
        bullet->Initialize();
        EXPECT_EQ(bullet->skillEventCheck.SkillTEffectypeID(), SkillEffectTypeID::Invalid);
    });
}

}  // namespace
