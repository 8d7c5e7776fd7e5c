/*
 * Plays the player-change event as a countdown that moves only when its finish is polled, and logs
 * the calls made on it. Start arms the count and the touch sound, each poll advances both, and End
 * disarms them. The remaining setters keep a flag, pass the request on, or just log it.
 */
#include "battle/standin/StageEventStandIn.h"

#include <fmt/format.h>

#include "app/AppSoundManager.h"
#include "battle/field/BattleSound.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/player/PlayerManager.h"
#include "engine/loop/FrameClock.h"

namespace Ovani::Battle {

namespace {
const char* B(bool v) { return v ? "true" : "false"; }
}  // namespace

void PlayerChangeEventStandIn::StartPlayerChangeEvent(bool singlePlayer, bool afterContinue) {
    calls.Append("StartPlayerChangeEvent({},{})", B(singlePlayer), B(afterContinue));
    started_ = true;
    singlePlayer_ = singlePlayer;
    touchSePlayed_ = false;
    elapsed_ = 0.0f;
    left_ = eventFrames;
}

bool PlayerChangeEventStandIn::IsPlayerChangeEventFinished() {
    // Before a start and after an end the answer is false, so a caller waiting for true needs a
    // started event.
    if (!started_) return false;
    // Time adds up per poll, so it matches the frame clock only when polled once a frame.
    elapsed_ += Engine::Time::deltaTime();
    if (!singlePlayer_ && !touchSePlayed_ && elapsed_ >= touchSeTime) {
        touchSePlayed_ = true;
        // The choice of sound is read when it falls due, so it may still change after the start.
        const SoundID se = isNotTouchSe ? SoundID::se_change_bumps_gd : SoundID::se_change_clap_gd;
        calls.Append("PlayTouchSE({})", static_cast<int32_t>(se));
        Battle::PlaySE(se, 1.0f);
    }
    // With eventFrames at 4 the count goes 3, 2, 1, 0 and then -1, so the fifth poll is the first
    // to return true.
    return --left_ < 0;
}

void PlayerChangeEventStandIn::EndPlayerChangeEvent() {
    calls.push_back("EndPlayerChangeEvent()");
    started_ = false;
}

void PlayerChangeEventStandIn::SetVisibleStageBackground(bool visible) {
    calls.Append("SetVisibleStageBackground({})", B(visible));
    backgroundVisible = visible;
}

void PlayerChangeEventStandIn::SetPlayersChangeEventLight(bool singlePlayer) {
    calls.Append("SetPlayersChangeEventLight({})", B(singlePlayer));
}

void PlayerChangeEventStandIn::SetPlayersLowModel() {
    calls.push_back("SetPlayersLowModel()");
    // The change showed every character in its close-up model; play goes on in the battle model.
    if (auto* players = PlayerManager::Instance()) players->SwitchDispModeAll(Battle::ModelMode::Low);
}

void PlayerChangeEventStandIn::SetVisibleEnemyTargetMarkers(bool visible) {
    calls.Append("SetVisibleEnemyTargetMarkers({})", B(visible));
    targetMarkersVisible = visible;
    // The flag is already updated when the callback runs; with no callback set, only the flag and
    // the log change.
    if (onEnemyTargetMarkers) onEnemyTargetMarkers(visible);
}

}  // namespace Ovani::Battle
