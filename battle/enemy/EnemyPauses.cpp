/*
 * Counts the reasons that hold the enemies' movement, and carries a big attack's freeze of play
 * from start to release. An attack's start and exit only raise request flags, and
 * UpdateActiveSkillPause later turns them into calls on the targets. Each attack is expected to
 * start, stop and then exit, since an exit asked for while the count is above zero is dropped.
 */
#include "battle/enemy/EnemyPauses.h"

#include <iterator>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Debug.h"

namespace Ovani::Battle {

void EnemyMovePause::MovePaused(uint32_t bitType) {
    gameEffectLayer.SetBitType(bitType);
    isMovePaused = true;
}

bool EnemyMovePause::MoveUnPaused(uint32_t bitType) {
    gameEffectLayer.ClearBitType(bitType);
    // The manager's own mark goes with any release; the enemies wait for the last reason.
    isMovePaused = false;
    // With bits 2 and 4 set, releasing 2 returns false and releasing 4 then returns true.
    return !gameEffectLayer.IsEnableAny();
}

void EnemyActiveSkillPause::StartActiveSkillPause(IActiveSkillPauseTargets& targets) {
    Engine::Debug::Log("** StartActiveSkillPause");
    const int32_t old = pauseCountActiveSkill;
    ++pauseCountActiveSkill;
    // A nested start only raises the count, so the targets are paused and darkened once.
    if (old <= 0 && !IsActiveSkillPaused) {
        IsActiveSkillPaused = true;
        IsActiveSkillPausedStartRequest = true;
        targets.SetInteractablePlayButton(false);
    }
    if (old > 0) Engine::Debug::LogWarning("** pauseCountActiveSkill: " + std::to_string(pauseCountActiveSkill) + " ");
}

void EnemyActiveSkillPause::StopActiveSkillPause(IActiveSkillPauseTargets& targets) {
    // A stop that comes after a reset ends here, so the count cannot fall below zero.
    if (!IsActiveSkillPaused) return;
    // The last stop only brightens the scene, from 0.22 back to 1 over 0.2; IsActiveSkillPaused
    // stays true and play stays frozen until the exit is carried out.
    if (pauseCountActiveSkill == 1) {
        targets.StartDarkenOrLighten3DScene(ActiveSkillBgToneDarkFactor, 1.0f, ActiveSkillBGToneUpdateDuration,
                                            static_cast<uint32_t>(EnemyPauseBit::Skill));
        pauseCountActiveSkill = 0;
    } else if (pauseCountActiveSkill > 1) {
        --pauseCountActiveSkill;
    }
    // Formatted in a buffer of its own: the line is written at every big attack's end.
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), "** StopActiveSkillPause: {} ", pauseCountActiveSkill);
    Engine::Debug::Log(std::string_view(line.data(), line.size()));
}

void EnemyActiveSkillPause::ExitActiveSkillPause() {
    Engine::Debug::Log("** ExitActiveSkillPause");
    // With two attacks running, the first stop leaves the count at 1 and its exit does nothing;
    // the second leaves 0 and its exit is taken.
    if (pauseCountActiveSkill < 1 && IsActiveSkillPaused) IsActiveSkillPausedExitRequest = true;
}

void EnemyActiveSkillPause::ResetActiveSkillPaused(IActiveSkillPauseTargets& targets) {
    if (pauseCountActiveSkill != 0) ActiveSkillPausedExit(targets);
    // A request still pending would hold play (or end it) after the reset, with nothing to undo it.
    IsActiveSkillPausedStartRequest = IsActiveSkillPausedExitRequest = false;
}

void EnemyActiveSkillPause::UpdateActiveSkillPause(IActiveSkillPauseTargets& targets) {
    // If both requests are pending, this pass starts the pause and the next one ends it.
    if (IsActiveSkillPausedStartRequest) {
        targets.SetInteractablePlayButton(false);
        targets.PlayerControlGuideDragCancel();
        targets.PauseBalls();
        targets.SetPlayLifeStop(true);
        targets.SetPlayerSkillPause(true);
        targets.StartDarkenOrLighten3DScene(1.0f, ActiveSkillBgToneDarkFactor, ActiveSkillBGToneUpdateDuration,
                                            static_cast<uint32_t>(EnemyPauseBit::Skill));
        targets.MovePausedAll(static_cast<uint32_t>(EnemyPauseBit::Skill));
        ownsEventCamera = targets.StartLayerSelectiveEventCamera();
        Engine::Debug::Log("** UpdatetActiveSkillPause StartRequest");
        IsActiveSkillPausedStartRequest = false;
    } else if (IsActiveSkillPausedExitRequest) {
        ActiveSkillPausedExit(targets);
        Engine::Debug::Log("** UpdatetActiveSkillPause ExitRequest");
        IsActiveSkillPausedExitRequest = false;
    }
}

void EnemyActiveSkillPause::ActiveSkillPausedExit(IActiveSkillPauseTargets& targets) {
    targets.SetPlayLifeStop(false);
    targets.SetPlayerSkillPause(false);
    targets.ResetBallsPaused();
    targets.ResetDarkenOrLighten3DScene();
    // After a reset that comes before the start was carried out, this is still false, so another
    // performance's camera is left running.
    if (ownsEventCamera) targets.EndLayerSelectiveEventCamera();
    ownsEventCamera = false;
    targets.SetInteractablePlayButton(true);
    targets.MoveUnPausedAll(static_cast<uint32_t>(EnemyPauseBit::Skill));
    // A reset can arrive with attacks still counted; zeroing here lets the next start count as a
    // first one.
    pauseCountActiveSkill = 0;
    IsActiveSkillPaused = false;
}

}  // namespace Ovani::Battle
