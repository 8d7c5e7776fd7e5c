// What the enemy manager gives the battle screen and the special-shot gauge on a loaded solo
// battle: the target gauges of a boss-dead wave from its boss list (the standing bosses' summed
// life when the wave names its bosses' kinds, the charge gauge when a boss charges an active
// attack), and the charge a death brings (the kind's value, raised and rated by the abilities,
// sent once by the turn player's client; nothing for an enemy that leaves as it was saved, dead).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/FormationWave.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyPositionManager.h"
#include "battle/enemy/GaugeRiseAbilities.h"
#include "battle/field/ObjectManager.h"
#include "battle/standin/PresentationStandIns.h"
#include "net/room/AppNetworkManager.h"
#include "support/MasterFixtureLoader.h"
#include "support/KeptLists.h"

namespace {

using battle_test::BattleWorld;
using Ovani::AttributeID;
using Ovani::ObjectID;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyFlags;

class EnemyManagerGauges : public testing::Test {
protected:
    BattleWorld battle;

    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle.Do([&] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle"); });
    }
    Ovani::Battle::EnemyManager& enemies() { return *battle.standIns->enemies; }
    // An enemy of that kind entered through the registry, at that life and maximum.
    EnemyBaseController* Enter(ObjectID kind, int32_t life, int32_t maxLife) {
        return battle.Do([&]() -> EnemyBaseController* {
            battle.registry->Entry(kind, Ovani::ObjectTypeID::Enemy, {0, 0, 6}, {0, 180, 0}, 0, std::nullopt);
            auto* e = dynamic_cast<EnemyBaseController*>(enemies().objects().back().get());
            if (!e) return nullptr;
            e->SetUp(maxLife, AttributeID::Red, 0, 0, {});
            e->life = life;
            return e;
        });
    }
    void Kill(EnemyBaseController& e) {
        battle.Do([&] {
            Ovani::AppNetworkManager::Current().EnemyDamage(e, e.life, false, Engine::Vector3(), static_cast<int32_t>(AttributeID::Red),
                                                            false, 0, true, true, std::nullopt);
        });
    }
    int32_t Charge() { return battle.director->specialShotParameter.ChargeNumber; }
};

// ----- the target gauges

struct TargetGaugeBoss {
    int32_t life, maxLife;
    bool vanishing = false, disappeared = false, charges = false;
};

struct TargetGaugeCase {
    const char* name;
    Ovani::WaveClearConditions condition;
    ObjectID bossKind;  // the wave's BossObjectID (Invalid: the bosses are its groups)
    std::vector<TargetGaugeBoss> bosses;
    std::vector<std::string> calls;
    bool totalLifeShown, chargeShown;
};

TEST_F(EnemyManagerGauges, TheTargetGaugesFollowTheBossListOfABossDeadWave) {
    using C = Ovani::WaveClearConditions;
    const ObjectID named = ObjectID(501), byGroups = ObjectID::Invalid;
    // Three waves, the first in play: three to the last gauge.
    const std::vector<TargetGaugeCase> cases{
        {"a wave cleared otherwise shows nothing", C::AllDead, named, {{300, 1000}}, {}, false, false},
        {"two standing bosses sum their lives and maximums", C::BossDead, named, {{300, 1000}, {200, 500}},
         {"SetTotalLifeTargetLifeGauge(500,1500)", "SetEnableTargetLifeGauge(true,3)", "SetEnableTargetChargeGauge(false)"}, true, false},
        {"a vanishing and a gone boss count for nothing; a charging one lights the charge gauge", C::BossDead, named,
         {{300, 1000, true}, {0, 800, false, true}, {200, 500, false, false, true}},
         {"SetTotalLifeTargetLifeGauge(200,500)", "SetEnableTargetLifeGauge(true,3)", "SetEnableTargetChargeGauge(true)"}, true, true},
        {"every boss vanished switches the life gauge off", C::BossDead, named, {{300, 1000, true, false, true}},
         {"SetEnableTargetLifeGauge(false,3)", "SetEnableTargetChargeGauge(false)"}, false, false},
        {"an empty boss list switches both off", C::BossDead, named, {},
         {"SetEnableTargetLifeGauge(false,3)", "SetEnableTargetChargeGauge(false)"}, false, false},
        {"bosses by group show the gauge without a total, vanished or not", C::BossDead, byGroups,
         {{300, 1000, true, false, true}},
         {"SetEnableTargetLifeGauge(true,3)", "SetEnableTargetChargeGauge(true)"}, true, true},
    };
    battle.Do([&] { battle.standIns->quest->waves = 3; });
    for (const TargetGaugeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EnemyBaseController*> made;
        for (const TargetGaugeBoss& b : c.bosses) {
            EnemyBaseController* e = Enter(ObjectID(501), b.life, b.maxLife);
            ASSERT_NE(e, nullptr);
            made.push_back(e);
        }
        battle.Do([&] {
            Ovani::Table::WaveItem wave = battle_test::GroupsWave(1);
            wave.WaveClearCondition = c.condition;
            wave.BossObjectID = c.bossKind;
            enemies().SetupEnemyPosition(OvaniTest::KeptWave(wave));
            auto& positions = *battle.standIns->positions;
            positions.isDispTotalLifeTargetLifeGauge = positions.isDispTargetChargeGauge = false;
            enemies().bossList.clear();
            for (size_t i = 0; i < made.size(); ++i) {
                const TargetGaugeBoss& b = c.bosses[i];
                EnemyBaseController& e = *made[i];
                if (b.vanishing) e.SetVanishing();
                if (b.disappeared) e.SetEnemyFlags(EnemyFlags::DisAppeared);
                Ovani::Table::EnemyActiveAttackInfo attack;
                attack.IsChargeActive = b.charges;
                Ovani::Battle::CopySlotList(e.activeAttackInfos, std::vector<Ovani::Table::EnemyActiveAttackInfo>{attack});
                enemies().bossList.push_back(e.guid());
            }
            battle.standIns->ui->calls.clear();
            enemies().ResetTargetLifeGauge();
            EXPECT_EQ(battle.standIns->ui->calls, c.calls);
            EXPECT_EQ(positions.isDispTotalLifeTargetLifeGauge, c.totalLifeShown);
            EXPECT_EQ(positions.isDispTargetChargeGauge, c.chargeShown);
            for (EnemyBaseController* e : made) battle.registry->Remove(e);
        });
        battle.Frames(2);
    }
}

// ----- the charge of a death

TEST_F(EnemyManagerGauges, ADeathChargesTheGaugeByItsKindRaisedAndRatedByTheAbilities) {
    auto abilities = std::make_shared<battle_test::GaugeRiseAbilities>();
    battle.Do([&] { battle.world().Provide<Ovani::BattlePorts::IEnemyAbilityRates>(abilities); });
    auto sent = battle.Do([] { return battle_test::EventTap<Ovani::AddCardChargeValueParameter>::On(Ovani::AppNetworkEventCode::AddCardChargeValue); });
    EnemyBaseController* enemy = Enter(ObjectID(501), 100, 100);
    ASSERT_NE(enemy, nullptr);
    // (the kind's charge in the master rows, rise, rate) -> the charge sent.
    const struct {
        ObjectID kind;
        int32_t rise;
        float rate;
        int32_t charge;
    } rows[] = {
        {ObjectID(506), 0, 1.0f, 1},    {ObjectID(249), 0, 1.0f, 10},  {ObjectID(249), 5, 1.5f, 22},  // 22.5, truncated
        {ObjectID(249), -20, 1.0f, 0},  // a rise below the kind's value gives nothing
        {ObjectID(501), 0, 1.0f, 0},    // a kind without a charge
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int32_t>(r.kind));
        battle.Do([&] {
            abilities->rise = r.rise;
            abilities->rate = r.rate;
            enemy->objectID = r.kind;
            EXPECT_EQ(enemies().CardChargeValueOf(*enemy), r.charge);
        });
    }
    sent->seen.clear();
    battle.Do([&] { sent->then = [&](const Ovani::AddCardChargeValueParameter& p) { battle.director->RecvAddChargeValue(AttributeID(p.AttributeId), p.AddValue); }; });

