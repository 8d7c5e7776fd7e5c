// The shared deck HP, the combo and the score: damage with the card's attribute rate and its
// floor of 1, the delayed and the stacked damage numbers, heals, the warning, and the combo's
// skill panel and attack rate. The deck HP is driven by frames of 1/60 s.
#include <gtest/gtest.h>

#include <limits>

#include "battle/flow/GameDeckHp.h"
#include "support/SoloFakeWorld.h"

namespace {

using namespace OvaniTest;
using Ovani::AttributeID;
using Ovani::GameComboAttackRateController;
using Ovani::GameDeckHp;

class Host final : public GameDeckHp::Host {
public:
    explicit Host(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    bool isTutorialPlay() const override { return tutorial; }
    AttributeID CurrentCardAttribute() const override { return card; }
    bool IsEnemyAttackState() const override { return enemyAttack; }
    void InitHpGauge(int32_t max, int32_t alert, int32_t warning) override { log_->Add("Gauge.Init({},{},{})", max, alert, warning); }
    void ShowHp(int32_t hp) override { log_->Add("Gauge.Show({})", hp); }
    void StartWarning() override { log_->Add("Warning.Start()"); }
    void StopWarning() override { log_->Add("Warning.Stop()"); }
    void CreatePenaltyNum(int32_t d) override { log_->Add("Penalty({})", d); }
    void CreateHealNum(int32_t h) override { log_->Add("Heal({})", h); }
    void StartPenaltyLine() override { log_->Add("PenaltyLine()"); }
    void PlayDamageReaction(int32_t p) override { log_->Add("DamageVoice({})", p); }
    void SetComboCount(uint32_t c, bool panel) override { log_->Add("Combo({},{})", c, panel); }
    void ClearCombo() override { log_->Add("Combo.Clear()"); }
    bool isSafetyBarrier() const override { return barrier; }
    int32_t TutorialProgress() const override { return tutorialProgress; }
    int32_t BackWallDamage() const override { return 100; }
    void PlayMissSound() override { log_->Add("PlaySE(500012)"); }

    bool tutorial = false, enemyAttack = false, barrier = false;
    int32_t tutorialProgress = 0;
    AttributeID card = AttributeID::Red;

private:
    std::shared_ptr<CallLog> log_;
};

class DeckHp : public ::testing::Test, protected SoloFakeWorld {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) hp_.Update(1.0f / 60.0f);
    }
    std::vector<std::string> Calls() { return TakeCalls(); }

    Host host_{battle.log};
    GameDeckHp hp_{world, host_};
};

TEST_F(DeckHp, DamageTakesTheAttributeRateAndCostsAtLeastOne) {
    // The turn card is Red: a Blue attack meets it as a weakness (x0.8), a Green one as a
    // resistance (x1.2).
    struct Case {
        int32_t hp, damage;
        AttributeID attribute;
        bool tutorial;
        int32_t expected;
    };
    const Case cases[] = {
        {100, 5, AttributeID::Blue, false, 96},      // 5 x 800 = 4000 -> 4
        {100, 1, AttributeID::Blue, false, 99},      // 800 < 1000 -> still 1
        {100, 0, AttributeID::None, false, 99},       // a hit of 0 costs 1
        {100, 10, AttributeID::Green, false, 88},      // 10 x 1200 -> 12
        {100, 10, AttributeID::Yellow, false, 90},    // no entry against Red -> 1000
        {150, 2000, AttributeID::None, true, 1},      // the tutorial never empties the deck in one hit
        {150, 2000, AttributeID::None, false, 0},
        {150, std::numeric_limits<int32_t>::max(), AttributeID::Green, false, 0},  // no overflow back into HP
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hp << " - " << c.damage);
        hp_.InitDeckHp(c.hp);
        host_.tutorial = c.tutorial;
        EXPECT_EQ(hp_.DecDeckHp(c.damage, c.attribute, 0), c.expected);
        hp_.InitDecDeckHpUIDispParam();
    }
    EXPECT_EQ(hp_.GetDeckHpAttributeRate(AttributeID::Blue), 800u);
    EXPECT_EQ(hp_.GetDeckHpAttributeRate(AttributeID::Green), 1200u);
    EXPECT_EQ(hp_.GetDeckHpAttributeRate(AttributeID::None), 1000u);
}

TEST_F(DeckHp, HitsWithinTheDisplayDelayShowAsOneNumberAndTheWarningStartsAtItsLevel) {
    hp_.InitDeckHp(150);
    EXPECT_EQ(hp_.warningDeckHp, 30);
    Calls();
    host_.enemyAttack = true;
    hp_.DecDeckHp(50, AttributeID::None, 2);
    Frames(3);  // 0.05 s later
    hp_.DecDeckHp(80, AttributeID::None, 5);
    EXPECT_EQ(hp_.DeckHp, 20);
    EXPECT_EQ(hp_.totalAddedDamage(), 130);
    // The gauge is not moved by the hit itself; 0.1 s after the first hit one number shows both.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Warning.Start()"}));
    Frames(3);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Gauge.Show(20)", "Penalty(130)", "DamageVoice(2)", "PenaltyLine()"}));
    EXPECT_FALSE(hp_.isStartTotalAddedDamageDisp());
    // A miss outside the enemy turn shows no voice; a cancelled display shows nothing.
    host_.enemyAttack = false;
    hp_.DecDeckHp(1, AttributeID::None, -1);
    Frames(6);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Warning.Start()", "Gauge.Show(19)", "Penalty(1)", "PenaltyLine()"}));
    hp_.DecDeckHp(1, AttributeID::None, 0);
    hp_.InitDecDeckHpUIDispParam();
    Frames(12);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Warning.Start()"}));
}

