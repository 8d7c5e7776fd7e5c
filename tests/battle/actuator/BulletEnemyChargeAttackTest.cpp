// The big bumpo's charged attack with a fake boss: the charge follows the boss's rate; once full
// the shot flies, holds the enemies' active-skill countdowns and lowers the deck once; a charge
// the boss calls off shrinks away, lowering nothing and holding nothing. Made by its enemy skill,
// the big bumpo's and the spider boss's attack show their charge at the boss's rate, their shot
// and their hit (the spider's muzzle where the shot left), and give them back as they leave. In
// the fixture quest's battle the big bumpo's charge loop goes silent while the union vorch
// performs and plays on after.
#include <gtest/gtest.h>

#include <string>

#include "BattleDriver.h"
#include "battle/BattleWorld.h"
#include "battle/FixtureQuest.h"
#include "battle/actuator/BulletEnemyChargeAttackController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/EnemyAttackVisualsProbe.h"
#include "battle/actuator/SkillIds.h"
#include "battle/enemy/EnemyChargeShooter.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/GameManager.h"
#include "battle/ports/EnemyBulletPorts.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/standin/BattleStandIns.h"

namespace {

using battle_test::BattleWorld;
using Ovani::BulletBigBumpoAttackController;

// Plays the boss for the bullet: a test writes rate and cancel between frames, and the bullet
// reads them through the interface once SetEnemy has handed it the address. Nothing here moves by
// itself, so the charge stands wherever the test last put it.
struct FakeBoss final : Ovani::Battle::IEnemyChargeShooter {
    float rate = 0.0f;
    bool cancel = false, down = false, bulletOut = true;
    float ChargeRate() const override { return rate; }
    bool IsChargeCancel() const override { return cancel; }
    // The same point the bullets are created at, and fixed, so the muzzle's place can be compared
    // with it after the shot.
    Engine::Vector3 AttackLocatorPosition() const override { return {0.0f, 1.0f, 8.0f}; }
    Engine::Vector3 ShooterEulerAngles() const override { return {}; }
    bool IsDownOrDisappearing() const override { return down; }
    void SetIsExiseActiveSkillAttackBullet(bool exists) override { bulletOut = exists; }
};

TEST(BulletEnemyChargeAttack, AFullChargeHitsOnceAndACalledOffOneLeavesNothing) {
    // Each pass builds its own battle, so the deck HP and the pause count of one outcome cannot
    // leak into the other.
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        FakeBoss boss;
        // This call only creates and hands back null. The pointer is filled by the search one
        // frame later.
        BulletBigBumpoAttackController* bullet = battle.Do([&]() -> BulletBigBumpoAttackController* {
            battle.director->deckHp->InitDeckHp(1000);
            Ovani::BulletCreateParam param;
            param.IsEnemy = true;
            // One hit takes the deck from 1000 to 960. A second would leave 920, which the checks
            // below would catch.
            param.AttackPower = 40;
            param.LeftTime = 10.0f;
            Ovani::BulletManager::Of(battle.world())->Create(BulletBigBumpoAttackController::kObjectID, {0, 1, 8}, {}, param);
            return nullptr;
        });
        battle.Frames(1);
        bullet = battle.Do([&]() -> BulletBigBumpoAttackController* {
            // Found by its class in the manager's list. Null when no such bullet was made, which
            // stops the test at the assertion after.
            for (const auto& b : Ovani::BulletManager::Of(battle.world())->Lists()) {
                if (auto* c = dynamic_cast<BulletBigBumpoAttackController*>(b.get())) return c;
            }
            return nullptr;
        });
        ASSERT_NE(bullet, nullptr);
        // Without its boss it waits.
        battle.Frames(5);
        EXPECT_TRUE(bullet->IsState(Ovani::ObjectState::Appear));
        battle.Do([&] { bullet->SetEnemy(&boss); });
        // Half a charge is short of full, so the bullet keeps charging, and its scale must equal
        // the boss's rate exactly.
        boss.rate = 0.5f;
        battle.Frames(2);
        EXPECT_FLOAT_EQ(bullet->chargeScale, 0.5f);
        auto& pause = battle.standIns->enemies->activeSkillPause;
        // The charge is called off at half, before any shot, so the deck must still read 1000 and
        // the pause count 0 once the bullet has left the field.
        if (cancelled) {
            boss.cancel = true;
            ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.standIns->bullets->objects().empty(); }, 120));
            EXPECT_EQ(battle.director->deckHp->DeckHp, 1000);
            EXPECT_EQ(pause.pauseCountActiveSkill, 0);
            continue;
        }
        // State and hold are read while the bullet is in flight. After the wait for an empty field
        // below, the pointer must not be used again.
        boss.rate = 1.0f;
        battle.Frames(2);
        EXPECT_TRUE(bullet->IsState(Ovani::ObjectState::Move));
        EXPECT_TRUE(bullet->holdsActiveSkillPause);
        // The wait ends on the first fall of the deck HP. The limit of 60 frames turns a shot that
        // never lands into a failure instead of an endless loop.
        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.director->deckHp->DeckHp < 1000; }, 60));
        EXPECT_EQ(battle.director->deckHp->DeckHp, 960);
        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.standIns->bullets->objects().empty(); }, 120));
        // Read again after the bullet has gone, which shows that nothing more was taken between
        // the hit and the leaving.
        EXPECT_EQ(battle.director->deckHp->DeckHp, 960);
        // The hold taken at the shot must be given back by the time the bullet leaves, or the
        // enemies' countdowns would stay paused.
        EXPECT_EQ(pause.pauseCountActiveSkill, 0);
    }
}

