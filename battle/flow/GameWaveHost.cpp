/*
 * Answers the wave controller's queries from the director, the ball manager and the ports found in
 * the director's world, and hands its orders on to them. A deferred wave result is left in the
 * director's own fields instead of being sent from here.
 */
#include "battle/flow/GameWaveHost.h"

#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/FieldSnapshot.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSceneLoading.h"
#include "battle/ports/QuestWavePorts.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace {
template <class I>
I* Find(const GameManager& gm) {
    return gm.sceneObject()->world().Find<I>();
}
}  // namespace

const std::vector<uint8_t>* GameWaveHost::GetWaveItemBytes(uint32_t questWaveId) const {
    const auto* waves = Find<BattlePorts::IQuestWaves>(director_);
    return waves ? waves->WaveItemBytes(questWaveId) : nullptr;
}

int32_t GameWaveHost::MaxQuestWave() const {
    const auto* quest = Find<Network::Ports::IQuestData>(director_);
    // Without quest data the count is 1, so IncWaveIndex at WaveIndex 0 finds 0 + 1 == 1 and
    // treats that wave as the last.
    return quest ? quest->MaxQuestWave() : 1;
}

bool GameWaveHost::IsWaveAdvanceHeldBack() const {
    // While this is true, UpdateWaveScore returns before clearing IsUpdateWaveIndex, so the
    // request survives until a later call.
    return director_.IsGameState({GameStateID::SpecialShotPerformance, GameStateID::UnionVorchPerformance});
}

bool GameWaveHost::IsUnionVorchPerformance() const { return director_.IsGameState({GameStateID::UnionVorchPerformance}); }

void GameWaveHost::DeferWaitWaveResult(const Engine::Vector3& lastBallPosition) {
    director_.waveResultBallPosition = lastBallPosition;
    director_.teamSkillGameStateId = GameStateID::WaitWaveResult;
}

Engine::Vector3 GameWaveHost::LastBallPosition() const {
    if (const BallManager* balls = BallManager::Instance(); balls && balls->Count() > 0) {
        // The balls as they are now, held on the stack: only the first is read.
        const FieldSnapshot<BallBaseController> now = balls->BallsNow();
        // The count check above keeps this from dereferencing the begin of an empty snapshot.
        return (*now.begin())->position();
    }
    return director_.lastBallPosition;
}

void GameWaveHost::GameFinish(bool /*isClear*/) {
    if (isFinishSent_) return;
    // Latched before the send, so a repeated call neither stops play again nor sends a second
    // score.
    isFinishSent_ = true;
    director_.set_isPlay(false);
    AppNetworkManager::Of(director_.sceneObject()->world()).FinishGame(director_.deckHp->Score(), director_.isMissionComplete);
}

void GameWaveHost::NotifyStartLoadWave(uint32_t waveId, const Table::WaveItem& waveItem) {
    director_.NotifyStartLoadWave(waveId, waveItem);
}

void GameWaveHost::StopFormationUpdates() { director_.StopFormationUpdates(); }

void GameWaveHost::FailBattle(const std::string& reason) { Battle::FailBattleLoad(reason); }

}  // namespace Ovani
