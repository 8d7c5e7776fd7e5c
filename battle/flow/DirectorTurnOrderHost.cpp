#include "battle/flow/DirectorTurnOrderHost.h"

#include "battle/actuator/BulletManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/flow/GameDeckHp.h"
#include "battle/flow/GameWaveController.h"
#include "battle/field/BattleSound.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "battle/ports/WaveClearBulletCount.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/StagePorts.h"

namespace Ovani {

namespace Ports = Network::Ports;

namespace {

constexpr SoundID kTurnOverAmbience = static_cast<SoundID>(500005);

}  // namespace

int32_t GameManager::TurnOrderHost::PlayerCharacterCount() const {
    auto* order = director_.sceneObject()->world().Find<Ports::IBattleOrder>();
    return order && !order->OrderList().empty() ? static_cast<int32_t>(order->OrderList().size()) : 4;
}

bool GameManager::TurnOrderHost::IsBallEndHeldBack() const {
    if (director_.isWaveClear) return true;
    if (director_.isActiveSkillHolding_) return true;
    Engine::World& world = director_.sceneObject()->world();
    if (!Battle::Ports::IsWaveClearBulletCount(world)) return false;
    const BulletManager* bullets = BulletManager::Of(world);
    return bullets && bullets->BulletCount() > 0;
}

int32_t GameManager::TurnOrderHost::DeckHp() const { return director_.deckHp ? director_.deckHp->DeckHp : 0; }

std::optional<GameTurnOrder::TurnBall> GameManager::TurnOrderHost::CurrentBall() const {
    BallManager* balls = BallManager::Instance();
    if (!balls) return std::nullopt;
    if (BallBaseController* ball = balls->CurrentBallController()) {
        return GameTurnOrder::TurnBall{ball->life(), ball->IsFinish(), ball->position()};
    }
    // A finished ball leaves the field at the end of its frame: when its end was held back that
    // frame, the launched ball that is gone has still ended, where the ball manager last had it.
    if (director_.playHadBall_) return GameTurnOrder::TurnBall{0, true, balls->lastPosition};
    return std::nullopt;
}

void GameManager::TurnOrderHost::SetCurrentCardIndex(int32_t cardIndex) {
    if (auto* ui = director_.sceneObject()->world().Find<Ports::IBattleUI>()) ui->SetCurrentCardIndex(cardIndex);
}

void GameManager::TurnOrderHost::BuzzerBeater() {
    if (auto* ui = director_.sceneObject()->world().Find<Ports::IBattleUI>()) ui->SetInteractablePlayButtonUI(false);
}

void GameManager::TurnOrderHost::MarkBuzzerBeater() {
    BallManager* balls = BallManager::Instance();
    BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
    if (!ball) return;
    ball->SetLife(0);
    ball->SetBallFlags(Flag(BallFlags::BuzzerBeater));
    // A lifeless ball beyond the stage ends at once: no wall or line would meet it there. Inside,
    // it ends at its next contact; but it slows to a stop as its life runs out, and a ball at
    // rest that nothing touches would hold the turn for ever, so one at rest ends too.
    auto* range = director_.sceneObject()->world().Find<Ports::IStageCollisionRange>();
    const bool outside = range && range->IsOutOfRang(ball->position());
    const bool atRest = ball->speed.x == 0.0f && ball->speed.z == 0.0f;
    if ((outside || atRest) && !ball->IsState(ObjectState::Dead)) ball->SetDead();
}

void GameManager::TurnOrderHost::OnBallFinishEvent() {
    if (!director_.OnBallFinishEvent) return;
    BallManager* balls = BallManager::Instance();
    director_.OnBallFinishEvent(balls ? balls->CurrentBallController() : nullptr);
}

// The audience's sound of a turn's end is ambience, as the stadium's other sounds.
void GameManager::TurnOrderHost::PlayTurnOverSound() { Battle::PlayBgs(kTurnOverAmbience, 1.0f); }

void GameManager::TurnOrderHost::RemoveAllSkillItems() {
    if (auto* items = director_.sceneObject()->world().Find<Ports::IItemManager>()) items->RemoveSkillItemAll();
}

void GameManager::TurnOrderHost::SetUpdateWaveIndex() {
    if (director_.gameWaveController.get()) director_.gameWaveController->IsUpdateWaveIndex = true;
}

}  // namespace Ovani

namespace Ovani {

void GameManager::TurnOrderHost::StopWarning() {
    if (auto* screen = director_.sceneObject()->world().Find<BattlePorts::ITurnStartScreen>()) screen->StopScreenWarning();
}

}  // namespace Ovani
