// The wood boss and its nuts in two worlds of one room, driven as the skills' actuators will
// drive them: the drop steps by lost life (none for a rate of 0), a second drop joining the
// rustle, the turn player alone asking for the elimination, the poison field's fade with two
// nuts, the poison's deck damage once per whole second of play, and the thrown nuts keeping the
// turn skill open until the last explosion. The resume records go through python3's json.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/enemy/kinds/EnemyPlainKinds.h"
#include "battle/enemy/kinds/EnemyWoodController.h"
#include "battle/enemy/kinds/EnemyWoodNutsController.h"
#include "WoodRoom.h"

namespace {

using battle_test::BattleSetup;
using Wood = Ovani::Battle::EnemyWoodController;
using Nut = Ovani::Battle::EnemyWoodNutsController;
using Ovani::ObjectState;

constexpr int32_t kEmpty = 115;

// The wood and one dropped nut in front of it, on both worlds.
bool StartWoodWithANut(battle_test::WoodRoom& r) { return r.Start({{Wood::kObjectId, {0, 0, 6}}, {Nut::kObjectId, {1, 0, 3}}}); }

TEST(WoodBoss, DropStepsFollowTheLifeLostAndARateOfZeroHasNone) {
    battle_test::WoodRoom r;
    ASSERT_TRUE(r.Start({{Wood::kObjectId, {0, 0, 6}}}));
    Wood& wood = r.One<Wood>(*r.w.a);
    struct Case {
        float rate;
        int32_t life;
        bool drops;
        int32_t step;
    };
    // 20 % of 5000 per step: 4100 is still step 0, 3900 step 1, 3000 step 2. A rate of 0 or below
    // has no steps at all (the division would be by zero).
    const Case cases[] = {{0.2f, 4100, false, 0}, {0.2f, 3900, true, 1}, {0.2f, 3900, false, 1}, {0.2f, 3000, true, 2},
                          {0.0f, 1000, false, 2}, {-0.1f, 10, false, 2}};
    r.w.a->Do([&] {
        wood.maxlife = 5000;
        for (const Case& c : cases) {
            wood.dropHPRate = c.rate;
            wood.life = c.life;
            EXPECT_EQ(wood.CheckDropNutsHP(), c.drops) << c.rate << " " << c.life;
            EXPECT_EQ(wood.quotientCount, c.step) << c.rate << " " << c.life;
        }
        // Out of play, or at zero life, there is no check.
        wood.dropHPRate = 0.2f;
        wood.life = 100;
        r.w.a->director->set_isPlay(false);
        EXPECT_FALSE(wood.CheckDropNutsHP());
        r.w.a->director->set_isPlay(true);
        wood.life = 0;
        EXPECT_FALSE(wood.CheckDropNutsHP());
    });
}

TEST(WoodBoss, ASecondDropDuringTheRustleAddsItsCountAndOnlyTheTurnPlayerAsks) {
    battle_test::WoodRoom r;
    ASSERT_TRUE(r.Start({{Wood::kObjectId, {0, 0, 6}}, {kEmpty, {-2, 0, 3}}}));
    // A drop into groups without a placeholder changes nothing.
    r.Both([&](BattleSetup& s) {
        r.One<Wood>(s).DropNuts(2, {5});
        EXPECT_FALSE(r.One<Wood>(s).IsState(ObjectState::Event));
    });
    r.Both([&](BattleSetup& s) { r.One<Wood>(s).DropNuts(1, {0}); });
    r.w.room.Frames(10);
    r.Both([&](BattleSetup& s) {
        Wood& wood = r.One<Wood>(s);
        EXPECT_TRUE(wood.IsState(ObjectState::Event));
        wood.DropNuts(2, {0});
        EXPECT_EQ(wood.dropNutsCount, 3);
    });
    // From 0.75 s into the rustle the nuts come in: one request of 3, from the turn player.
    r.w.room.Frames(20);
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        EXPECT_EQ(r.One<Wood>(*s).dropNutsCount, 0);
        EXPECT_EQ(r.One<Wood>(*s).rustleCount, 1);
    }
    EXPECT_EQ(r.One<Wood>(*r.w.a).dropRequests, 1);
    EXPECT_EQ(r.One<Wood>(*r.w.b).dropRequests, 0);
    // The rustle's clip ends and the boss waits again.
    r.w.room.Frames(30);
    r.Both([&](BattleSetup& s) { EXPECT_TRUE(r.One<Wood>(s).IsState(ObjectState::Wait)); });
    r.ExpectAlike();
}

