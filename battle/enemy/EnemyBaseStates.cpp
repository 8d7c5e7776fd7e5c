// The enemy base's states: its appearance, its disappearance (waiting off the field for a revive,
// or leaving for good), its sleep and its reappearance, and the digest of what every client holds
// of it alike.
#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "battle/enemy/EnemiesNow.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/ports/LifeGaugePorts.h"
#include "engine/core/Debug.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {
// The appear sounds: a boss's, another enemy's, and a revived enemy's once.
constexpr SoundID kSeStgBossAppear = static_cast<SoundID>(50018);
constexpr SoundID kSeEnemyAppear = static_cast<SoundID>(50005);
constexpr SoundID kSeEnemyRevive = static_cast<SoundID>(50028);
}  // namespace

void EnemyBaseController::Appear() {
    ClearEnemyFlags(EnemyFlags::DisAppeared);
    carriedTo.reset();
    ++appearCount;
    CharacterBaseController::Appear();
}

void EnemyBaseController::Sleep() { CharacterBaseController::Sleep(); }

void EnemyBaseController::InitAppear() {
    ClearVanishing();
    ClearEnemyFlags(EnemyFlags::DisAppeared);
    ClearObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
    // A boss carried into its next formation comes with the life it had left.
    if (AppearLife >= 1) {
        life = AppearLife;
        AppearLife = 0;
    } else {
        life = maxlife;
    }
    ClearEnemyFlags(EnemyFlags::DeadAsTheLastEnemy | EnemyFlags::SetEventDead);
    NoteAppearanceStart();
    appearTimer.Reset(AppearTime);
    if (sceneObject()) sceneObject()->transform()->set_localScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
    InitAttributeMaterial();
    CharacterBaseController::InitAppear();
    isOutOfTurnAttackList = false;
    AppearContent();
    SetAppearEffect();
    defaultAttackPower = attackPower;
    if (EnemyManager* enemies = Enemies()) enemies->NoteGroupStands(groupIndex);
    RideCheckFerrisWheel();
}

void EnemyBaseController::RideCheckFerrisWheel() {
    EnemyManager* enemies = Enemies();
    if (!enemies) return;
    EnemyBaseController* wheel = nullptr;
    for (EnemyBaseController* e : EnemiesNow(*enemies)) {
        if (e == this || e->EnemyRideLimitIdx() < 0 || e->IsDown() || e->groupIndex > groupIndex) continue;
        if (!wheel || e->groupIndex > wheel->groupIndex) wheel = e;
    }
    if (wheel && groupIndex <= wheel->EnemyRideLimitIdx()) wheel->Ride(*this);
}

void EnemyBaseController::NoteAppearanceStart() {
    const IBattleDirector* director = DirectorIfAlive();
    const EnemyManager* enemies = Enemies();
    appearedOutOfPlayAt = director && enemies && !director->isPlay() ? enemies->initPlayNotices : -1;
}

void EnemyBaseController::SetAppearEffect() {
    const bool boss = IsObjectBaseFlags(Flag(ObjectBaseFlags::DispBossGauge));
    // An empty place, the sand boss's reviving hand and a spider's leg come on without a sound.
    // (The appear effects the Parts name here have no effect id, so none is shown.)
    if (!boss) {
        switch (static_cast<int32_t>(objectID)) {
            case 115:
            case 236:
            case 248: return;
            default: break;
        }
    }
    PlayAppearSE(boss);
}

void EnemyBaseController::PlayAppearSE(bool isBoss) {
    if (IsUseReviveSE) {
        IsUseReviveSE = false;
        PlayOneShotPan(kSeEnemyRevive, 1.0f);
        return;
    }
    PlayOneShotPan(isBoss ? kSeStgBossAppear : kSeEnemyAppear, 1.0f);
}

void EnemyBaseController::UpdateAppear(float deltaTime) {
    CharacterBaseController::UpdateAppear(deltaTime);
    appearTimer.Update(deltaTime);
    if (appearTimer.justFinished) Wait();
}

float EnemyBaseController::GetDisappearTimeInSecond() const {
    if (deadBlowTopReachTimeInSecond > std::numeric_limits<float>::min() && !IsEnemyFlags(EnemyFlags::DeadAsTheLastEnemy))
        return deadBlowTopReachTimeInSecond;
    return 1.0f;
}

void EnemyBaseController::InitDisAppear() {
    CharacterBaseController::InitDisAppear();
    DisappearTime = GetDisappearTimeInSecond();
    appearTimer.Reset(IsLifeZero() ? DisappearTime : 0.1f);
    isRemove = false;
    ClearEnemyFlags(EnemyFlags::DisAppeared);
    DisappearTurnAttack();
    RemoveTargetMarker();
    StopTurnSkillStandbyEffect();
    StopActiveSkillRemainTimeEffect();
    if (lifeGaugeItemController) lifeGaugeItemController->SetVisible(false);
}

