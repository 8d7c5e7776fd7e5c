// What keeps play waiting on an enemy's active-skill mark once the ball has stopped, and what
// lets it go: the mark cleared, the marked enemy sent off the field, or a mark a fault left set,
// which gives way after the director's time-out with an error.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "engine/core/Debug.h"

namespace {

using battle_test::BattleWorld;
using Ovani::GameStateID;
using Ovani::Battle::EnemyFlags;

// Builds a battle held in play by one marked enemy, then checks on which side of a frame count the
// director leaves Play. The constructor brings the world to the state where only the mark can hold
// it; each test then steps frames, releases the mark or lets it time out, and reads the director's
// state. The ball and enemy pointers are borrowed from the battle's world, so they are good only
// while the fixture lives.
struct MarkedEnemyInPlay {
    MarkedEnemyInPlay() {
        battle.Start();
        battle.Frames(3);
        battle.Do([&] {
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 4}, {0, 180, 0}, 0, std::nullopt);
        });
        ball = battle.EnterBall({3, 0, -5}, 0.0f, 3000, 0.0f, Ovani::ObjectState::Wait);
        battle.Frames(2);
        battle.ForcePlay();
        battle.Frames(2);
        enemy = Ovani::Battle::EnemyManager::Of(battle.world())->Lists().at(0);
        // Both flags go on in one step, so no frame sees the ball finished without the mark.
        battle.Do([&] {
            enemy->SetEnemyFlags(EnemyFlags::ProcessingActiveSkill);
            ball->SetBallFlags(Ovani::Flag(Ovani::BallFlags::Finish));
        });
    }
    bool InPlay() const { return battle.director->CurrentState() == GameStateID::Play; }
    BattleWorld battle;
    Ovani::BallBaseController* ball = nullptr;
    Ovani::Battle::EnemyBaseController* enemy = nullptr;
};

TEST(PlayActiveSkillHold, TheStoppedBallsTurnWaitsForTheMarkAndGoesOnAsItLeaves) {
    struct Case {
        const char* what;
        void (*release)(Ovani::Battle::EnemyBaseController&);
    };
    const Case cases[] = {
        {"the skill ends", [](Ovani::Battle::EnemyBaseController& e) { e.ClearEnemyFlags(EnemyFlags::ProcessingActiveSkill); }},
        {"the enemy is sent off mid-skill", [](Ovani::Battle::EnemyBaseController& e) { e.Disappear(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh battle for each case, as the release before has already moved the last one out
        // of Play.
        MarkedEnemyInPlay p;
        // Relies on the director's default time-out outlasting these 90 frames.
        p.battle.Frames(90);
        EXPECT_TRUE(p.InPlay());
        p.battle.Do([&] { c.release(*p.enemy); });
        p.battle.Frames(3);
        EXPECT_EQ(p.battle.director->CurrentState(), GameStateID::WaitItemNextPosition);
    }
}

TEST(PlayActiveSkillHold, AMarkLeftSetGivesWayAfterTheTimeOutWithAnError) {
    Engine::LogCapture log;
    MarkedEnemyInPlay p;
    // Set before any frame runs with the mark on.
    p.battle.director->activeSkillWaitTimeOut = 2.0f;
    p.battle.Frames(54);
    EXPECT_TRUE(p.InPlay());
    // A shorter text than the one expected below, so any error naming the active skill fails here.
    EXPECT_FALSE(log.Contains(Engine::LogType::Error, "active skill"));
    // Frame 54 must still wait and frame 66 must not, so the time-out has to fall between them.
    p.battle.Frames(12);
    EXPECT_EQ(p.battle.director->CurrentState(), GameStateID::WaitItemNextPosition);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "active skill is still running"));
    // The time-out lets play go on without clearing the mark itself.
    EXPECT_TRUE(p.enemy->IsEnemyFlags(EnemyFlags::ProcessingActiveSkill));
}

}  // namespace