// The rustle begins as the drop's skill message reaches each world and ends with its clip on
// that world's own clock, so a barrier may find it over on one world and still running on
// another: the digests show the boss standing through it, with no nuts still to come.
TEST(WoodBoss, TheDigestsShowTheBossStandingThroughItsRustle) {
    battle_test::WoodRoom r;
    ASSERT_TRUE(r.Start({{Wood::kObjectId, {0, 0, 6}}, {kEmpty, {-2, 0, 3}}}));
    r.w.b->Do([&] { r.One<Wood>(*r.w.b).DropNuts(2, {0}); });
    r.w.room.Frames(5);
    const Wood &standing = r.One<Wood>(*r.w.a), &rustling = r.One<Wood>(*r.w.b);
    ASSERT_TRUE(rustling.IsState(ObjectState::Event));
    ASSERT_EQ(rustling.dropNutsCount, 2);
    ASSERT_TRUE(standing.IsState(ObjectState::Wait));
    EXPECT_EQ(rustling.BarrierState(), ObjectState::Wait);
    EXPECT_EQ(rustling.DigestState(), standing.DigestState());
}

TEST(WoodBoss, ThePoisonFieldFadesInWithTheFirstNutAndOutAfterBoth) {
    battle_test::WoodRoom r;
    ASSERT_TRUE(r.Start({{Wood::kObjectId, {0, 0, 6}}}));
    BattleSetup& a = *r.w.a;
    Wood& wood = r.One<Wood>(a);
    EXPECT_EQ(wood.effects.size(), 3u);
    a.Do([&] {
        wood.CreatePoisonEffect();
        wood.CreatePoisonEffect();
    });
    r.w.room.Frames(40);
    EXPECT_FLOAT_EQ(wood.effectNowAlpha, Wood::kPoisonFieldAlpha);
    EXPECT_FALSE(wood.changeAlpha);
    a.Do([&] { wood.DestroyPoisonEffect(); });
    r.w.room.Frames(40);
    EXPECT_FLOAT_EQ(wood.effectNowAlpha, Wood::kPoisonFieldAlpha);
    a.Do([&] { wood.DestroyPoisonEffect(); });
    EXPECT_TRUE(wood.changeAlpha);
    // The fade out starts its clock from the current alpha as well as its alpha, so the field
    // jumps most of the way at once (as it always has) and ends just below 0, unclamped.
    r.w.room.Frames(1);
    EXPECT_LT(wood.effectNowAlpha, 0.1f);
    r.w.room.Frames(15);
    EXPECT_FALSE(wood.changeAlpha);
    EXPECT_LE(wood.effectNowAlpha, 0.0f);
    EXPECT_EQ(wood.createPoisonEffectCount, 0);
}

TEST(WoodNuts, PoisonTakesDeckHpOncePerWholeSecondOfPlayFromTheTurnPlayerOnly) {
    battle_test::WoodRoom r;
    ASSERT_TRUE(StartWoodWithANut(r));
    // A live ball somewhere on the field: the poison runs only while one is in play.
    r.w.a->EnterBall({0, 0.5f, -6}, 0.0f, 60000, 0.0f);
    r.w.room.Frames(3);
    r.Both([&](BattleSetup& s) { ASSERT_TRUE(r.One<Nut>(s).IsUpdateActiveSkillExecTimer()); });
    r.Both([&](BattleSetup& s) {
        Nut& nut = r.One<Nut>(s);
        EXPECT_TRUE(nut.IsDrop());
        EXPECT_EQ(nut.woodController, &r.One<Wood>(s));
        nut.attackPower = 300;
        nut.Event(500);
    });
    // Until the third whole second of play has passed on the turn player's world.
    for (int frame = 0; frame < 400 && r.One<Nut>(*r.w.a).poisonTicks < 3; ++frame) r.w.room.Frames(1);
    r.w.room.Frames(1);
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        const Nut& nut = r.One<Nut>(*s);
        EXPECT_EQ(nut.poisonTicks, nut.slipCount);
        EXPECT_EQ(nut.slipCount, static_cast<int32_t>(nut.slipDamageTimer));
        EXPECT_EQ(nut.damageRateParam, 500);
    }
    // 300 x 500 / 1000 a second, sent by the turn player alone.
    EXPECT_EQ(r.One<Nut>(*r.w.a).sentDeckDamage, 150 * r.One<Nut>(*r.w.a).poisonTicks);
    EXPECT_GE(r.One<Nut>(*r.w.a).poisonTicks, 3);
    EXPECT_EQ(r.One<Nut>(*r.w.b).sentDeckDamage, 0);
}

