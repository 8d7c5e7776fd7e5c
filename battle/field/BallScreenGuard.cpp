/*
 * Holds one ball's claim on the enemies' movement, the play buttons, the scene's brightness and
 * the event camera. Start records the claim and its values, Exit undoes it through the same ports,
 * and Lift runs Exit with the recorded values. A port the world lacks is skipped, and the guard
 * still turns on or off.
 */
#include "battle/field/BallScreenGuard.h"

#include "battle/ports/EnemyTurnPorts.h"
#include "battle/ports/StageEventPorts.h"
#include "engine/core/World.h"
#include "net/ports/BattleUiPorts.h"

namespace Ovani {

bool BallScreenGuard::Start(Engine::World& world, const Param& param) {
    if (on_) return false;
    if (auto* enemies = world.Find<BattlePorts::IEnemyPlay>()) enemies->MovePausedAll(static_cast<int32_t>(param.bitType));
    if (auto* ui = world.Find<Network::Ports::IBattleUI>()) ui->SetInteractablePlayButtonUI(false);
    ownsEventCamera_ = false;
    if (auto* tone = world.Find<BattlePorts::ISceneTone>()) {
        tone->StartDarkenOrLighten3DScene(1.0f, GetDarkeLevelAlpha(param.darkLevel), param.fadeTime, param.bitType);
        // Another performance may hold the event camera; it stays theirs to end.
        ownsEventCamera_ = tone->StartLayerSelectiveEventCamera();
    }
    current_ = param;
    on_ = true;
    return true;
}

// Works from the param given here, not from the one Start kept, so callers must pass the same
// bitType and darkLevel for the release to match; Lift does so by passing current_.
bool BallScreenGuard::Exit(Engine::World& world, const Param& param) {
    if (!on_) return false;
    if (auto* enemies = world.Find<BattlePorts::IEnemyPlay>()) enemies->MoveUnPausedAll(static_cast<int32_t>(param.bitType));
    if (auto* ui = world.Find<Network::Ports::IBattleUI>()) ui->SetInteractablePlayButtonUI(true);
    if (auto* tone = world.Find<BattlePorts::ISceneTone>()) {
        tone->StartDarkenOrLighten3DScene(GetDarkeLevelAlpha(param.darkLevel), 1.0f, param.fadeTime, param.bitType);
        if (ownsEventCamera_) tone->EndLayerSelectiveEventCamera();
    }
    ownsEventCamera_ = false;
    on_ = false;
    return true;
}

void BallScreenGuard::Lift(Engine::World& world) {
    if (on_) Exit(world, current_);
}

}  // namespace Ovani
