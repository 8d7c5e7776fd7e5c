// Two client worlds in one room, both with the same card abilities and the turn player's ball on
// the field: the turn player's critical hit reaches the other client with its hit record, so both
// rate it alike and the enemy keeps the same life everywhere; a damage without a record takes no
// hit-dependent rate on either.
#include <gtest/gtest.h>

#include <optional>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyDamageCalculation.h"
#include "battle/flow/GameManager.h"
#include "battle/skill/AbilityManager.h"
#include "battle/standin/BattleStandIns.h"

namespace {

using battle_test::BattleSetup;
using Ovani::AttributeID;
using Ovani::Battle::EnemyBaseController;
namespace Calc = Ovani::EnemyDamageCalculation;

EnemyBaseController* EnemyOf(BattleSetup& s) {
    const auto& enemies = s.standIns->enemies->objects();
    return enemies.empty() ? nullptr : dynamic_cast<EnemyBaseController*>(enemies.back().get());
}

TEST(AbilityRoom, TheHitRecordTravelsWithTheDamageSoBothClientsRateItAlike) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(1000);
    for (BattleSetup* s : {&a, &b}) {
        s->standIns->quest->cards[0].abilityEffects = {
            {static_cast<uint32_t>(Ovani::AbilityEffectID::UpCriticalDamage), static_cast<uint32_t>(Ovani::AbilityTriggerID::AlWays), 0,
             0, 1000}};
    }
    a.Do([&] {
        a.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 3}, {0, 180, 0}, 0, std::nullopt);
        a.balls->Create(Ovani::ObjectIDs::Ball_Normal, 0, {0, 0, -5}, {0, 0, 0}, 20000, Ovani::ObjectState::Wait, 1, 0.0f, 20000,
                        0.0f, 0, 0.0f);
    });
    room.Frames(5);
    for (BattleSetup* s : {&a, &b}) {
        ASSERT_NE(EnemyOf(*s), nullptr);
        ASSERT_NE(s->Do([&] { return s->balls->CurrentBallController(); }), nullptr);
        s->Do([&] { EnemyOf(*s)->SetUp(100000, AttributeID::Blue, 0, 0, {}); });
    }
    const Calc::HitFactors critical = Calc::FactorsOfHit(true, AttributeID::Red, AttributeID::Blue);
    struct Case {
        const char* what;
        bool withRecord;
        float rate;
    };
    const Case cases[] = {{"with the hit record", true, 2.0f}, {"without a record", false, 1.0f}};
    int32_t life = 100000;
    uint32_t combo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a.Do([&] {
            std::optional<Ovani::EnemyHitInfomation> hit;
            if (c.withRecord) {
                hit = Ovani::EnemyHitRecord(a.standIns->abilities->RegisterInEnemyHitDictionary(
                    {true, Ovani::BulletShooterType::PlayerSkill, 0, 1000, AttributeID::Red, AttributeID::Blue}));
            }
            Ovani::AppNetworkManager::Current().EnemyDamage(*EnemyOf(a), 1300, true, Engine::Vector3(),
                                                           static_cast<int32_t>(AttributeID::Red), false, 0, true, true, hit);
        });
        // Past the enemy's window after a hit, in which it takes nothing.
        room.Frames(30);
        life -= Calc::DamageTaken(1300, critical, Calc::AbilityRates{c.rate, 1.0f, 1.0f, 0});
        combo += 5;  // a critical hit's combo
        for (BattleSetup* s : {&a, &b}) {
            s->Do([&] {
                EXPECT_EQ(EnemyOf(*s)->life, life);
                EXPECT_EQ(s->director->deckHp->ComboCount(), combo);
            });
        }
    }
}

}  // namespace