// A charged attack made by its enemy skill, and the indices of its visuals (-1: none).
struct ChargeVisuals {
    const char* kind;
    int32_t enemySkill;
    // The total expected, with the muzzle counted in where there is one.
    size_t count;
    // Positions in the list of visuals after the muzzle has been put into it, not in the order
    // found under the bullet.
    int charge, flight, hit, muzzle;
};

// Kind is the class the enemy skill must produce; another class leaves the search with null and
// fails. A failed ASSERT returns from this helper only, so the calling test still goes on to its
// next boss.
template <class Kind>
void ShowsItsChargeShotAndHit(const ChargeVisuals& c, bool cancelled) {
    using battle_test::Hidden;
    using battle_test::Shows;
    SCOPED_TRACE(std::string(c.kind) + (cancelled ? ", called off" : ""));
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    FakeBoss boss;
    battle.Do([&] {
        battle.director->deckHp->InitDeckHp(1000);
        Ovani::BulletCreateParam param;
        param.IsEnemy = true;
        param.AttackPower = 40;
        param.LeftTime = 10.0f;
        // Made through the enemy port by skill and index, where the first test names the object ID
        // directly.
        battle.world().Find<Ovani::BattlePorts::IEnemyBullets>()->CreateBulletBySkill(c.enemySkill, 0, {0, 1, 8}, {}, param);
    });
    battle.Frames(1);
    Kind* bullet = battle.Do([&]() -> Kind* {
        for (const auto& b : Ovani::BulletManager::Of(battle.world())->Lists()) {
            if (auto* k = dynamic_cast<Kind*>(b.get())) return k;
        }
        return nullptr;
    });
    ASSERT_NE(bullet, nullptr);
    battle_test::AttackVisuals visuals = battle_test::VisualsUnder(*bullet->sceneObject());
    // For the spider, three visuals stand under the bullet: charge, flight, hit. Inserting the
    // muzzle at 1 gives charge 0, muzzle 1, flight 2, hit 3, which are the indices its case names.
    if (c.muzzle >= 0) {
        // The muzzle stands on the field's bullet root, not under the bullet that flies on.
        Engine::Ref<Ovani::BulletResourceBaseController> muzzle;
        battle.Do([&] {
            for (const auto& v : battle_test::VisualsUnder(*Ovani::ObjectManager::Instance()->bulletRootTransform.get())) {
                // Searching from the bullet root also finds the visuals that belong to bullets.
                // The muzzle is the one with no bullet among its parents.
                if (!v->GetComponentInParent<Ovani::BulletBaseController>(true)) muzzle = v;
            }
        });
        ASSERT_NE(muzzle.get(), nullptr);
        visuals.insert(visuals.begin() + c.muzzle, muzzle);
    }
    // Must hold before the indexing below, which does not check its bounds.
    ASSERT_EQ(visuals.size(), c.count);
    battle.Do([&] { bullet->SetEnemy(&boss); });
    boss.rate = 0.5f;
    battle.Frames(2);
    EXPECT_TRUE(Shows(visuals[c.charge]));
    // The charge's size on screen follows the rate: 0.5 from the boss gives a local scale of 0.5.
    EXPECT_FLOAT_EQ(visuals[c.charge]->transform()->localScale().x, 0.5f);
    EXPECT_TRUE(Hidden(visuals[c.flight]));
    if (cancelled) {
        boss.cancel = true;
        battle.Frames(2);
        // Two frames after the call-off the charge is already smaller than the half it had
        // reached, so it shrinks over time and does not wait at its size.
        EXPECT_LT(visuals[c.charge]->transform()->localScale().x, 0.5f);
        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.standIns->bullets->objects().empty(); }, 120));
        battle_test::ExpectGivenBack(visuals);
        return;
    }
    boss.rate = 1.0f;
    battle.Frames(2);
    EXPECT_TRUE(Shows(visuals[c.flight]));
    if (c.muzzle >= 0) {
        EXPECT_TRUE(Shows(visuals[c.muzzle]));
        // The muzzle belongs where the shot left, so it is measured against the boss's locator and
        // not against the bullet, which has flown on.
        EXPECT_LT(Engine::Vector3::Distance(visuals[c.muzzle]->transform()->position(), boss.AttackLocatorPosition()), 1e-4f);
    }
    // The fall of the deck HP marks the moment of the hit; the three visuals are read right then,
    // before the bullet leaves.
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.director->deckHp->DeckHp < 1000; }, 60));
    EXPECT_TRUE(Hidden(visuals[c.charge]));
    EXPECT_FALSE(Shows(visuals[c.flight]));
    EXPECT_TRUE(Shows(visuals[c.hit]));
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.standIns->bullets->objects().empty(); }, 120));
    battle_test::ExpectGivenBack(visuals);
}

