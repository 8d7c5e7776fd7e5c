// The big bumpo, the big shield bumpo, the eggs and the stampers on a loaded battle, each created
// through the object registry under its own id with the gallery's rows: the big bumpo's arming
// threshold, its cancelled charge and its clamped bullet power; the shield's guard cone, break
// and count-down; the split sound and the hatch of the eggs with the grandchild entry rule; the
// stamp kept through a hit and held down by a screen-guarded ball, and the reactive stamper's
// radius.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <tuple>
#include <limits>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/enemy/kinds/EnemyBigShieldBumpoController.h"
#include "battle/enemy/kinds/EnemyBigbumpoController.h"
#include "battle/enemy/kinds/EnemyBigeggController.h"
#include "battle/enemy/kinds/EnemyBubbleController.h"
#include "battle/enemy/kinds/EnemyBosseggController.h"
#include "battle/enemy/kinds/EnemyBosseggMController.h"
#include "battle/enemy/kinds/EnemyReactiveStamperController.h"
#include "battle/enemy/kinds/EnemyStamperController.h"
#include "battle/enemy/kinds/FlowStates.h"
#include "battle/flow/GameStateID.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "engine/json/JsonUtility.h"
#include "serialization/ExternalTool.h"
#include "battle/enemy/kinds/BumpoRows.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Engine::Vector3;
using Ovani::ObjectState;
using namespace Ovani::Battle;

class BumpoKinds : public testing::Test {
protected:
    BattleWorld battle;
    std::shared_ptr<BattleSoundRecorder> sound;

    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle.Do([&] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            battle_test::LoadBumpoRows();
            sound = BattleSoundRecorder::ProvideTo(battle.world());
        });
    }

    // An enemy of that kind on the gallery's row `parameter` at `at`, facing the players, with
    // life 1000, appearing; `prepare` runs before it appears.
    template <class Kind>
    Kind* Make(int32_t id, uint32_t parameter, const Vector3& at = {0, 0, 4}, const std::function<void(Kind&)>& prepare = {}) {
        Kind* kind = battle.Do([&]() -> Kind* {
            battle.registry->Entry(Ovani::ObjectID(id), Ovani::ObjectTypeID::Enemy, at, {0, 180, 0}, 0, std::nullopt);
            const auto& list = battle.standIns->enemies->objects();
            auto* e = list.empty() ? nullptr : dynamic_cast<Kind*>(list.back().get());
            if (e) {
                e->enemyParameterTableID = parameter;
                e->InitParameter();
                e->SetUp(1000, Ovani::AttributeID::Red, 0, 0, {});
                e->maxlife = 1000;
                if (prepare) prepare(*e);
                e->Appear();
            }
            return e;
        });
        EXPECT_NE(kind, nullptr) << "object id " << id;
        return kind;
    }

    bool Until(const EnemyBaseController* enemy, ObjectState state, int most = 120) {
        for (int i = 0; i < most && !enemy->IsState(state); ++i) battle.Frames(1);
        return enemy->IsState(state);
    }

    template <class Kind>
    std::vector<Kind*> All() {
        std::vector<Kind*> out;
        for (const auto& ref : battle.standIns->enemies->objects()) {
            if (auto* k = dynamic_cast<Kind*>(ref.get())) out.push_back(k);
        }
        return out;
    }
};

Ovani::Table::EnemyActiveAttackInfo BigBumpoAttack() {
    Ovani::Table::EnemyActiveAttackInfo info;
    info.EnemySkillTableID = 102011;
    return info;
}

