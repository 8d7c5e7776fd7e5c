// The passive abilities of a battle card, carried by the ball the card launched, in a loaded solo
// battle: the sums of each effect type under their triggers and the rates they make, the
// hit-dependent triggers, the turn and combo triggers, the shot timers (the just-shot combo bonus
// counted once, the first-shot timers once a turn, each type in its own slot), and a ball's hit
// whose attack, critical rate and hit record come from the card's abilities.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyDamageCalculation.h"
#include "battle/skill/AbilityManager.h"
#include "battle/standin/BattleStandIns.h"
#include "net/room/events/EventRecords.h"

namespace battle_test {
namespace {

using Engine::Vector3;
using Ovani::AbilityEffectID;
using Ovani::AbilityTriggerID;
using Ovani::AttributeID;
using Ovani::BulletShooterType;
using Effect = Ovani::BattlePorts::AbilityEffectValues;
using Hit = Ovani::BattlePorts::IEnemyAbilityRates::Hit;
using E = AbilityEffectID;
using T = AbilityTriggerID;

// The parameters are ordered by how often the cases need them, not as in the record, where the
// trigger parameter and the time come before the amount. The time is in milliseconds. The amount
// is a plain number for attack, gauge and combo, and thousandths for rates and ball speed, so 500
// means 0.5.
Effect Fx(E type, T trigger, int32_t amount, uint32_t timeMs = 0, uint32_t triggerParam = 0) {
    return {static_cast<uint32_t>(type), static_cast<uint32_t>(trigger), triggerParam, timeMs, amount};
}

class Abilities : public ::testing::Test {
protected:
    // The battle needs a few frames after its start before it is forced into play.
    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle.ForcePlay();
    }
    Ovani::Battle::AbilityManager& abilities() { return *battle.standIns->abilities; }
    // Replaces the card's whole list, so effects of an earlier call do not add up with these. The
    // manager reads the list afresh, so a test may change it while the ball stands.
    void Give(std::vector<Effect> effects) { battle.standIns->quest->cards[0].abilityEffects = std::move(effects); }
    // A ball of card 0 (a red card) standing on the field: the current ball.
    Ovani::BallBaseController* Ball() {
        // The ball is entered in the Wait state with no speed, so it stays where it is and hits
        // nothing while the sums are read. A fatal assertion cannot be used in a function that
        // returns a value, so callers assert on the pointer themselves.
        auto* ball = battle.EnterBall({0, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
        EXPECT_NE(ball, nullptr);
        return ball;
    }
    void Register(const Hit& hit) {
        battle.Do([&] { abilities().RegisterInEnemyHitDictionary(hit); });
    }
    void Start(T trigger) {
        battle.Do([&] { abilities().StartAbilityTimer(trigger); });
    }
    // Goes through battle.Do, as the other calls into the manager do; it hands back what the
    // lambda returns.
    int32_t AttackPower() {
        return battle.Do([&] { return abilities().AbilityAttackPower(); });
    }
    // This is the deck's actual combo, to which a swing adds, as opposed to the bonus that
    // AbilityComboCount computes.
    uint32_t Combo() { return battle.director->deckHp->ComboCount(); }

    BattleWorld battle;
};

// Everything the quantities give, neutral unless a case says otherwise.
struct Quantities {
    // Sums start at 0 and rates at 1, so an empty initializer is the expected result of a case in
    // which no effect counts.
    int32_t attack = 0;
    float attackRate = 1.0f, critical = 1.0f, specialMove = 1.0f, playerSkill = 1.0f;
    int32_t gaugeRise = 0;
    float gaugeRiseRate = 1.0f, ballSpeed = 0.0f;
    uint32_t combo = 0;
};

// The values fill the struct by position, so the calls must stay in the order of its fields. They
// are read inside one Do, all from the same state of the battle.
Quantities Read(BattleSetup& s, Ovani::Battle::AbilityManager& m) {
    return s.Do([&] {
        return Quantities{m.AbilityAttackPower(),         m.AbilityAttackPowerRate(),         m.AbilityCriticalDamageRate(),
                          m.AbilitySpecialMoveDamageRate(), m.AbilityPlayerSkillDamageRate(), m.AbilitySpecialMoveGageRise(),
                          m.AbilitySpecialMoveGageRiseRate(), m.AbilityBallSpeed(),           m.AbilityComboCount()};
    });
}

// Integers must match exactly, while the floats allow for rounding, as a rate such as 1 + 0.2 need
// not equal the literal to the last bit.
void ExpectQuantities(const Quantities& got, const Quantities& want) {
    EXPECT_EQ(got.attack, want.attack);
    EXPECT_FLOAT_EQ(got.attackRate, want.attackRate);
    EXPECT_FLOAT_EQ(got.critical, want.critical);
    EXPECT_FLOAT_EQ(got.specialMove, want.specialMove);
    EXPECT_FLOAT_EQ(got.playerSkill, want.playerSkill);
    EXPECT_EQ(got.gaugeRise, want.gaugeRise);
    EXPECT_FLOAT_EQ(got.gaugeRiseRate, want.gaugeRiseRate);
    EXPECT_FLOAT_EQ(got.ballSpeed, want.ballSpeed);
    EXPECT_EQ(got.combo, want.combo);
}

// The card is full of effects and a critical special-move hit is registered, so the missing ball
// is the one thing that keeps the sums neutral.
TEST_F(Abilities, WithoutABallEveryRateIsExactlyOneAndEveryBonusZero) {
    Give({Fx(E::UpAttackPower, T::AlWays, 300), Fx(E::UpAttackPowerRate, T::AlWays, 500),
          Fx(E::UpCriticalDamage, T::AlWays, 500), Fx(E::UpPlayerSkillDamage, T::AlWays, 500),
          Fx(E::UpSpecialMoveGage, T::AlWays, 40), Fx(E::UpSpecialMoveGageRise, T::AlWays, 500),
          Fx(E::UpBallSpeed, T::AlWays, 2000), Fx(E::UpComboCount, T::AlWays, 3)});
    // The fields are the critical flag, the shooter type, the skill effect, the attack power, the
    // attribute of the hit and the attribute of its target.
    Register({true, BulletShooterType::SpecialMove, 5, 1234, AttributeID::Red, AttributeID::Green});
    const Quantities q = Read(battle, abilities());
    // The rates are compared without tolerance first, since a rate with no effect behind it must
    // be exactly 1; the helper below would let a tiny deviation pass.
    EXPECT_EQ(q.attackRate, 1.0f);
    EXPECT_EQ(q.critical, 1.0f);
    EXPECT_EQ(q.specialMove, 1.0f);
    EXPECT_EQ(q.playerSkill, 1.0f);
    EXPECT_EQ(q.gaugeRiseRate, 1.0f);
    ExpectQuantities(q, {});
    // A launch without a ball starts no timer and adds no combo.
    Start(T::FirstShot);
    Start(T::ServiceShot);
    // The card gives three combo under AlWays, so a swing that went through without a ball would
    // show here.
    EXPECT_EQ(Combo(), 0u);
}

TEST_F(Abilities, EachTypeSumsItsEffectsWhoseTriggerHolds) {
    ASSERT_NE(Ball(), nullptr);
    // The four hits differ in two fields alone: the critical flag, and the skill effect, of which
    // 2 stands for a player skill's bullet while 1 earns no player skill rate.
    const Hit critical{true, BulletShooterType::PlayerSkill, 0, 1000, AttributeID::Red, AttributeID::Red};
    const Hit normal{false, BulletShooterType::PlayerSkill, 0, 1000, AttributeID::Red, AttributeID::Red};
    const Hit skillBullet{false, BulletShooterType::PlayerSkill, 2, 1000, AttributeID::Red, AttributeID::Red};
    const Hit skillEffectOne{false, BulletShooterType::PlayerSkill, 1, 1000, AttributeID::Red, AttributeID::Red};
    struct Case {
        const char* what;
        std::vector<Effect> effects;
        std::optional<Hit> hit;
        Quantities want;
    };
    // Starts from the neutral values and lets a case change what it expects to differ, so the
    // fields it leaves alone are checked as well.
    const auto with = [](auto set) {
        Quantities q;
        set(q);
        return q;
    };
    const Case cases[] = {
        {"300 + 200 - 100",
         {Fx(E::UpAttackPower, T::AlWays, 300), Fx(E::UpAttackPower, T::AlWays, 200), Fx(E::DownAttackPower, T::AlWays, 100)},
         std::nullopt,
         with([](Quantities& q) { q.attack = 400; })},
        {"attack and gauge rates",
         {Fx(E::UpAttackPowerRate, T::AlWays, 250), Fx(E::DownAttackPowerRate, T::AlWays, 50),
          Fx(E::UpSpecialMoveGageRise, T::AlWays, 500), Fx(E::DownSpecialMoveGageRise, T::AlWays, 100)},
         std::nullopt,
         with([](Quantities& q) {
             // Up and down effects are summed first and then added to 1: 1 + (250 - 50) / 1000 =
             // 1.2.
             q.attackRate = 1.2f;
             // Likewise 1 + (500 - 100) / 1000 = 1.4.
             q.gaugeRiseRate = 1.4f;
         })},
        {"critical damage on a critical hit", {Fx(E::UpCriticalDamage, T::AlWays, 500)}, critical,
         with([](Quantities& q) { q.critical = 1.5f; })},
        {"critical damage on a normal hit", {Fx(E::UpCriticalDamage, T::AlWays, 500)}, normal, {}},
        {"critical damage without a hit", {Fx(E::UpCriticalDamage, T::AlWays, 500)}, std::nullopt, {}},
        {"a player skill's bullet",
         {Fx(E::UpPlayerSkillDamage, T::AlWays, 300), Fx(E::DownPlayerSkillDamage, T::AlWays, 100)}, skillBullet,
         with([](Quantities& q) { q.playerSkill = 1.2f; })},
        {"a hit of skill effect 1", {Fx(E::UpPlayerSkillDamage, T::AlWays, 300)}, skillEffectOne, {}},
        {"gauge, speed and combo",
         {Fx(E::UpSpecialMoveGage, T::AlWays, 30), Fx(E::DownSpecialMoveGage, T::AlWays, 10), Fx(E::UpBallSpeed, T::AlWays, 2000),
          Fx(E::DownBallSpeed, T::AlWays, 500), Fx(E::UpComboCount, T::AlWays, 5), Fx(E::DownComboCount, T::AlWays, 3)},
         std::nullopt,
         with([](Quantities& q) {
             // 30 - 10 gives 20, in plain points.
             q.gaugeRise = 20;
             // (2000 - 500) / 1000 = 1.5. The ball speed is an addition, not a factor, so it does
             // not start from 1.
             q.ballSpeed = 1.5f;
             // 5 - 3 gives 2. The count is unsigned, unlike attack, which may go below zero.
             q.combo = 2;
         })},
        // The down effects outweighing the up ones take nothing off rather than wrapping round.
        {"combo down outweighs up", {Fx(E::UpComboCount, T::AlWays, 3), Fx(E::DownComboCount, T::AlWays, 5)}, std::nullopt, {}},
        {"a negative sum of attack", {Fx(E::DownAttackPower, T::AlWays, 100)}, std::nullopt,
         with([](Quantities& q) { q.attack = -100; })},
        // Types read elsewhere or nowhere, triggers outside the table and the None trigger count for nothing.
        {"types and triggers outside the sums",
         {Fx(E::UpRewardBoost, T::AlWays, 100), Fx(E::ShotBreakSpike, T::AlWays, 100), Fx(static_cast<E>(99), T::AlWays, 100),
          Fx(E::UpAttackPower, T::None, 100), Fx(E::UpAttackPower, static_cast<T>(42), 100)},
         std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Give(c.effects);
        // Clears the hit of the previous case. Otherwise the critical hit would still be current
        // in the cases that expect none.
        battle.Do([&] { abilities().set_EnemyHitInfomation(std::nullopt); });
        if (c.hit) Register(*c.hit);
        ExpectQuantities(Read(battle, abilities()), c.want);
    }
}

// The rate applies to a hit shot by a special move, and to the special shot's own hit when its
// power exceeds the card's plain attack. At 500 thousandths it is 1.5 wherever it applies.
TEST_F(Abilities, TheSpecialMoveRateFallsOnSpecialBulletsAndTheSpecialShotsOwnStrongerHits) {
    Ovani::BallBaseController* ball = Ball();
    ASSERT_NE(ball, nullptr);
    Give({Fx(E::UpSpecialMoveDamage, T::AlWays, 500)});
    // This is the attack the hit's power is compared with: 1000 in the table equals it and 1500 is
    // stronger.
    battle.Do([&] { battle.standIns->quest->cards[0].attack = 1000; });
    struct Case {
        const char* what;
        bool specialShot;
        BulletShooterType shooter;
        int32_t power;
        float rate;
    };
    const Case cases[] = {
        {"a normal ball's hit", false, BulletShooterType::PlayerSkill, 1500, 1.0f},
        {"a special-move bullet", false, BulletShooterType::SpecialMove, 1000, 1.5f},
        {"the special shot with the card's plain attack", true, BulletShooterType::PlayerSkill, 1000, 1.0f},
        {"the special shot with its own attack", true, BulletShooterType::PlayerSkill, 1500, 1.5f},
        {"a special-move bullet during the special shot", true, BulletShooterType::SpecialMove, 1000, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag is written in both directions, so the ball does not carry it over from one case
        // to the next.
        battle.Do([&] { ball->SettingBallFlags(Ovani::Flag(Ovani::BallFlags::SpecialShot), c.specialShot); });
        Register({false, c.shooter, 0, c.power, AttributeID::Red, AttributeID::Red});
        EXPECT_FLOAT_EQ(battle.Do([&] { return abilities().AbilitySpecialMoveDamageRate(); }), c.rate);
    }
}

TEST_F(Abilities, HitTriggersReadTheCurrentHitAndALaunchClearsIt) {
    ASSERT_NE(Ball(), nullptr);  // red
    // The amounts are different powers of ten, so the digits of the sum tell which triggers held:
    // 100100 means the natural and the attribute trigger together.
    Give({Fx(E::UpAttackPower, T::AdvantageousPassion, 1), Fx(E::UpAttackPower, T::AdvantageousCool, 10),
          Fx(E::UpAttackPower, T::AdvantageousNatural, 100), Fx(E::UpAttackPower, T::AdvantageousHappiness, 1000),
          Fx(E::UpAttackPower, T::AdvantageousMysterious, 10000), Fx(E::UpAttackPower, T::AdvantageAttribute, 100000),
          Fx(E::UpPlayerSkillDamage, T::AlWays, 500)});
    EXPECT_EQ(AttackPower(), 0) << "no hit yet";
    struct Case {
        AttributeID target, hit;
        int32_t attack;
    };
    // The five colour triggers go by the pair of target and hit. The attribute trigger goes by the
    // ball, which stays red, so it adds its 100000 on a green target but not when blue hits red.
    // Equal colours, or the weaker hitting the stronger, give nothing.
    const Case cases[] = {
        {AttributeID::Red, AttributeID::Blue, 1},
        {AttributeID::Blue, AttributeID::Green, 10},
        // Green is also what the red ball is strong against.
        {AttributeID::Green, AttributeID::Red, 100100},
        {AttributeID::Yellow, AttributeID::Purple, 1000},
        {AttributeID::Purple, AttributeID::Yellow, 10000},
        {AttributeID::Red, AttributeID::Red, 0},
        {AttributeID::Blue, AttributeID::Red, 0},
    };
    for (const Case& c : cases) {
        // The trace number has the target's attribute in the tens and the hit's in the units.
        SCOPED_TRACE(static_cast<int>(c.target) * 10 + static_cast<int>(c.hit));
        // Registering replaces the current hit, so the cases do not add up. The skill effect of 2
        // also makes the player skill rate hold, which the check after the launch relies on.
        Register({false, BulletShooterType::PlayerSkill, 2, 1000, c.hit, c.target});
        EXPECT_EQ(AttackPower(), c.attack);
    }
    // The room's damage event installs the sender's hit on every client.
    battle.Do([&] {
        // Blue on red is the first case again and must give the same 1, although the hit is set
        // directly here and not registered.
        abilities().set_EnemyHitInfomation(Ovani::EnemyHitInfomation{false, BulletShooterType::PlayerSkill, 2, 1000,
                                                                      AttributeID::Blue, AttributeID::Red});
    });
    EXPECT_EQ(AttackPower(), 1);
    // After a launch and before the first hit nothing hit-dependent holds.
    Start(T::FirstShot);
    Start(T::ServiceShot);
    EXPECT_EQ(AttackPower(), 0);
    // The 500 under AlWays still stands on the card, but without a current hit there is no player
    // skill bullet it could apply to.
    EXPECT_EQ(battle.Do([&] { return abilities().AbilityPlayerSkillDamageRate(); }), 1.0f);
    EXPECT_FALSE(battle.Do([&] { return abilities().CurrentHitInfomation(); }).has_value());
}

TEST_F(Abilities, GameStartMoreComboAndFewerEnemyReadTheTurnTheComboAndTheField) {
    ASSERT_NE(Ball(), nullptr);
    // The amounts are powers of ten again. MoreCombo has 3 as its trigger parameter and FewerEnemy
    // has 0, so the latter holds while the field is empty.
    Give({Fx(E::UpAttackPower, T::GameStart, 1), Fx(E::UpAttackPower, T::MoreCombo, 10, 0, 3),
          Fx(E::UpAttackPower, T::FewerEnemy, 100, 0, 0)});
    EXPECT_EQ(AttackPower(), 101) << "first turn, combo 0, no enemy";
    // The combo becomes exactly 3, which is enough: the limit itself counts. The sum is 1 + 10 +
    // 100.
    battle.Do([&] { battle.director->AddComboCount(3, 0); });
    EXPECT_EQ(AttackPower(), 111);
    // The next turn takes away the GameStart part alone; the combo stays, so 110 is left.
    battle.Do([&] { abilities().NotifyNextTurn(); });
    EXPECT_EQ(AttackPower(), 110) << "the first turn is over";
    battle.Do([&] {
        battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 3}, {0, 180, 0}, 0, std::nullopt);
    });
    // The enemy gets two frames to enter the field. One enemy is then more than the 0 allowed, and
    // the 100 falls away.
    battle.Frames(2);
    EXPECT_EQ(AttackPower(), 10) << "an enemy stands";
}

// The bonus goes into the deck's combo at the moment the timer is started, and the slot is emptied
// with it. Later reads must not count it again, although its 2000 ms have not run out.
TEST_F(Abilities, AJustShotComboBonusCountsOnceAtTheSwing) {
    struct Case {
        const char* what;
        std::vector<Effect> effects;
        uint32_t added;
    };
    const Case cases[] = {
        {"one effect", {Fx(E::UpComboCount, T::JustShot, 7, 2000)}, 7},
        // The first check empties the slot, so the second finds nothing.
        {"two effects", {Fx(E::UpComboCount, T::JustShot, 7, 2000), Fx(E::UpComboCount, T::JustShot, 4, 2000)}, 7},
        {"a down effect outweighing", {Fx(E::DownComboCount, T::JustShot, 7, 2000), Fx(E::UpComboCount, T::AlWays, 2)}, 0},
    };
    ASSERT_NE(Ball(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Give(c.effects);
        // The combo grows from case to case, so the difference is compared and not the total.
        const uint32_t before = Combo();
        // In the last case the swing sees 2 - 7, which adds nothing rather than lowering the
        // combo.
        Start(T::JustShot);
        EXPECT_EQ(Combo() - before, c.added);
        // The later hits of the shot see no just-shot bonus.
        battle.Frames(1);
        // In the last case the down effect is used up after the swing, which leaves the 2 under
        // AlWays. A zero in the added column is what marks that case here, so another case that
        // adds nothing would need its own expected value.
        EXPECT_EQ(battle.Do([&] { return abilities().AbilityComboCount(); }), c.added == 0 ? 2u : 0u);
    }
}

TEST_F(Abilities, FirstShotTimersStartOnceATurnAndEveryTimerRunsItsTime) {
    ASSERT_NE(Ball(), nullptr);
    // Both effects last 500 ms, and the amounts 100 and 10 show in the sum which of the two timers
    // runs.
    Give({Fx(E::UpAttackPower, T::FirstShot, 100, 500), Fx(E::UpAttackPower, T::ServiceShot, 10, 500)});
    // A launch starts both kinds; whether the first-shot timer really begins is decided by the
    // manager, which allows it once a turn.
    const auto launch = [&] {
        Start(T::FirstShot);
        Start(T::ServiceShot);
    };
    // The three states come back together, so a single comparison shows if a timer was started in
    // the wrong slot.
    const auto timers = [&] {
        return battle.Do([&] {
            return std::vector<bool>{abilities().IsFirstShotAbilityTimer(E::UpAttackPower),
                                     abilities().IsServiceShotAbilityTimer(E::UpAttackPower),
                                     abilities().IsJustShotAbilityTimer(E::UpAttackPower)};
        });
    };
    EXPECT_EQ(timers(), (std::vector<bool>{false, false, false}));
    launch();
    EXPECT_EQ(timers(), (std::vector<bool>{true, true, false})) << "no just shot was made";
    EXPECT_EQ(AttackPower(), 110);
    battle.Frames(12);  // 0.4 s
    EXPECT_EQ(AttackPower(), 110);
    battle.Frames(6);  // 0.6 s
    EXPECT_EQ(AttackPower(), 0);
    EXPECT_EQ(timers(), (std::vector<bool>{false, false, false}));
    // This second launch falls in the same turn, so the service timer runs anew and the first-shot
    // timer does not: 10 and not 110.
    launch();
    EXPECT_EQ(AttackPower(), 10) << "the turn's first shot has been";
    // The next turn is what allows the first-shot timer again.
    battle.Do([&] { abilities().NotifyNextTurn(); });
    launch();
    EXPECT_EQ(AttackPower(), 110);
}

TEST_F(Abilities, TheGaugeDownTypesOfAJustShotKeepTheirOwnTimers) {
    ASSERT_NE(Ball(), nullptr);
    // Both effects have the same trigger but different times, so a slot shared between them would
    // make one end with the other.
    Give({Fx(E::DownSpecialMoveGage, T::JustShot, 50, 500), Fx(E::DownSpecialMoveGageRise, T::JustShot, 200, 2000)});
    const auto gauge = [&] {
        return battle.Do([&] {
            return std::pair{abilities().AbilitySpecialMoveGageRise(), abilities().AbilitySpecialMoveGageRiseRate()};
        });
    };
    Start(T::JustShot);
    // The gauge sum may be negative, unlike the combo.
    EXPECT_EQ(gauge().first, -50);
    // 1 - 200 / 1000 = 0.8.
    EXPECT_FLOAT_EQ(gauge().second, 0.8f);
    // 30 frames are 1 s, past the 500 ms of the first effect and within the 2000 ms of the second.
    battle.Frames(30);
    EXPECT_EQ(gauge().first, 0);
    EXPECT_FLOAT_EQ(gauge().second, 0.8f);
    // Another 45 frames make 2.5 s in all, so the rate is back to 1 as well.
    battle.Frames(45);
    EXPECT_EQ(gauge().first, 0);
    EXPECT_FLOAT_EQ(gauge().second, 1.0f);
}

// A ball that flies into an enemy: its attack has the card's bonus and rate, its hit record goes
// with the damage, and the enemy takes the critical damage rate of the card.
TEST_F(Abilities, ABallsHitCarriesTheCardsAbilitiesToTheEnemy) {
    auto& card = battle.standIns->quest->cards[0];
    // A critical rate of 1 makes the hit critical without chance, so the critical damage effect is
    // sure to count.
    card.criticalRate = 1.0f;
    // An attack rate of 1000 thousandths doubles the attack, and the same amount doubles the
    // critical damage.
    Give({Fx(E::UpAttackPower, T::AlWays, 500), Fx(E::UpAttackPowerRate, T::AlWays, 1000),
          Fx(E::UpCriticalDamage, T::AlWays, 1000)});
    // These are declared outside the lambda because the tap refers to the enemy and has to live
    // until the ball has hit.
    Ovani::Battle::EnemyBaseController* enemy = nullptr;
    std::shared_ptr<EventTap<Ovani::EnemyDamageParameter>> damages;
    int32_t lifeBefore = 0;
    battle.Do([&] {
        battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 2}, {0, 180, 0}, 0, std::nullopt);
        const auto& enemies = battle.standIns->enemies->objects();
        enemy = dynamic_cast<Ovani::Battle::EnemyBaseController*>(enemies.back().get());
        enemy->SetUp(100000, AttributeID::Blue, 0, 0, {});
        // Taken after SetUp, which sets the life. With 100000 the hit cannot use it up, so the
        // full loss can be measured.
        lifeBefore = enemy->life;
        // The tap applies the damage as the room's handler does, after taking its record.
        damages = EventTap<Ovani::EnemyDamageParameter>::On(Ovani::AppNetworkEventCode::EnemyDamage,
                                                            [&](const Ovani::EnemyDamageParameter& d) {
                                                                // Damage must come last. The life it takes depends
                                                                // on the attacking attribute, the critical flag and
                                                                // the rates of the current hit, all of which are put
                                                                // in place before it.
                                                                abilities().set_EnemyHitInfomation(d.EnemyHitInfomation);
                                                                enemy->set_attackedAttributeID(
                                                                    static_cast<AttributeID>(d.AttackAttributeId));
                                                                enemy->set_IsCritical(d.IsCritical);
                                                                enemy->Damage(d.Damage, d.AddForce, true, true);
                                                            });
    });
    ASSERT_NE(enemy, nullptr);
    Ovani::BallBaseController* ball = battle.Do([&]() -> Ovani::BallBaseController* {
        battle.balls->Create(Ovani::ObjectIDs::Ball_Normal, 0, {0, 0, 0}, {0, 0, 0}, 60000, Ovani::ObjectState::Move, 1, 0.0f,
                             60000, 16.0f, 0, 0.0f);
        return battle.balls->Balls().back();
    });
    // The attack is set after the ball is created and before it reaches the enemy, so the expected
    // numbers start from a round 1000.
    battle.Do([&] { ball->attackPower = 1000; });
    EXPECT_EQ(battle.Do([&] { return ball->TotalAttackPower(); }), 3000) << "(1000 + 500) x 2";
    // The ball needs some frames to fly from z = 0 to the enemy at z = 2; the limit of 30 keeps a
    // miss from looping without end.
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return !damages->seen.empty(); }, 30));
    const Ovani::EnemyDamageParameter& d = damages->seen[0];
    // The damage sent varies by up to 149 above 3000, just under five percent, so a range is
    // checked.
    EXPECT_GE(d.Damage, 3000);
    EXPECT_LE(d.Damage, 3149);
    ASSERT_TRUE(d.EnemyHitInfomation.has_value());
    // The record holds the ball's own attack of 1000, before the card's bonus and rate, while the
    // damage beside it already includes them.
    EXPECT_EQ(*d.EnemyHitInfomation, (Ovani::EnemyHitInfomation{true, BulletShooterType::PlayerSkill, 0, 1000, AttributeID::Red,
                                                                AttributeID::Blue}));
    // Red on blue resists (0.75), the critical 1.5, then the card's critical damage 2.
    namespace Calc = Ovani::EnemyDamageCalculation;
    const Calc::HitFactors factors = Calc::FactorsOfHit(true, AttributeID::Red, AttributeID::Blue);
    // The expected loss is worked out from the damage really sent, so its variation does not
    // matter. For 3000 the factors give 3000 x 0.75 x 1.5 x 2 = 6750. The first rate is the card's
    // critical damage, 1 + 1000 / 1000, and the others are neutral.
    EXPECT_EQ(lifeBefore - enemy->life, Calc::DamageTaken(d.Damage, factors, Calc::AbilityRates{2.0f, 1.0f, 1.0f, 0}));
}

}  // namespace
}  // namespace battle_test
