// The director's own snapshot: its counters are written at a save point, survive the scene being
// torn down, and come back into a new director through the resume, which continues in the
// service shot; a room writes no play snapshot.
#include <gtest/gtest.h>

#include "SuspendFixture.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSuspend.h"
#include "battle/flow/GameWaveController.h"
#include "engine/core/Debug.h"
#include "engine/loop/LoopFixture.h"
#include "engine/scene/SceneObject.h"

namespace {

using namespace Ovani::Battle;
using Ovani::ApplicationState;
using Ovani::GameStateID;

class DirectorSuspendTest : public loop_test::LoopTest {
protected:
    Ovani::GameManager* MakeDirector() {
        Engine::LogCapture quiet;
        auto* d = Engine::SceneObject::Create("GameManager")->AddComponent<Ovani::GameManager>();
        return d;
    }
};

TEST_F(DirectorSuspendTest, SavePointRecordComesBackIntoANewDirector) {
    OvaniTest::SuspendStore s;
    auto* d = MakeDirector();
    d->isResumePlay = false;
    d->isTutorialPlay_ = false;
    d->questId = 1001;
    d->cardIndex_ = 2;
    d->playerTurnIndex_ = 0;
    d->deckHp->RestoreDeckHp(640, 1000);
    d->deckHp->RestoreComboCount(9);
    d->deckHp->RestoreComboRecord(21, 5000);
    d->isFirstServiceShot = true;
    d->specialShotParameter.Set(3);
    d->gameWaveController->WaveIndex = 1;
    d->gameWaveController->CurrentWaveID = 20;
    d->nextState = GameStateID::ServiceShot;
    ASSERT_TRUE(StackInterruptedData(*d, s.store, ApplicationState::Play, "game-1"));
    s.RunPosted();
    ASSERT_TRUE(s.store.IsExistsPlayInterruptedData());
    // Not while the battle is resuming, and never in the enemy's turn.
    d->nextState = GameStateID::EnemyAttack;
    EXPECT_FALSE(StackInterruptedData(*d, s.store, ApplicationState::Play, "game-1"));
    Engine::DestroyImmediate(d->sceneObject());

    auto* again = MakeDirector();
    BattleResume::ResumeHooks hooks;
    hooks.restoreGameData = [again](const GameSaveData& save) { RestoreGameData(*again, save); };
    const auto outcome = BattleResume::RunResume(s.store, OvaniTest::FittingFacts(), hooks);
    EXPECT_EQ(outcome.resumeGameStateID, GameStateID::ServiceShot);
    EXPECT_EQ(again->deckHp->DeckHp, 640);
    EXPECT_EQ(again->deckHp->DeckHpMax, 1000);
    EXPECT_EQ(again->cardIndex_, 2);
    EXPECT_EQ(again->gameWaveController->WaveIndex, 1);
    EXPECT_TRUE(again->gameWaveController->IsWaitLoadInterruptedData);
    EXPECT_EQ(again->deckHp->ComboCountMax(), 21u);
    EXPECT_EQ(again->deckHp->TotalHitDamage(), 5000u);
    EXPECT_EQ(again->deckHp->ComboCount(), 0u);  // the combo of a new turn starts again
    EXPECT_EQ(again->deckHp->warningDeckHp, 200);
    EXPECT_EQ(again->specialShotParameter.ChargeNumber, 3000);
}

}  // namespace