TEST_F(BumpoKinds, ABigBumpoArmsOnlyOnMoreDamageThanItsShareAndMarksItsGauge) {
    // The skill's Param1 20000: a fifth of 1000 is 200, marked at 80 %.
    for (const auto& [damageOfCase, armed] : std::vector<std::pair<int32_t, bool>>{{200, false}, {201, true}}) {
        const int32_t damage = damageOfCase;  // a lambda captures variables, not bindings
        SCOPED_TRACE(damage);
        auto* bumpo = Make<EnemyBigbumpoController>(110, 102001, {0, 0, 4}, [](EnemyBigbumpoController& e) {
            Ovani::Battle::CopySlotList(e.activeAttackInfos, std::vector<Ovani::Table::EnemyActiveAttackInfo>{BigBumpoAttack()});
        });
        ASSERT_NE(bumpo, nullptr);
        ASSERT_TRUE(Until(bumpo, ObjectState::Wait));
        EXPECT_EQ(bumpo->diffDamageMax, 200);
        EXPECT_EQ(bumpo->activeSkillTime, 2.0f);
        EXPECT_EQ(bumpo->activeTurnSkillHpBarRate, 20);
        // Hits in two steps, healing between them counted back.
        battle.Do([&] { bumpo->life -= damage - 50; });
        battle.Frames(1);
        battle.Do([&] { bumpo->life += 10; });
        battle.Frames(1);
        battle.Do([&] { bumpo->life -= 60; });
        battle.Frames(1);
        EXPECT_EQ(bumpo->bigbumpoFlags.IsActiveAttack(), armed);
        battle.Do([&] { bumpo->Dead(0, {}); });
        battle.Frames(1);
    }
}

// A watcher's hits arrive bunched by the relay, where the turn player took them a frame apart:
// the count at a barrier must not tell the two apart, before arming, at it or after.
TEST_F(BumpoKinds, ABigBumposDamageCountIsTheSameWhetherItsHitsComeApartOrTogether) {
    const auto make = [&](float x) {
        return Make<EnemyBigbumpoController>(110, 102001, {x, 0, 4}, [](EnemyBigbumpoController& e) {
            Ovani::Battle::CopySlotList(e.activeAttackInfos, std::vector<Ovani::Table::EnemyActiveAttackInfo>{BigBumpoAttack()});
        });
    };
    auto* apart = make(-2.0f);
    auto* together = make(2.0f);
    ASSERT_TRUE(apart && together);
    ASSERT_TRUE(Until(apart, ObjectState::Wait));
    ASSERT_TRUE(Until(together, ObjectState::Wait));
    const auto bigbumpoDigest = [](const EnemyBigbumpoController* e) {
        const std::string d = e->DigestState();
        return d.substr(d.rfind("|bigbumpo"));
    };
    // 250 crosses the threshold of 200 a frame before the last 100 lands; together all 350 land at once.
    battle.Do([&] { apart->life -= 250; });
    battle.Frames(1);
    battle.Do([&] {
        apart->life -= 100;
        together->life -= 350;
    });
    battle.Frames(1);
    EXPECT_TRUE(apart->bigbumpoFlags.IsActiveAttack());
    EXPECT_TRUE(together->bigbumpoFlags.IsActiveAttack());
    EXPECT_EQ(apart->diffDamage, 350);
    EXPECT_EQ(together->diffDamage, 350);
    EXPECT_EQ(bigbumpoDigest(apart), bigbumpoDigest(together));
    // Its cycle started, hits still count alike.
    battle.Do([&] {
        apart->NotifyGameStateExitPlay();
        together->NotifyGameStateExitPlay();
    });
    battle.Frames(1);
    battle.Do([&] { apart->life -= 40; });
    battle.Frames(1);
    battle.Do([&] {
        apart->life -= 60;
        together->life -= 100;
    });
    battle.Frames(1);
    EXPECT_EQ(apart->diffDamage, 450);
    EXPECT_EQ(bigbumpoDigest(apart), bigbumpoDigest(together));
}