    // A kind of charge 1 dies at rise 99 and rate 2: 200, once, with its attribute (play's own
    // recovery held off).
    battle.ForcePlay();
    battle.Do([&] { battle.director->specialShotGaugeRecoverNum = 0; });
    const int32_t before = Charge();
    EnemyBaseController* dying = Enter(ObjectID(506), 50, 50);
    ASSERT_NE(dying, nullptr);
    battle.Do([&] {
        abilities->rise = 99;
        abilities->rate = 2.0f;
    });
    Kill(*dying);
    ASSERT_TRUE(dying->IsState(Ovani::ObjectState::Dead));
    ASSERT_EQ(sent->seen.size(), 1u);
    EXPECT_EQ(sent->seen[0].AddValue, 200);
    EXPECT_EQ(sent->seen[0].AttributeId, static_cast<int32_t>(AttributeID::Red));
    EXPECT_EQ(Charge(), before + 200);
    // Its death goes on without charging again.
    battle.Frames(40);
    EXPECT_EQ(sent->seen.size(), 1u);

    // One saved dead leaves again as the battle resumes, and brings nothing.
    EnemyBaseController* saved = Enter(ObjectID(506), 50, 50);
    ASSERT_NE(saved, nullptr);
    battle.Do([&] {
        saved->enemyInterruptedData.emplace();
        saved->enemyInterruptedData->objectState = static_cast<int32_t>(Ovani::ObjectState::Dead);
        saved->ChangeInterruptedObjectState();
    });
    EXPECT_TRUE(saved->IsState(Ovani::ObjectState::Dead));
    EXPECT_EQ(sent->seen.size(), 1u);
    EXPECT_EQ(Charge(), before + 200);
}

}  // namespace