// A nut asked to poison bursts at the serve that follows, on every world as on the turn
// player's: a world whose serve passed within a frame (the ask and the serve heard in one burst)
// bursts it as its play begins. Only a burst counts on the wood's field, so a nut that stops
// poisoning before it burst leaves the count at none, not below.
TEST(WoodNuts, ThePoisonBurstsOnceAtTheServeOrThePlayAfterItAndOnlyABurstIsCounted) {
    struct Case {
        const char* name;
        bool served, playBegins;
        int32_t counted;  // the wood's count of poisoning nuts once the world has run on
    };
    const Case cases[] = {
        {"not served yet, then struck down", false, false, 0},
        {"its serve waited for", true, false, 1},
        {"its serve passed within a frame, its play begun", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle_test::WoodRoom r;
        ASSERT_TRUE(StartWoodWithANut(r));
        r.Both([&](BattleSetup& s) {
            r.One<Nut>(s).Event(500);
            if (c.served) s.director->ChangeState(Ovani::GameStateID::ServiceShotWait);
            if (c.playBegins) Ovani::Battle::EnemyManager::Of(s.world())->NotifyGameStateInitPlay();
        });
        r.w.room.Frames(10);
        r.Both([&](BattleSetup& s) { EXPECT_EQ(r.One<Wood>(s).createPoisonEffectCount, c.counted); });
        if (c.counted > 0) {
            // Later serves and plays burst nothing more while it poisons.
            r.Both([&](BattleSetup& s) {
                s.director->ChangeState(Ovani::GameStateID::ServiceShotWait);
                Ovani::Battle::EnemyManager::Of(s.world())->NotifyGameStateInitPlay();
            });
            r.w.room.Frames(10);
            r.Both([&](BattleSetup& s) { EXPECT_EQ(r.One<Wood>(s).createPoisonEffectCount, 1); });
        }
        // Struck down, burst or not: the count goes back to none.
        r.Both([&](BattleSetup& s) {
            Nut& nut = r.One<Nut>(s);
            nut.Dead(nut.life, Engine::Vector3());
            EXPECT_EQ(r.One<Wood>(s).createPoisonEffectCount, 0);
        });
    }
}

TEST(WoodNuts, ThrownNutsFlyAnArcAndKeepTheTurnSkillOpenUntilTheLastExplosion) {
    battle_test::WoodRoom r;
    ASSERT_TRUE(r.Start({{Wood::kObjectId, {0, 0, 6}}, {Nut::kObjectId, {-1, 0, 3}}, {Nut::kObjectId, {0, 0, 3}}, {Nut::kObjectId, {1, 0, 3}}}));
    // The throw order as its actuator gives it on every world: two nuts now, the third later.
    auto order = [&](size_t index) {
        r.Both([&](BattleSetup& s) {
            Wood& wood = r.One<Wood>(s);
            wood.turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::WoodDropNuts);
            wood.AddThrowNutsCount();
            r.One<Nut>(s, index).Attack(100, Ovani::AttributeID::Green);
        });
    };
    order(0);
    order(1);
    r.w.room.Frames(10);
    order(2);
    BattleSetup& a = *r.w.a;
    // Held from the start: a nut that has exploded leaves the field.
    const std::vector<Nut*> nutsA = battle_test::EnemiesOf<Nut>(a), nutsB = battle_test::EnemiesOf<Nut>(*r.w.b);
    auto until = [&](auto&& done) {
        for (int frame = 0; frame < 200 && !done(); ++frame) r.w.room.Frames(1);
        ASSERT_TRUE(done());
    };
    // In flight the first nut is above the field on its arc.
    until([&] { return nutsA[0]->attackState == Nut::ExplotionState::Throw && nutsA[0]->attackTimer > 1.15f; });
    EXPECT_GT(nutsA[0]->position().y, 0.5f);
    // The first two have exploded and ended; the third still flies, so the skill stays open.
    until([&] { return r.One<Wood>(a).throwNutsCount == 1; });
    EXPECT_TRUE(r.One<Wood>(a).IsProcessingTurnSkill());
    EXPECT_EQ(nutsA[2]->explosions, 0);
    until([&] { return r.One<Wood>(a).throwNutsCount == 0; });
    EXPECT_FALSE(r.One<Wood>(a).IsProcessingTurnSkill());
    r.w.room.Frames(8);
    EXPECT_EQ(r.One<Wood>(*r.w.b).throwNutsCount, 0);
    EXPECT_FALSE(r.One<Wood>(*r.w.b).IsProcessingTurnSkill());
    // Each explosion took the deck HP once, sent by the turn player.
    int32_t sent = 0;
    for (const Nut* n : nutsA) sent += n->sentDeckDamage;
    EXPECT_EQ(sent, 300);
    for (const Nut* n : nutsB) EXPECT_EQ(n->sentDeckDamage, 0);
}