TEST_F(BumpoKinds, ABigBumpoChargeCutOffByTheEnemyAttackIsCancelledAndStartsOverAndOneWithoutTheSkillIsPlain) {
    auto* plain = Make<EnemyBigbumpoController>(110, 102001, {2, 0, 4});
    auto* bumpo = Make<EnemyBigbumpoController>(110, 102001, {0, 0, 4}, [](EnemyBigbumpoController& e) {
        Ovani::Battle::CopySlotList(e.activeAttackInfos, std::vector<Ovani::Table::EnemyActiveAttackInfo>{BigBumpoAttack()});
    });
    ASSERT_TRUE(plain && bumpo);
    ASSERT_TRUE(Until(bumpo, ObjectState::Wait));
    EXPECT_FALSE(plain->IsUseActiveSkillAttack());
    battle.Do([&] { bumpo->life -= 300; });
    battle.Frames(1);
    ASSERT_TRUE(bumpo->bigbumpoFlags.IsActiveAttack());
    // The play ends: the cycle starts and holds for the next turn's sign.
    battle.Do([&] { bumpo->NotifyGameStateExitPlay(); });
    battle.Frames(3);
    EXPECT_EQ(bumpo->eventType, EnemyBigbumpoController::EventType::NextTurnWait);
    EXPECT_TRUE(bumpo->IsState(ObjectState::Event));
    const Engine::Quaternion before = bumpo->sceneObject()->transform()->rotation();
    // Half charged, then the enemy attack begins.
    battle.Do([&] {
        bumpo->eventType = EnemyBigbumpoController::EventType::Charge;
        bumpo->activeSkillTimer.emplace();
        bumpo->activeSkillTimer->Reset(2.0f);
        bumpo->chargeRate = 0.5f;
        bumpo->sceneObject()->transform()->set_rotation(bumpo->targetRotationAttack);
        bumpo->NotifyGameStateInitEnemyAttack();
        plain->NotifyGameStateInitEnemyAttack();
    });
    EXPECT_TRUE(bumpo->IsChargeCancel());
    EXPECT_EQ(bumpo->ChargeRate(), 0.0f);
    EXPECT_EQ(bumpo->eventType, EnemyBigbumpoController::EventType::Request);
    const Engine::Quaternion after = bumpo->sceneObject()->transform()->rotation();
    EXPECT_NEAR(after.y, before.y, 1e-5f);
    EXPECT_NEAR(after.w, before.w, 1e-5f);
    // A hit during the cycle takes life but no damage state.
    battle.Frames(2);
    battle.Do([&] { bumpo->Damage(10, {}, true, true); });
    battle.Frames(1);
    EXPECT_FALSE(bumpo->IsState(ObjectState::Damage));
    EXPECT_FALSE(plain->IsChargeCancel());
}

// The charge runs on live ball play: a skill item being taken holds it, and it goes on once the
// pickup is over.
TEST_F(BumpoKinds, ABigBumposChargeHoldsWhileASkillItemIsTaken) {
    auto* bumpo = Make<EnemyBigbumpoController>(110, 102001, {0, 0, 4}, [](EnemyBigbumpoController& e) {
        Ovani::Battle::CopySlotList(e.activeAttackInfos, std::vector<Ovani::Table::EnemyActiveAttackInfo>{BigBumpoAttack()});
    });
    ASSERT_NE(bumpo, nullptr);
    ASSERT_TRUE(Until(bumpo, ObjectState::Wait));
    battle.Do([&] { bumpo->life -= 300; });
    battle.Frames(1);
    ASSERT_TRUE(bumpo->bigbumpoFlags.IsActiveAttack());
    battle.Do([&] { bumpo->NotifyGameStateExitPlay(); });
    battle.Frames(3);
    ASSERT_TRUE(bumpo->IsState(ObjectState::Event));
    battle.ForcePlay();
    battle.Do([&] {
        bumpo->eventType = EnemyBigbumpoController::EventType::Charge;
        bumpo->activeSkillTimer.emplace();
        bumpo->activeSkillTimer->Reset(2.0f);
    });
    battle.Frames(3);
    const float charged = bumpo->ChargeRate();
    ASSERT_GT(charged, 0.0f);
    battle.Do([&] { battle.director->BeginGetSkillItem(nullptr); });
    ASSERT_TRUE(battle.director->isGetSkillItem());
    int heldFrames = 0;
    for (; heldFrames < 300 && battle.director->isGetSkillItem(); ++heldFrames) {
        battle.Frames(1);
        ASSERT_EQ(bumpo->ChargeRate(), charged) << "frame " << heldFrames << " of the pickup";
    }
    ASSERT_FALSE(battle.director->isGetSkillItem());
    EXPECT_GT(heldFrames, 1);
    battle.Frames(3);
    EXPECT_GT(bumpo->ChargeRate(), charged);
}