// The numbers in each case are count, charge, flight, hit, muzzle. The big bumpo's flight comes
// first at 0 and its charge at 1, and its -1 skips the muzzle steps.
TEST(BulletEnemyChargeAttack, EachBossesAttackShowsItsChargeShotAndHitAndGivesThemBack) {
    for (bool cancelled : {false, true}) {
        ShowsItsChargeShotAndHit<BulletBigBumpoAttackController>(
            {"big bumpo", Ovani::EnemySkillIDs::BigBumpoAttack, 3, 1, 0, 2, -1}, cancelled);
        ShowsItsChargeShotAndHit<Ovani::BulletSpiderBossAttackController>(
            {"spider boss", Ovani::EnemySkillIDs::SpiderBossAttack, 4, 0, 2, 3, 1}, cancelled);
    }
}

TEST(BulletEnemyChargeAttack, TheBigBumposChargeLoopIsSilentWhileTheUnionVorchPerformsAndPlaysOnAfter) {
    using Ovani::GameStateID;
    BattleWorld battle;
    auto waves = battle_test::UseFixtureQuest(battle);
    battle.Start();
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
    // The recorder has to be in place before the bullet is made, or the start of its loop would go
    // uncounted.
    battle.Do([&] { sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(battle.world()); });
    OvaniClient::BattleScript script;
    // A charge that never fills, made as the first play begins: the quest's first serve fills the
    // union gauge and the union vorch follows in that play (the player taps it at once).
    script.unionVorchFromWaveTurn = 0;
    OvaniClient::BattleDriver driver(battle.world(), script);
    FakeBoss boss;
    // Held at half for the whole battle: a full charge would fire and leave, and there would be no
    // loop left to silence or restore.
    boss.rate = 0.5f;
    // The steps run in this order over successive calls of the callback: the bullet is made, the
    // boss is bound to it, the performance is seen.
    bool made = false, bound = false, performed = false;
    // -1 means not read yet, which keeps a moment that never came apart from a count of 0.
    int silencedInThePerformance = -1, restoredAfter = -1;
    battle_test::PlayBattle(battle, driver, 30 * 30, [&] {
        const GameStateID state = battle.director->CurrentState();
        if (!made && state == GameStateID::Play) {
            made = true;
            battle.Do([&] {
                Ovani::BulletCreateParam param;
                param.IsEnemy = true;
                param.AttackPower = 40;
                Ovani::BulletManager::Of(battle.world())->Create(BulletBigBumpoAttackController::kObjectID, {0, 1, 8}, {}, param);
            });
            // Binding is left to a later call, which searches the list again each time until the
            // bullet turns up.
            return;
        }
        if (made && !bound) {
            battle.Do([&] {
                for (const auto& b : Ovani::BulletManager::Of(battle.world())->Lists()) {
                    if (auto* c = dynamic_cast<BulletBigBumpoAttackController*>(b.get())) {
                        c->SetEnemy(&boss);
                        bound = true;
                    }
                }
            });
        }
        if (state == GameStateID::UnionVorchPerformance) {
            performed = true;
            // Taken anew on each call during the performance, so the last value stands. A final 1
            // means the loop was silenced once and not again on later frames.
            silencedInThePerformance = sound->Count("SELoopVolume(50046,0)");
        } else if (performed && restoredAfter < 0) {
            // One more frame runs before the count, so that a restore made just after the
            // performance is included. The test on restoredAfter makes this a single reading.
            battle.Frames(1);
            restoredAfter = sound->Count("SELoopVolume(50046,1)");
        }
    });
    // Without these two the counts below would say nothing about the performance.
    ASSERT_TRUE(bound);
    ASSERT_TRUE(performed);
    // A single start over the whole battle shows that the loop played on at its old volume and was
    // not started afresh.
    EXPECT_EQ(sound->Count("SELoop(50046)"), 1);
    EXPECT_EQ(silencedInThePerformance, 1);
    EXPECT_EQ(restoredAfter, 1);
}

}  // namespace