void EnemyBaseController::UpdateDisAppear(float deltaTime) {
    CharacterBaseController::UpdateDisAppear(deltaTime);
    if (IsEnemyFlags(EnemyFlags::DisAppeared)) return;
    appearTimer.Update(deltaTime);
    if (!appearTimer.finished || isRemove) return;
    if (!IsObjectBaseFlags(Flag(ObjectBaseFlags::AfterRemove))) {
        WaitOffField();
        return;
    }
    isRemove = true;
    ClearEnemyFlags(EnemyFlags::DisAppeared);
    if (ObjectManager* registry = objectManager()) registry->Remove(this);
}

void EnemyBaseController::WaitOffField() {
    // It waits off the field, at its appear place and scaled to nothing, for a revive.
    SetEnemyFlags(EnemyFlags::DisAppeared);
    set_position(appearPosition);
    if (sceneObject()) {
        sceneObject()->transform()->set_rotation(appearRotation);
        sceneObject()->transform()->set_localScale(Engine::Vector3(0.0f, 0.0f, 0.0f));
    }
    isGravity = false;
    speed = Engine::Vector3();
}

bool EnemyBaseController::IsStillLeaving() const {
    return IsState(ObjectState::Dead) || IsState(ObjectState::SkillAfterDead) ||
           (IsState(ObjectState::DisAppear) && !IsEnemyFlags(EnemyFlags::DisAppeared));
}

void EnemyBaseController::SettleOffField() {
    // The vanish's timers would hide it again and send it off the field after it came back.
    StopTimers();
    if (vanishEffect) vanishEffect->Stop();
    vanishEffect = nullptr;
    hasVanishEffect = false;
    isVanish = false;
    vanishAddColor = 0.0f;
    WaitOffField();
}

bool EnemyBaseController::IsStillReacting() const {
    if (CharacterBaseController::IsStillReacting()) return true;
    // Its act after death runs on its own clock and its end counts its group down: a client that
    // heard the killing blow later is still in it when the turn player's has ended, so the room
    // waits for it rather than compare lists one death apart.
    if (IsState(ObjectState::SkillAfterDead)) return true;
    // A dying enemy's flight is no part of the field, and a fall that cannot go on (the object
    // sits the physics step out) is not waited for.
    return isGravity && !IsDown() && !(isPaused && SitsOutPausedStep());
}

void EnemyBaseController::InitSleep() {
    CharacterBaseController::InitSleep();
    sleepTimer = 0.0f;
    // It sleeps as long as the battle puts its enemies to sleep, whatever its own default.
    if (const auto* director = GameManager()) sleepTime = director->EnemySleepTime();
}

void EnemyBaseController::UpdateSleep(float deltaTime) {
    CharacterBaseController::UpdateSleep(deltaTime);
    sleepTimer += deltaTime;
    if (sleepTimer >= sleepTime) Appear();
}

void EnemyBaseController::InitReappear() {
    ClearEnemyFlags(EnemyFlags::DisAppeared);
    speed = Engine::Vector3();
    isGravity = false;
    isHit = false;
    CharacterBaseController::InitReappear();
    NoteAppearanceStart();
    reappearTimer.Reset(reappearTime);
    startReappearPosition = position();
    endReappearPosition = Engine::Vector3(startReappearPosition.x, groundHeight, startReappearPosition.z);
    if (sceneObject()) sceneObject()->transform()->set_localScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
}

void EnemyBaseController::UpdateReappear(float deltaTime) {
    CharacterBaseController::UpdateReappear(deltaTime);
    reappearTimer.Update(deltaTime);
    const float t = std::sin(reappearTimer.Progress() * std::numbers::pi_v<float> / 2.0f);
    set_position(Engine::Vector3::Lerp(startReappearPosition, endReappearPosition, t));
    if (CheckExitReappear()) {
        isHit = true;
        Wait();
    }
}

void EnemyBaseController::ExitReappear() {
    CharacterBaseController::ExitReappear();
    set_position(endReappearPosition);
}

void EnemyBaseController::InitDamage() {
    if (life < 1) {
        Engine::Debug::LogError("Deadステートではなく、Damageステートに入りました。処理を見直してください。");
        Dead(damageValue, addForce);
        return;
    }
    CharacterBaseController::InitDamage();
}

std::string EnemyBaseController::DigestState() const {
    // A disappearing enemy marks itself gone off the field when its disappearance's timer ends,
    // on each client's own clock: while it disappears, that mark stays out.
    int32_t flags = BarrierFlags();
    if (IsState(ObjectState::DisAppear)) flags &= ~Bits(EnemyFlags::DisAppeared);
    std::string out = fmt::format("!{}", flags);
    for (const TurnAttackWork& w : turnAttack.TurnAttackWorks) out += fmt::format("#{}", w.countDownToShot);
    return out;
}

}  // namespace Ovani::Battle