TEST_F(BumpoKinds, ABigBumposBulletPowerIsWideAndClamped) {
    auto* bumpo = Make<EnemyBigbumpoController>(110, 102001);
    ASSERT_NE(bumpo, nullptr);
    struct Case {
        int32_t attack, molecule, denominator, power;
    };
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    for (const Case& c : std::vector<Case>{{100, 1500, 1000, 150}, {7, 1000, 3, 2333}, {2000000000, 3000, 1000, kMax},
                                           {2000000000, 1000, 1000, 2000000000}, {-2000000000, 3000, 1000, std::numeric_limits<int32_t>::min()},
                                           {40, 1000, 0, 40}}) {
        SCOPED_TRACE(c.attack);
        bumpo->attackPower = c.attack;
        bumpo->AttackRateMolecule = c.molecule;
        bumpo->AttackRateDenominator = c.denominator;
        EXPECT_EQ(bumpo->BulletPower(), c.power);
    }
}

// A hit direction `degrees` off the enemy's front (it faces -z).
Vector3 OffFront(float degrees) {
    const float r = degrees * 0.017453292f;
    return Vector3(std::sin(r), 0.0f, -std::cos(r));
}

TEST_F(BumpoKinds, ABigShieldBumpoGuardsItsFrontArcBreaksAfterItsCountAndClosesAfterItsTurns) {
    auto* shield = Make<EnemyBigShieldBumpoController>(111, 102002);
    ASSERT_NE(shield, nullptr);
    ASSERT_TRUE(Until(shield, ObjectState::Wait));
    EXPECT_EQ(shield->defendBreakCount, 2);
    EXPECT_EQ(shield->shieldBreakEnableTurnCount, 1);
    // The boundary itself is guarded (the contact lies exactly on the cosine), a forced hit never.
    const float limit = std::cos(shield->defenceAngleInDegree * 0.017453292f);
    const Vector3 fwd = shield->forward().normalized();
    Vector3 boundary = OffFront(100.0f);
    const float dot = Vector3::Dot(boundary, fwd);
    EXPECT_TRUE(shield->IsDefenceable(boundary, false) == (dot >= limit));
    for (const auto& [degrees, forced, guarded] :
         std::vector<std::tuple<float, bool, bool>>{{0, false, true}, {99, false, true}, {101, false, false}, {180, false, false}, {0, true, false}}) {
        SCOPED_TRACE(degrees);
        Vector3 n = OffFront(degrees);
        EXPECT_EQ(shield->IsDefenceable(n, forced), guarded);
    }
    // Param1 1 breaks at the first guarded hit.
    shield->defendBreakCount = 1;
    const int32_t own = shield->penetrationLevel;
    battle.Do([&] { shield->OnDamageGuard(); });
    EXPECT_TRUE(shield->isShieldBreak());
    EXPECT_TRUE(shield->isOutOfTurnAttackList);
    EXPECT_EQ(shield->penetrationLevel, 1);
    Vector3 front = OffFront(0);
    EXPECT_FALSE(shield->IsDefenceable(front, false));
    // Broken, a hit takes life and shows no damage state; its route waits.
    battle.Do([&] { shield->Damage(10, {}, true, true); });
    battle.Frames(1);
    EXPECT_FALSE(shield->IsState(ObjectState::Damage));
    // One enemy-attack phase closes it again.
    battle.Do([&] { shield->NotifyGameStateInitEnemyAttack(); });
    EXPECT_FALSE(shield->isShieldBreak());
    EXPECT_FALSE(shield->isOutOfTurnAttackList);
    EXPECT_EQ(shield->penetrationLevel, own);
    // A death while broken first gives back its own level and its place in the turn attacks.
    battle.Do([&] {
        shield->OnDamageGuard();
        shield->Dead(0, {});
    });
    EXPECT_EQ(shield->penetrationLevel, own);
    EXPECT_FALSE(shield->isOutOfTurnAttackList);
}

