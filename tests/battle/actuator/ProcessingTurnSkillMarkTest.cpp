// The turn-skill mark on a caster in a loaded battle: set while any copy of it lives, cleared when
// the last copy goes or at once on End, and harmless once its enemy has left the field.
#include <gtest/gtest.h>

#include <memory>

#include "battle/BattleWorld.h"
#include "battle/actuator/ProcessingTurnSkillMark.h"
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

TEST(ProcessingTurnSkillMark, ClearsWhenTheLastCopyGoesOrAtOnceOnEnd) {
    MarkBattle b;
    ASSERT_NE(b.enemy, nullptr);
    {
        auto mark = ProcessingTurnSkillMark::Begin(b.enemy);
        EXPECT_TRUE(b.enemy->IsProcessingTurnSkill);
        auto heldByATimer = mark;
        mark.reset();
        EXPECT_TRUE(b.enemy->IsProcessingTurnSkill);  // work is still pending
    }
    EXPECT_FALSE(b.enemy->IsProcessingTurnSkill);

    auto mark = ProcessingTurnSkillMark::Begin(b.enemy);
    mark->End();
    EXPECT_FALSE(b.enemy->IsProcessingTurnSkill);
    b.enemy->IsProcessingTurnSkill = true;  // a later skill's own mark
    mark.reset();
    EXPECT_TRUE(b.enemy->IsProcessingTurnSkill);  // an ended mark touches it no more
    b.enemy->IsProcessingTurnSkill = false;

    // No caster: nothing to mark. A caster gone from the field: the mark lets go quietly.
    ProcessingTurnSkillMark::Begin(nullptr).reset();
    auto orphan = ProcessingTurnSkillMark::Begin(b.enemy);
    b.battle.Do([&] { Engine::DestroyImmediate(b.enemy->sceneObject()); });
    EXPECT_EQ(orphan->caster(), nullptr);
    orphan.reset();
}

}  // namespace