TEST_F(DeckHp, StackedDamageLandsOnceAfterItsDurationWithoutTheTutorialFloor) {
    hp_.InitDeckHp(100);
    host_.tutorial = true;
    Calls();
    hp_.StackDecreaseDeckHp(30, AttributeID::Blue);   // 24
    Frames(3);
    hp_.StackDecreaseDeckHp(1, AttributeID::Blue);    // 0 (no minimum)
    Frames(3);
    hp_.StackDecreaseDeckHp(80, AttributeID::None);   // 80
    EXPECT_EQ(hp_.DeckHp, 100);
    EXPECT_EQ(hp_.stackPlayerDamage(), 104);
    Frames(5);  // 11 frames: still within 0.2 s of the first
    EXPECT_TRUE(Calls().empty());
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Gauge.Show(0)", "Warning.Start()", "Penalty(104)", "PenaltyLine()"}));
    EXPECT_EQ(hp_.DeckHp, 0);
    EXPECT_TRUE(hp_.IsCheckTurnOver());
    Frames(20);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(DeckHp, HealsClampAtTheMaximumAndStopTheWarning) {
    hp_.InitDeckHp(1000);
    hp_.DecDeckHp(900, AttributeID::None, 0);
    EXPECT_TRUE(hp_.IsWarningDeckHp());
    Calls();
    EXPECT_EQ(hp_.RecoverDeckHp(45), 550);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Gauge.Show(550)", "Heal(450)", "Warning.Stop()"}));
    EXPECT_EQ(hp_.AddDeckHp(1000, AttributeID::Green), 1000);  // 1200 heal, clamped
    EXPECT_FALSE(hp_.IsWarningDeckHp());

    // The support item raises the maximum with the HP; the warning level keeps the first maximum's.
    struct Case { int32_t hp, expected; };
    for (const Case c : {Case{900, 1000}, Case{1000, 1100}}) {
        hp_.InitDeckHp(1000);
        hp_.DeckHp = c.hp;
        hp_.AddInitDeckHp(10);
        EXPECT_EQ(hp_.DeckHp, c.expected);
        EXPECT_EQ(hp_.DeckHpMax, c.expected);
        EXPECT_EQ(hp_.warningDeckHp, 200);
    }
}

TEST_F(DeckHp, BackWallMissSendsTheQuestDamageOnlyOnTheTurnOutsideTheBarrierAndTheEarlyTutorial) {
    hp_.MissJudgeDamage();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PlaySE(500012)", "GameManager.DecDeckHp(100,1,-1)"}));
    host_.barrier = true;
    hp_.MissJudgeDamage();
    host_.barrier = false;
    host_.tutorial = true;
    host_.tutorialProgress = 3;
    hp_.MissJudgeDamage();
    EXPECT_TRUE(Calls().empty());
    host_.tutorialProgress = 4;
    hp_.MissJudgeDamage();
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(DeckHp, ComboCreatesOnePanelPerTurnAndRaisesTheAttackRateByItsSteps) {
    EXPECT_EQ(hp_.GetComboAttackRate(), 1000u);
    EXPECT_EQ(hp_.GetComboLevel(), 0u);
    hp_.comboAttackRateController = GameComboAttackRateController({{10, 1100}, {30, 1300}, {50, 1500}});
    hp_.AddComboCount(49, 4900);
    EXPECT_EQ(hp_.GetComboAttackRate(), 1300u);
    EXPECT_EQ(hp_.GetComboLevel(), 2u);
    Calls();
    hp_.AddComboCount(1, 10);
    hp_.AddComboCount(1, 10);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Combo(50,true)", "Combo(51,false)"}));
    EXPECT_EQ(hp_.GetComboAttackRate(), 1500u);
    EXPECT_EQ(hp_.TotalHitDamage(), 4920u);
    hp_.ResetComboCount();
    EXPECT_EQ(hp_.ComboCount(), 0u);
    EXPECT_EQ(hp_.GetComboAttackRate(), 1000u);
    EXPECT_EQ(hp_.ComboCountMax(), 51u);  // until the wave result
    hp_.AddComboCount(50, 0);
    EXPECT_TRUE(hp_.isAppearComboSkillPanel());
    // The turn's damage total stops at the top of its range instead of wrapping round.
    hp_.AddComboCount(1, std::numeric_limits<uint32_t>::max() - 100);
    hp_.AddComboCount(1, 5000);
    EXPECT_EQ(hp_.TotalHitDamage(), std::numeric_limits<uint32_t>::max());
    hp_.AddScore(25);
    hp_.AddScore(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(hp_.Score(), std::numeric_limits<int32_t>::max());
}

}  // namespace