TEST_F(BumpoKinds, TheSplitSoundFollowsParam1AndABossEggWithoutEntriesDiesUnhatched) {
    auto* big = Make<EnemyBigeggController>(112, 102003, {-1, 0, 4});
    auto* boss = Make<EnemyBosseggController>(113, 102004, {1, 0, 4});
    auto* quiet = Make<EnemyBigeggController>(112, 102001, {0, 0, 5});  // a row with Param1 0
    ASSERT_TRUE(big && boss && quiet);
    ASSERT_TRUE(Until(boss, ObjectState::Wait));
    battle.Do([&] {
        for (EnemyEggBase* e : std::vector<EnemyEggBase*>{big, boss, quiet}) e->Dead(0, {});
    });
    battle.Frames(30);
    EXPECT_EQ(big->splitSECount, 1);
    EXPECT_EQ(boss->splitSECount, 1);
    EXPECT_EQ(quiet->splitSECount, 0);
    EXPECT_EQ(sound->Count("SE(50041)"), 1);
    EXPECT_EQ(sound->Count("SE(50040)"), 1);
    EXPECT_FALSE(boss->ChildEnemyCreated);
    EXPECT_TRUE(All<EnemyBosseggMController>().empty());
}

Ovani::Table::EnemyObjectChildIDInfo Entry(uint32_t parameter, float x, int grandchildren) {
    Ovani::Table::EnemyObjectChildIDInfo c;
    c.EnemyParameterTableID = parameter;
    c.OffsetPosition = Vector3(x, 0, 0);
    if (grandchildren > 0) {
        std::vector<Ovani::Table::EnemyObjectGrandchildIDInfo> list(static_cast<size_t>(grandchildren));
        for (auto& g : list) g.EnemyParameterTableID = 102003;
        c.GrandchildObjectArray = list;
    }
    return c;
}

TEST_F(BumpoKinds, AMiddleEggHatchesOnlyTheGrandchildrenOfTheEntryThatMadeItOnce) {
    auto* boss = Make<EnemyBosseggController>(113, 102004, {0, 0, 4}, [](EnemyBosseggController& e) {
        Ovani::Battle::CopySlotList(e.childIdInfos, std::vector<Ovani::Table::EnemyObjectChildIDInfo>{Entry(102005, -1, 1), Entry(102005, 1, 2)});
    });
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(Until(boss, ObjectState::Wait));
    // A record naming an entry the parent does not have: that middle egg hatches nothing.
    battle.Do([&] {
        const Ovani::EnemyChildCreateParam stray{102005, 1, 1, 5};
        battle.registry->EntryChild(boss, Ovani::ObjectID(114), Ovani::ObjectTypeID::Enemy, {0, 0, 6}, {0, 180, 0}, 0,
                                    Engine::JsonUtility::ToJson(stray));
    });
    battle.Frames(2);
    ASSERT_EQ(All<EnemyBosseggMController>().size(), 1u);
    EnemyBosseggMController* strayEgg = All<EnemyBosseggMController>().front();
    EXPECT_EQ(strayEgg->childEntryIndex, 5);
    EXPECT_TRUE(strayEgg->HatchEntries().empty());

    battle.Do([&] { boss->Dead(0, {}); });
    battle.Frames(20);
    EXPECT_TRUE(boss->ChildEnemyCreated);
    auto middles = All<EnemyBosseggMController>();
    ASSERT_EQ(middles.size(), 3u);
    middles.erase(middles.begin());
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(middles[k]->childEntryIndex, static_cast<int32_t>(k));
        EXPECT_EQ(middles[k]->parentGuid, boss->guid());
        EXPECT_EQ(middles[k]->HatchEntries().size(), k + 1);
    }
    // The second entry's middle egg hatches its two, once, however long it lies dead; the stray
    // one none.
    // (Its grandchildren here are big eggs.)
    EXPECT_TRUE(All<EnemyBigeggController>().size() == 3u);
    battle.Do([&] {
        middles[1]->Dead(0, {});
        strayEgg->Dead(0, {});
    });
    battle.Frames(30);
    size_t bigEggs = 0;
    for (auto* e : All<EnemyBigeggController>()) bigEggs += dynamic_cast<EnemyBosseggMController*>(e) ? 0 : 1;
    EXPECT_EQ(bigEggs, 2u);
}