TEST(WoodBoss, ResumeRecordsRoundTripThroughPythonsJson) {
    battle_test::WoodRoom r;
    ASSERT_TRUE(StartWoodWithANut(r));
    BattleSetup& a = *r.w.a;
    Wood& wood = r.One<Wood>(a);
    Nut& nut = r.One<Nut>(a);
    a.Do([&] {
        wood.quotientCount = 2;
        wood.createPoisonEffectCount = 1;
        wood.StackInterruptedData();
    });
    const std::string woodLine = a.registry->interruptedRecords().back().second;
    a.Do([&] {
        nut.damageRateParam = 500;
        nut.StackInterruptedData();
    });
    const std::string nutLine = a.registry->interruptedRecords().back().second;
    EXPECT_EQ(battle_test::PythonJson(woodLine, "print(r['objectID'], r['quotientCount'], r['createPoisonEffectCount'])\n"), "255 2 1\n");
    EXPECT_EQ(battle_test::PythonJson(nutLine, "print(r['objectID'], r['damageRateParam'])\n"), "256 500\n");
    const std::string woodTheirs =
        battle_test::PythonJson(woodLine, "r['quotientCount'] = 3\nr = dict(reversed(list(r.items())))\nprint(json.dumps(r))\n");
    const std::string nutTheirs = battle_test::PythonJson(nutLine, "r['damageRateParam'] = 250\nprint(json.dumps(r))\n");
    a.Do([&] {
        wood.LoadInterruptedData(woodTheirs);
        nut.LoadInterruptedData(nutTheirs);
    });
    // A boss resumed poisoning shows its field at once.
    EXPECT_EQ(wood.quotientCount, 3);
    EXPECT_EQ(wood.createPoisonEffectCount, 1);
    EXPECT_FLOAT_EQ(wood.effectNowAlpha, Wood::kPoisonFieldAlpha);
    EXPECT_EQ(nut.damageRateParam, 250);
    EXPECT_TRUE(nut.isReservationActiveSkill);
    // A line of another kind keeps the defaults.
    a.Do([&] { wood.LoadInterruptedData(nutLine); });
    EXPECT_EQ(wood.quotientCount, 0);
    EXPECT_EQ(wood.createPoisonEffectCount, 0);
}

// Suspended in the enemies' attack while a nut poisons, the battle comes back with the wood's
// record holding that nut among its poisoning ones; the nut, brought back into its poisoning
// once every object exists, is not counted a second time, and its end takes the count to none.
TEST(WoodNuts, ANutResumedPoisoningInTheEnemiesAttackIsCountedOnceOnTheWoodsField) {
    std::string woodLine, nutLine;
    {
        battle_test::WoodRoom r;
        ASSERT_TRUE(StartWoodWithANut(r));
        BattleSetup& a = *r.w.a;
        a.Do([&] {
            r.One<Nut>(a).Event(500);
            a.director->ChangeState(Ovani::GameStateID::ServiceShotWait);
        });
        r.w.room.Frames(5);
        ASSERT_EQ(r.One<Wood>(a).createPoisonEffectCount, 1);
        a.Do([&] { r.One<Wood>(a).StackInterruptedData(); });
        woodLine = a.registry->interruptedRecords().back().second;
        a.Do([&] { r.One<Nut>(a).StackInterruptedData(); });
        nutLine = a.registry->interruptedRecords().back().second;
    }
    // The battle comes back on the turn player's world: the wood's record first, then the nut's,
    // brought into its poisoning once every object exists.
    battle_test::WoodRoom r;
    ASSERT_TRUE(StartWoodWithANut(r));
    BattleSetup& resumed = *r.w.a;
    const Wood& field = r.One<Wood>(resumed);
    Nut& poisoning = r.One<Nut>(resumed);
    resumed.Do([&] {
        r.One<Wood>(resumed).LoadInterruptedData(woodLine);
        poisoning.LoadInterruptedData(nutLine);
        poisoning.SetResumeInEnemyAttack(true);
        poisoning.ChangeInterruptedObjectState();
        poisoning.NotifyFinishedCreateObject();
    });
    EXPECT_TRUE(poisoning.IsState(ObjectState::Event));
    EXPECT_EQ(field.createPoisonEffectCount, 1);
    // Its next serve and play burst nothing more.
    resumed.Do([&] {
        resumed.director->ChangeState(Ovani::GameStateID::ServiceShotWait);
        Ovani::Battle::EnemyManager::Of(resumed.world())->NotifyGameStateInitPlay();
    });
    r.w.room.Frames(5);
    EXPECT_EQ(field.createPoisonEffectCount, 1);
    resumed.Do([&] { poisoning.Dead(poisoning.life, Engine::Vector3()); });
    EXPECT_EQ(field.createPoisonEffectCount, 0);
}

}  // namespace
