// The counted turn-skill hold on a caster in a loaded battle: held while any copy of it lives,
// given back when the last copy goes or at once on End, never ending another skill's mark, and
// harmless once its enemy has left the field.
#include <gtest/gtest.h>

#include <memory>

#include "battle/BattleWorld.h"
#include "battle/enemy/ProcessingTurnSkillMark.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/ObjectManager.h"
#include "engine/scene/SceneObject.h"

namespace {

using battle_test::BattleWorld;
using Ovani::ProcessingTurnSkillMark;
using Ovani::Battle::EnemyBaseController;

struct MarkBattle {
    BattleWorld battle;
    EnemyBaseController* enemy = nullptr;
    MarkBattle() {
        battle.Start();
        battle.Frames(3);
        enemy = battle.Do([&]() -> EnemyBaseController* {
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 8}, {0, 180, 0}, 0, std::nullopt);
            const auto& enemies = battle.standIns->enemies->objects();
            return enemies.empty() ? nullptr : dynamic_cast<EnemyBaseController*>(enemies.back().get());
        });
    }
};

TEST(ProcessingTurnSkillMark, HoldsUntilTheLastCopyGoesOrAtOnceOnEndAndCounts) {
    using Ovani::Battle::TurnSkillMark;
    MarkBattle b;
    ASSERT_NE(b.enemy, nullptr);
    {
        auto mark = ProcessingTurnSkillMark::Begin(b.enemy);
        EXPECT_TRUE(b.enemy->IsProcessingTurnSkill());
        auto heldByATimer = mark;
        mark.reset();
        EXPECT_TRUE(b.enemy->IsProcessingTurnSkill());  // work is still pending
    }
    EXPECT_FALSE(b.enemy->IsProcessingTurnSkill());

    // Two holds of one caster (two revives of one turn): the first to end leaves the other.
    auto first = ProcessingTurnSkillMark::Begin(b.enemy);
    auto second = ProcessingTurnSkillMark::Begin(b.enemy);
    first->End();
    first->End();  // once only
    EXPECT_TRUE(b.enemy->IsProcessingTurnSkill());
    second.reset();
    EXPECT_FALSE(b.enemy->IsProcessingTurnSkill());

    // An ended hold touches another skill's mark no more, nor does a hold ending beside it.
    auto mark = ProcessingTurnSkillMark::Begin(b.enemy);
    b.enemy->turnSkillMarks.Set(TurnSkillMark::DeckHpAttack);
    mark->End();
    EXPECT_TRUE(b.enemy->IsProcessingTurnSkill());
    mark.reset();
    EXPECT_TRUE(b.enemy->IsProcessingTurnSkill());
    b.enemy->turnSkillMarks.Clear(TurnSkillMark::DeckHpAttack);
    EXPECT_FALSE(b.enemy->IsProcessingTurnSkill());

    // No caster: nothing to mark. A caster gone from the field: the mark lets go quietly.
    ProcessingTurnSkillMark::Begin(nullptr).reset();
    auto orphan = ProcessingTurnSkillMark::Begin(b.enemy);
    b.battle.Do([&] { Engine::DestroyImmediate(b.enemy->sceneObject()); });
    EXPECT_EQ(orphan->caster(), nullptr);
    orphan.reset();
}

// A heal's number holds the healed enemy's turn until it shows, and then leaves the enemy's own
// running skill (a deck shot still flying) holding it.
TEST(ProcessingTurnSkillMark, AHealShownLeavesTheHealedEnemysOtherSkillsRunning) {
    using Ovani::Battle::TurnSkillMark;
    MarkBattle b;
    ASSERT_NE(b.enemy, nullptr);
    for (const bool deckShotFlying : {false, true}) {
        SCOPED_TRACE(deckShotFlying);
        b.battle.Do([&] {
            b.enemy->life = b.enemy->maxlife / 2;
            if (deckShotFlying) b.enemy->turnSkillMarks.Set(TurnSkillMark::DeckHpAttack);
            b.enemy->HealLife(1, true);
        });
        EXPECT_TRUE(b.enemy->IsProcessingTurnSkill());
        b.battle.Frames(30);
        EXPECT_FALSE(b.enemy->isStartTotalAddedLifeDisp);  // the number has shown
        EXPECT_EQ(b.enemy->IsProcessingTurnSkill(), deckShotFlying);
        EXPECT_EQ(b.enemy->turnSkillMarks.Has(TurnSkillMark::DeckHpAttack), deckShotFlying);
        EXPECT_EQ(b.enemy->turnSkillMarks.holds(), 0);
        b.enemy->turnSkillMarks.ClearAll();
    }
}

// A caster killed while its hold is kept (a delayed step still due), its body given back to the
// pool and taken out again as the next enemy made: the old hold no longer names it, and letting go
// of it leaves the newcomer's own hold of its turn in place.
TEST(ProcessingTurnSkillMark, AHoldOutlivingItsCasterLeavesTheEnemyMadeFromTheSameBody) {
    MarkBattle b;
    ASSERT_NE(b.enemy, nullptr);
    auto old = ProcessingTurnSkillMark::Begin(b.enemy);
    b.battle.Do([&] { b.battle.registry->DestroySub(b.enemy->guid()); });
    EnemyBaseController* newcomer = b.battle.Do([&]() -> EnemyBaseController* {
        b.battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {2, 0, 8}, {0, 180, 0}, 0, std::nullopt);
        const auto& enemies = b.battle.standIns->enemies->objects();
        return enemies.empty() ? nullptr : dynamic_cast<EnemyBaseController*>(enemies.back().get());
    });
    ASSERT_EQ(newcomer, b.enemy) << "the creation takes the body just given back";
    EXPECT_EQ(old->caster(), nullptr);
    EXPECT_FALSE(newcomer->IsProcessingTurnSkill());
    auto own = ProcessingTurnSkillMark::Begin(newcomer);
    old.reset();
    EXPECT_TRUE(newcomer->IsProcessingTurnSkill());
    EXPECT_EQ(newcomer->turnSkillMarks.holds(), 1);
    own.reset();
    EXPECT_FALSE(newcomer->IsProcessingTurnSkill());
}

}  // namespace