// A hatchling stands in no formation group: it takes group 0, root 0 and place 0 even when the
// pool hands it a body that stood at a formation's group, root and place before.
TEST_F(BumpoKinds, AHatchlingFromAPooledFormationBodyStandsAtGroupAndRootZero) {
    auto* boss = Make<EnemyBosseggController>(113, 102004, {0, 0, 4});
    auto* formed = Make<EnemyBigeggController>(112, 102003, {1, 0, 4});
    ASSERT_TRUE(boss && formed);
    battle.Do([&] {
        formed->SetUp(1000, Ovani::AttributeID::Red, 3, 1, {});
        formed->enemyRootDataIndex = 2;
        battle.registry->DestroySub(formed->guid());
    });
    battle.Frames(2);
    battle.Do([&] {
        const Ovani::EnemyChildCreateParam record{102003, 1, 1};
        battle.registry->EntryChild(boss, Ovani::ObjectID(112), Ovani::ObjectTypeID::Enemy, {0, 0, 3}, {0, 180, 0}, 0,
                                    Engine::JsonUtility::ToJson(record));
    });
    battle.Frames(2);
    std::vector<EnemyBigeggController*> hatched;
    for (auto* e : All<EnemyBigeggController>()) {
        if (e->parentGuid == boss->guid()) hatched.push_back(e);
    }
    ASSERT_EQ(hatched.size(), 1u);
    EXPECT_EQ(hatched[0], formed) << "the pool did not hand the body out again";
    EXPECT_EQ(hatched[0]->groupIndex, 0);
    EXPECT_EQ(hatched[0]->rootIndex, 0);
    EXPECT_EQ(hatched[0]->enemyRootDataIndex, 0);
}

TEST(EggCreateRecord, TheMiddleEggsRecordCarriesItsEntryAndReadsAlikeInPython) {
    const Ovani::EnemyChildCreateParam record{102005, 3, 2, 1};
    OvaniTest::TempFile file(".json");
    file.WriteText(Engine::JsonUtility::ToJson(record));
    // Python reads every key; a record it writes without the entry (an older writer) reads as
    // entry 0 here, and one with an unknown key reads its known ones.
    const std::string out = OvaniTest::RunPython(
        "import json\n"
        "r = json.load(open('" + file.path() + "'))\n"
        "print(r['EnemyParameterTableID'], r['Level'], r['LevelAtk'], r['ChildEntryIndex'])\n"
        "print(json.dumps({'EnemyParameterTableID': 7, 'Level': 1, 'LevelAtk': 1}))\n"
        "print(json.dumps({'EnemyParameterTableID': 8, 'Level': 1, 'LevelAtk': 1, 'ChildEntryIndex': 2, 'Later': 9}))\n");
    std::istringstream lines(out);
    std::string first, older, newer;
    std::getline(lines, first);
    std::getline(lines, older);
    std::getline(lines, newer);
    EXPECT_EQ(first, "102005 3 2 1");
    const auto a = Engine::JsonUtility::FromJson<Ovani::EnemyChildCreateParam>(older);
    EXPECT_EQ(a.EnemyParameterTableID, 7u);
    EXPECT_EQ(a.ChildEntryIndex, 0);
    const auto b = Engine::JsonUtility::FromJson<Ovani::EnemyChildCreateParam>(newer);
    EXPECT_EQ(b.ChildEntryIndex, 2);
}

TEST_F(BumpoKinds, AStamperHitOnTheGroundGoesBackToItsStampAndLiftsToItsHover) {
    auto* stamper = Make<EnemyStamperController>(116, 102006, {0, 1.5f, 4});
    ASSERT_NE(stamper, nullptr);
    ASSERT_TRUE(Until(stamper, ObjectState::Wait));
    EXPECT_GE(stamper->StampInterval, 3.0f);
    EXPECT_LE(stamper->StampInterval, 5.0f);
    EXPECT_FLOAT_EQ(stamper->DropTime, 0.2f);
    const float hover = stamper->originalHeight;
    battle.Do([&] { stamper->Attack(); });
    for (int i = 0; i < 30 && stamper->stampState != EnemyStamperBase::StampState::Stop; ++i) battle.Frames(1);
    ASSERT_EQ(stamper->stampState, EnemyStamperBase::StampState::Stop);
    EXPECT_NEAR(stamper->position().y, 0.0f, 1e-4f);
    // A hit on the ground: the damage state, then the stamp again, never waiting in mid-stamp.
    battle.Do([&] { stamper->Damage(10, {}, true, false); });
    ASSERT_TRUE(Until(stamper, ObjectState::Attack, 60));
    EXPECT_NE(stamper->stampState, EnemyStamperBase::StampState::Idle);
    for (int i = 0; i < 120 && stamper->stampState != EnemyStamperBase::StampState::Idle; ++i) battle.Frames(1);
    EXPECT_EQ(stamper->stampState, EnemyStamperBase::StampState::Idle);
    EXPECT_NEAR(stamper->position().y, hover, 1e-3f);
    EXPECT_TRUE(stamper->IsState(ObjectState::Wait));
    // The digests see it at its hover whatever its stamp.
    EXPECT_EQ(stamper->BarrierPosition().y, hover);
}

