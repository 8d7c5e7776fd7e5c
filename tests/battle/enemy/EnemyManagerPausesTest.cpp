// The enemy manager's pauses on a loaded solo battle: the enemies' movement stays paused while any
// reason holds it, and an enemy's active skill holds the balls, the ball's life, player-skill
// bullets and the play button from the end of the manager's physics pass until its exit. In its
// physics pass a paused enemy takes its step exactly when it would be in play at its turn, whatever
// the steps before it did to the director, to the pause or to the director's place.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/OneEnemyBattle.h"
#include "battle/flow/GameManager.h"
#include "battle/ports/EnemyBulletPorts.h"
#include "engine/core/World.h"
#include "engine/math/SameBits.h"
#include "engine/scene/SceneObject.h"
#include "support/BattleFakes.h"

namespace {

using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyManager;
using Ovani::Battle::EnemyPauseBit;

using PauseBattle = battle_test::OneEnemyBattle;

TEST(EnemyManagerPauses, MovementComesBackOnlyWhenTheLastReasonIsCleared) {
    PauseBattle b;
    ASSERT_NE(b.enemy, nullptr);
    b.battle.Do([&] {
        b.enemies->MovePausedAll(static_cast<int32_t>(EnemyPauseBit::Skill));
        b.enemies->MovePausedAll(static_cast<int32_t>(EnemyPauseBit::SpecialShot));
        b.enemies->MoveUnPausedAll(static_cast<int32_t>(EnemyPauseBit::Skill));
        EXPECT_TRUE(b.enemy->IsMovePaused());
        EXPECT_FALSE(b.enemies->IsMovePaused());
        b.enemies->MoveUnPausedAll(static_cast<int32_t>(EnemyPauseBit::SpecialShot));
        EXPECT_FALSE(b.enemy->IsMovePaused());
    });
}

TEST(EnemyManagerPauses, AnActiveSkillHoldsPlayFromThePhysicsStepUntilItsExit) {
    PauseBattle b;
    ASSERT_NE(b.enemies, nullptr);
    auto* bullets = b.battle.world().Find<Ovani::BattlePorts::IEnemyBullets>();
    ASSERT_NE(bullets, nullptr);
    b.battle.Do([&] {
        b.enemies->StartActiveSkillPause();
        b.enemies->StartActiveSkillPause();
        EXPECT_FALSE(b.battle.standIns->ui->playButtonInteractable);
        EXPECT_FALSE(bullets->IsPlayerSkillPause());
    });
    b.battle.Frames(1);
    EXPECT_TRUE(bullets->IsPlayerSkillPause());
    EXPECT_TRUE(b.battle.director->isPlayLifeStop());
    EXPECT_TRUE(b.enemy->IsMovePaused());
    b.battle.Do([&] {
        b.enemies->StopActiveSkillPause();
        b.enemies->StopActiveSkillPause();
        b.enemies->ExitActiveSkillPause();
    });
    EXPECT_TRUE(bullets->IsPlayerSkillPause());
    b.battle.Frames(1);
    EXPECT_FALSE(bullets->IsPlayerSkillPause());
    EXPECT_FALSE(b.battle.director->isPlayLifeStop());
    EXPECT_FALSE(b.enemy->IsMovePaused());
    EXPECT_FALSE(b.enemies->IsActiveSkillPaused());
}

// Listed among the enemies, its step stands for whatever an enemy's step may set off.
struct StepHook : Ovani::ObjectBaseController {
    std::function<void()> during;
    void FixedUpdateObject(float) override {
        if (during) during();
    }
};

// Two paused enemies with a hook listed between them, each with a speed that its step takes up.
struct PausedWalk {
    PauseBattle b;
    EnemyBaseController* after = nullptr;
    StepHook* hook = nullptr;
    PausedWalk() {
        if (!b.enemy) return;
        b.battle.Do([&] {
            hook = Engine::SceneObject::Create("hook")->AddComponent<StepHook>();
            b.enemies->Add(*hook);
            b.battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {2, 0, 8}, {0, 180, 0}, 0,
                                     std::nullopt);
            after = b.enemies->Lists().back();
            for (EnemyBaseController* e : {b.enemy, after}) {
                e->Paused();
                e->speed = Engine::Vector3(0.0f, 0.0f, -0.25f);
            }
        });
    }
    // One physics pass of the enemies: whether the enemy before the hook and the one after it
    // took their steps (their speed moved them).
    std::pair<bool, bool> Pass() {
        std::pair<bool, bool> moved;
        b.battle.Do([&] {
            const Engine::Vector3 first = b.enemy->position(), second = after->position();
            b.enemies->FixedUpdateObject(1.0f / 30.0f);
            moved = {!Engine::SameBits(first, b.enemy->position()), !Engine::SameBits(second, after->position())};
        });
        return moved;
    }
};

TEST(EnemyManagerPauses, APausedEnemyStepsExactlyWhenInPlayAtItsTurnOfThePass) {
    using Moved = std::pair<bool, bool>;
    namespace BP = Ovani::Network::Ports;
    auto fake = std::make_shared<OvaniTest::FakeDirector>(std::make_shared<OvaniTest::CallLog>());
    const struct {
        const char* what;
        bool inPlay;  // the director's word as the pass begins
        std::function<void(PausedWalk&)> during;
        Moved moved;
    } cases[] = {
        {"out of play, left alone", false, nullptr, {false, false}},
        {"in play, left alone", true, nullptr, {true, true}},
        {"put into play by a step", false, [](PausedWalk& w) { w.b.battle.director->set_isPlay(true); }, {false, true}},
        {"taken out of play by a step", true, [](PausedWalk& w) { w.b.battle.director->set_isPlay(false); }, {true, false}},
        {"unpaused by a step", false, [](PausedWalk& w) { w.after->UnPaused(); }, {false, true}},
        {"the director replaced by one in play", false,
         [&](PausedWalk& w) {
             fake->play = true;
             w.b.battle.world().Provide<BP::IBattleDirector>(fake);
         },
         {false, true}},
        {"the director replaced by one out of play", true,
         [&](PausedWalk& w) {
             fake->play = false;
             w.b.battle.world().Provide<BP::IBattleDirector>(fake);
         },
         {true, false}},
        {"the director withdrawn", true,
         [](PausedWalk& w) { w.b.battle.world().Withdraw<BP::IBattleDirector>(w.b.battle.director); }, {true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PausedWalk w;
        ASSERT_NE(w.after, nullptr);
        w.b.battle.Do([&] { w.b.battle.director->set_isPlay(c.inPlay); });
        if (c.during) w.hook->during = [&] { c.during(w); };
        EXPECT_EQ(w.Pass(), c.moved);
        // The real director back in its place for the battle's end.
        w.b.battle.Do([&] {
            w.b.battle.world().ProvideUnowned<BP::IBattleDirector>(w.b.battle.director);
            w.b.battle.director->set_isPlay(false);
        });
    }
}

}  // namespace
