// The enemy manager's pauses: all enemies, their movement by reasons, the active-skill pause
// carried out at the end of its physics pass, and the enemies' speed.
#include "app/boot/ApplicationManager.h"
#include "battle/enemy/ActiveSkillPauseTargets.h"
#include "battle/enemy/EnemiesNow.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "engine/anim/SimpleAnimator.h"

namespace Ovani::Battle {

namespace {
// The slowed game while the last enemy dies; the boss's death plays at normal speed.
constexpr float kDeadLastEnemyTimeScale = 0.4f;
}  // namespace

void EnemyManager::PausedAll() {
    isPaused = true;
    ObjectTypeManager::PausedAll();
}

void EnemyManager::UnPausedAll() {
    isPaused = false;
    ObjectTypeManager::UnPausedAll();
}

void EnemyManager::MovePausedAll(int32_t bitType) {
    movePause.MovePaused(static_cast<uint32_t>(bitType));
    for (EnemyBaseController* e : EnemiesNow(*this)) {
        e->set_IsMovePaused(true);
        e->isMovePaused = true;
    }
}

void EnemyManager::MoveUnPausedAll(int32_t bitType) {
    if (!movePause.MoveUnPaused(static_cast<uint32_t>(bitType))) return;
    // The director's own hold (the end of play until the next serve) is not a reason of these.
    if (isMovePausedAll) return;
    for (EnemyBaseController* e : EnemiesNow(*this)) {
        e->set_IsMovePaused(false);
        e->isMovePaused = false;
    }
}

namespace {
ActiveSkillPauseTargets PauseTargets(Engine::World& world, EnemyManager& enemies) {
    return ActiveSkillPauseTargets(world, [&enemies](uint32_t bitType, bool paused) {
        if (paused) {
            enemies.MovePausedAll(static_cast<int32_t>(bitType));
        } else {
            enemies.MoveUnPausedAll(static_cast<int32_t>(bitType));
        }
    });
}
}  // namespace

void EnemyManager::StartActiveSkillPause() {
    auto targets = PauseTargets(world_, *this);
    activeSkillPause.StartActiveSkillPause(targets);
}

void EnemyManager::StopActiveSkillPause() {
    auto targets = PauseTargets(world_, *this);
    activeSkillPause.StopActiveSkillPause(targets);
}

void EnemyManager::ExitActiveSkillPause() { activeSkillPause.ExitActiveSkillPause(); }

void EnemyManager::ResetActiveSkillPaused() {
    auto targets = PauseTargets(world_, *this);
    activeSkillPause.ResetActiveSkillPaused(targets);
}

void EnemyManager::FixedUpdateObject(float deltaTime) {
    ObjectTypeManager::FixedUpdateObject(deltaTime);
    // Requests wait for the end of the physics pass, so balls, bullets, tone and movement change
    // in the same step.
    if (!activeSkillPause.IsActiveSkillPausedStartRequest && !activeSkillPause.IsActiveSkillPausedExitRequest) return;
    auto targets = PauseTargets(world_, *this);
    activeSkillPause.UpdateActiveSkillPause(targets);
}

void EnemyManager::SetTimeScaleAll(float timeScale) {
    for (EnemyBaseController* e : EnemiesNow(*this)) {
        if (Engine::SimpleAnimator* animator = e->simpleAnimator()) animator->SetPlaySpeed(0, timeScale);
        e->timeScale = timeScale;
    }
}

void EnemyManager::SetDeadLastEnemyTimeScale(bool lastBoss) {
    // Kept as it stands: the last enemy's death slows the game, the boss's plays at full speed.
    ApplicationManager::SetTimeScale(lastBoss ? 1.0f : kDeadLastEnemyTimeScale);
}

}  // namespace Ovani::Battle