TEST_F(BumpoKinds, AScreenGuardedBallHoldsAStamperOnTheGroundButNotInItsFall) {
    auto* stamper = Make<EnemyStamperController>(116, 102006, {0, 1.5f, 4});
    ASSERT_NE(stamper, nullptr);
    ASSERT_TRUE(Until(stamper, ObjectState::Wait));
    Ovani::BallBaseController* ball = battle.Do([&] {
        if (!battle.balls->CurrentBallController()) {
            battle.balls->Create(Ovani::ObjectID(28), 0, {0.0f, 0.0f, -3.0f}, {}, 3000, ObjectState::Wait, 0, 0.0f, 3000, 0.0f, 0, 0.0f);
        }
        return battle.balls->CurrentBallController();
    });
    ASSERT_NE(ball, nullptr);
    battle.Do([&] {
        ball->IsScreenGuradedFlag = true;
        stamper->Attack();
    });
    // Its fall (0.2 s) goes on under the guard...
    for (int i = 0; i < 30 && stamper->stampState != EnemyStamperBase::StampState::Stop; ++i) battle.Frames(1);
    ASSERT_EQ(stamper->stampState, EnemyStamperBase::StampState::Stop);
    // ...and it stays down past its second on the ground while the guard lasts.
    battle.Frames(60);
    EXPECT_EQ(stamper->stampState, EnemyStamperBase::StampState::Stop);
    battle.Do([&] { ball->IsScreenGuradedFlag = false; });
    for (int i = 0; i < 45 && stamper->stampState == EnemyStamperBase::StampState::Stop; ++i) battle.Frames(1);
    EXPECT_EQ(stamper->stampState, EnemyStamperBase::StampState::LiftUp);
}

TEST_F(BumpoKinds, AReactiveStamperStampsForABallInsideItsRadiusNotOneExactlyOnIt) {
    auto* stamper = Make<EnemyReactiveStamperController>(117, 102008, {0, 1.5f, 4});
    ASSERT_NE(stamper, nullptr);
    ASSERT_TRUE(Until(stamper, ObjectState::Wait));
    EXPECT_FLOAT_EQ(stamper->ReactZoneSize, 2.0f);
    const auto balls = battle.Do([&] {
        if (battle.balls->ControlBalls().empty()) {
            battle.balls->Create(Ovani::ObjectID(28), 0, {0.0f, 0.0f, -3.0f}, {}, 1, ObjectState::Wait, 0, 0.0f, 1, 0.0f, 0, 0.0f);
        }
        return battle.balls->ControlBalls();
    });
    ASSERT_FALSE(balls.empty());
    for (const auto& [dxOfCase, reacts] : std::vector<std::pair<float, bool>>{{2.0f, false}, {1.999f, true}}) {
        const float dx = dxOfCase;  // a lambda captures variables, not bindings
        SCOPED_TRACE(dx);
        // Height does not count: only the ground plane does.
        battle.Do([&] { balls.front()->set_position(Vector3(dx, 0.0f, 4.0f)); });
        EXPECT_EQ(battle.Do([&] { return stamper->CheckReact(); }), reacts);
    }
}

}  // namespace

namespace {

static_assert(Ovani::Battle::FlowStates::ServiceShot == Ovani::GameStateID::ServiceShot);
static_assert(Ovani::Battle::FlowStates::UnionVorchPerformance == Ovani::GameStateID::UnionVorchPerformance);
static_assert(Ovani::Battle::FlowStates::SpecialShotPerformance == Ovani::GameStateID::SpecialShotPerformance);

}  // namespace
