// The combo raises the damage: the director loads the battle content's combo steps, and a ball
// that hits an enemy at a raised combo deals the raised damage; a broken table is refused.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "battle/BattleWorld.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/GameDeckHp.h"
#include "battle/flow/GameManager.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/assets/AssetTypes.h"
#include "engine/scene/Transform.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Ovani::AttributeID;

// An enemy of life 5000 three ahead of a ball of attack 1234, hit at the given combo; the damage.
int32_t DamageAtCombo(uint32_t combo, uint32_t* level) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    auto* enemy = battle.Do([&]() -> Ovani::Battle::EnemyBaseController* {
        OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
        battle.director->deckHp->InitDeckHp(1000);
        battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 3}, {0, 180, 0}, 0,
                               std::nullopt);
        const auto& enemies = battle.standIns->enemies->objects();
        auto* e = enemies.empty() ? nullptr : dynamic_cast<Ovani::Battle::EnemyBaseController*>(enemies.back().get());
        if (e) {
            e->SetUp(5000, AttributeID::Red, 0, 0, {});  // as the red ball: a plain hit
            e->transform()->set_position({0, 0, 3});
        }
        // The hits of the turn so far.
        if (combo > 0) battle.director->deckHp->AddComboCount(combo, 0);
        *level = battle.director->deckHp->GetComboLevel();
        return e;
    });
    if (!enemy) throw std::runtime_error("no enemy");
    battle.ForcePlay();
    Ovani::BallBaseController* ball = battle.EnterBall({0, 0, 0}, 0.0f, 20000, 10.0f);
    if (!ball) throw std::runtime_error("no ball");
    battle.Do([&] { ball->attackPower = 1234; });
    for (int i = 0; i < 60 && enemy->life == 5000; ++i) battle.Frames(1);
    return 5000 - enemy->life;
}

TEST(ComboDamage, AHitAtARaisedComboDealsTheStepsRate) {
    // The battle content's steps: 10 hits 1100, 20 1200, 30 1300, 50 1500, 100 2000 per mille.
    struct Case {
        uint32_t combo, level;
        int32_t base;  // 1234 at the step's rate; the hit's spread adds below 50 per mille
    } cases[] = {{0, 0, 1234}, {9, 0, 1234}, {10, 1, 1357}, {30, 3, 1604}, {120, 5, 2468}};
    for (const Case& c : cases) {
        SCOPED_TRACE("combo " + std::to_string(c.combo));
        uint32_t level = 99;
        const int32_t dealt = DamageAtCombo(c.combo, &level);
        EXPECT_EQ(level, c.level);
        EXPECT_GE(dealt, c.base);
        EXPECT_LE(dealt, c.base + c.base * 49 / 1000 + 1);
    }
}

TEST(ComboDamage, ATableWhoseStepsDoNotRiseIsRefused) {
    Engine::DataAssetFactories factories;
    Ovani::RegisterComboAttackRateTable(factories);
    const auto* make = factories.Find("ComboAttackRateTable");
    ASSERT_NE(make, nullptr);
    auto good = std::dynamic_pointer_cast<Ovani::ComboAttackRateTable>(
        (*make)("combo", R"({"list":[{"Count":5,"Rate":1100},{"Count":8,"Rate":1200}]})"));
    ASSERT_NE(good, nullptr);
    ASSERT_EQ(good->attackRateParams.size(), 2u);
    EXPECT_EQ(good->attackRateParams[1].Rate, 1200u);
    for (const char* bad : {R"({"list":[{"Count":8,"Rate":1100},{"Count":5,"Rate":1200}]})",
                            R"({"list":[{"Count":5,"Rate":1100},{"Count":5,"Rate":1200}]})",
                            R"({"list":[{"Count":5,"Rate":0}]})", R"({"steps":[]})"}) {
        EXPECT_THROW((*make)("combo", bad), std::exception) << bad;
    }
}

}  // namespace
