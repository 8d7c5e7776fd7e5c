// The ball's transfix: after a Just return (and at a shot's launch) the ball passes through
// enemies for the ball manager's count of hits, kept in the manager's piercing register.
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "engine/core/World.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

void BallBaseController::InitTransfix() {
    InitTransfixCounter();
    SetForceTransFix(true);
}

namespace {
constexpr EffectID kForceTransfixEffect = EffectID(4);
}  // namespace

void BallBaseController::SetForceTransFix(bool flag) {
    isForceTransfix = flag;
    if (!flag) {
        KillForceTransfixEffect();
        return;
    }
    if (transfixHideObjects.empty()) return;
    if (forceTransfixEffect) {
        forceTransfixEffect->Play();
        return;
    }
    auto* effects = sceneObject()->world().Find<Network::Ports::IEffectManager>();
    if (!effects) return;
    // Above the visible ball, a size larger than it; it stays until the piercing ends.
    forceTransfixEffect = effects->CreateWithParent(kForceTransfixEffect, this, Engine::Vector3(0.0f, 0.66f, 0.0f), Engine::Vector3(),
                                                    Engine::Vector3::one() * 1.2f, "TransparentFX");
    if (forceTransfixEffect) forceTransfixEffect->SetMaterial(static_cast<int32_t>(attributeID));
}

void BallBaseController::InitTransfixCounter() {
    BallManager* balls = ballManager();
    transfixCounter = balls ? balls->transfixCount : 1;
    if (!balls) return;
    // A ball holds one register entry: a second start (a Just return after the launch) replaces
    // the first rather than leaving it behind with nobody to remove it.
    if (addTransfixCountIndex != 0) balls->RemoveTransfixCount(addTransfixCountIndex);
    addTransfixCountIndex = balls->registers.AddTransfixCount(BallTransfixCount{ballSkillID, transfixCounter, 0});
}

void BallBaseController::SetTransfixCount(int32_t count) {
    transfixCounter = count;
    BallManager* balls = ballManager();
    if (BallTransfixCount* entry = balls && addTransfixCountIndex != 0 ? balls->registers.GetTransfixCount(addTransfixCountIndex) : nullptr) {
        entry->count = count;
    }
}

void BallBaseController::DecTransfixCounterSub() {
    if (transfixCounter <= 0) return;
    --transfixCounter;
    BallManager* balls = ballManager();
    if (transfixCounter == 0) {
        SetForceTransFix(false);
        if (balls && addTransfixCountIndex != 0) balls->RemoveTransfixCount(addTransfixCountIndex);
        addTransfixCountIndex = 0;
    } else if (balls) {
        if (BallTransfixCount* entry = balls->registers.GetTransfixCount(addTransfixCountIndex)) entry->count = transfixCounter;
    }
}

void BallBaseController::ClearTransfixCounter() {
    // One event to every client, the turn player's own included: a single decrement (the count's
    // own event) would end the piercing here and leave the others piercing with the count left.
    auto* director = GameManager();
    if (director && director->IsMyTurn()) AppNetworkManager::Of(sceneObject()->world()).ClearTransfixCounter(*this);
}

void BallBaseController::ClearTransfixCounterSub() {
    SetForceTransFix(false);
    transfixCounter = 0;
    // The entry goes too, or the count left would still read as piercing.
    if (BallManager* balls = ballManager(); balls && addTransfixCountIndex != 0) balls->RemoveTransfixCount(addTransfixCountIndex);
    addTransfixCountIndex = 0;
}

int32_t BallBaseController::RemainingTransfixCount() const {
    BallManager* balls = ballManager();
    const BallTransfixCount* entry =
        balls && addTransfixCountIndex != 0 ? balls->registers.GetTransfixCount(addTransfixCountIndex) : nullptr;
    return entry ? entry->count : 0;
}

}  // namespace Ovani
