// An enemy's death: the Dead, EventDead and SkillAfterDead states, the blow that throws it away,
// the vanish performance that takes it off the field, and what its death ends in its wave (the
// last group down, the boss down, the final wave's last enemy).
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/FieldIds.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObstacleObjectBase.h"
#include "battle/field/TimeUtility.h"
#include "engine/loop/FrameClock.h"
#include "battle/ports/EnemyDeathPorts.h"
#include "battle/ports/LifeGaugePorts.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/SkillPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {
// PlayDeadSE picks one of these three by the enemy's hpGaugeSize.
constexpr SoundID kSeEnemyDeleteS = static_cast<SoundID>(50001);
constexpr SoundID kSeEnemyDeleteM = static_cast<SoundID>(50002);
constexpr SoundID kSeEnemyDeleteL = static_cast<SoundID>(50003);
constexpr SoundID kSeBallHitStagelast = static_cast<SoundID>(50017);
constexpr SoundID kSeLastWaveTargetDefeat = static_cast<SoundID>(50084);
// StartVanish compares its effect with this one to decide how the effect is sized, so the id
// selects a branch as well as a picture.
constexpr EffectID kBossVanish = EffectID(106);
constexpr EffectID kWimpVanish = EffectID(108);

// The shake of the last enemy's and the boss's death.
BattlePorts::CameraShake LastEnemyShake() {
    BattlePorts::CameraShake s;
    s.duration = 1.0f;
    s.velocity = 0.2f;
    s.interval = 0.1f;
    s.insideUnitRangeX = 1.0f;
    s.insideUnitRangeY = 0.0f;
    s.insideUnitRangeZ = 1.0f;
    return s;
}
}  // namespace

// DeadAsTheLastEnemy is set by InitEventDead or EntryLastEnemyEffect, so during InitDead the
// answer holds only once CheckLastEnemy has run.
bool EnemyBaseController::isLastWaveBossDead() const {
    const auto* director = DirectorIfAlive();
    return director && DiedInTheFinalWave() && IsEnemyFlags(EnemyFlags::DeadAsTheLastEnemy);
}

// Entry point of a death, which may pass here more than once. The last enemy of the final wave
// goes to EventDead first, one with SkillAfterDamage goes to SkillAfterDead, and both come back
// through EventDeadToDead or UpdateSkillAfterDead to reach the plain Dead state.
void EnemyBaseController::Dead(int32_t damage, const Engine::Vector3& force) {
    // Its first death is told once, whichever state it dies through.
    const bool dying = IsState(ObjectState::Dead) || IsState(ObjectState::EventDead) || IsState(ObjectState::SkillAfterDead);
    // Turn and wave are recorded on the first pass only, since both may have moved on by the time
    // a delayed death returns here. With no director the wave is -1, which DiedInTheFinalWave
    // reads as unknown.
    if (!dying) {
        killedOnMyTurn = AppNetworkManager::Of(sceneObject()->world()).IsMyTurn();
        const auto* director = DirectorIfAlive();
        deathWaveIndex = director ? director->waveIndex() : -1;
    }
    // A death that comes with life left over is not reported as a kill.
    if (!dying && life <= 0) {
        if (EnemyManager* enemies = Enemies()) enemies->OnEnemyKilled.Invoke(*this);
    }
    // Kept for EventDeadToDead, which repeats this call with the same values once the event is
    // over.
    deadDamage = damage;
    deadAddForce = force;
    // This test also notes the enemy's group as dead in the manager when the wave is the final
    // one. It comes before the skill check, so the event death wins when both apply.
    if (IsDeadlastEnemy()) {
        EventDead();
        return;
    }
    if (IsEnemyFlags(EnemyFlags::SkillAfterDamage)) {
        SkillAfterDead(damage, force);
        return;
    }
    CharacterBaseController::Dead(damage, force);
    // Its obstacles leave with it, told once the list is made.
    DisappearObstacles();
}

bool EnemyBaseController::DiedInTheFinalWave() const {
    // A wave left since has a wave after it: it was not the final one.
    const auto* director = DirectorIfAlive();
    // The director may move on while the enemy is still dying. An enemy that fell in wave 1 while
    // the director now stands at a final wave 2 gives 2 == 1, so false. A negative deathWaveIndex
    // leaves only the isFinalWave test.
    return director && director->isFinalWave() && (deathWaveIndex < 0 || director->waveIndex() == deathWaveIndex);
}

void EnemyBaseController::EventDeadToDead() { Dead(deadDamage, deadAddForce); }

// The blow is stored apart from deadDamage and deadAddForce, and UpdateSkillAfterDead hands it
// back to Dead when the wait is over.
void EnemyBaseController::SkillAfterDead(int32_t damage, const Engine::Vector3& force) {
    skillAfterDamage = damage;
    skillAfterAdForce = force;
    CharacterBaseController::SkillAfterDead(damage, force);
}

void EnemyBaseController::InitSkillAfterDead() {
    ObjectBaseController::InitSkillAfterDead();
    skillAfterDeadTimer = 0.0f;
}

void EnemyBaseController::UpdateSkillAfterDead(float deltaTime) {
    ObjectBaseController::UpdateSkillAfterDead(deltaTime);
    skillAfterDeadTimer += deltaTime;
    // The enemy stays in this state until turnAttackTime has passed. With 0.5 and frames of 0.2
    // the timer reads 0.2, 0.4, 0.6, and the third frame goes on.
    if (skillAfterDeadTimer < turnAttackTime) return;
    // Must be cleared before Dead is called: with the flag still set, Dead would send the enemy
    // back to SkillAfterDead and it would never reach the Dead state.
    ClearEnemyFlags(EnemyFlags::SkillAfterDamage);
    Dead(skillAfterDamage, skillAfterAdForce);
}

void EnemyBaseController::InitEventDead() {
    isHit = false;
    CharacterBaseController::InitEventDead();
    Engine::World& world = sceneObject()->world();
    // The event is placed at height 0 under the enemy, however high the blow has thrown it.
    const Engine::Vector3 at(position().x, 0.0f, position().z);
    auto* stage = world.Find<BattlePorts::IEnemyDeathStage>();
    if (stage) stage->SetBossDeadEventPosition(at);
    if (EnemyManager* enemies = Enemies()) enemies->DisappearAllBut(this);
    StartDamageAnime(0);
    if (stage) Engine::Time::set_timeScale(stage->BossDeadSlowRate());
    // The two flags serve the later pass through Dead. DeadAsTheLastEnemy makes isLastWaveBossDead
    // true for the blow and the vanish, and SetEventDead keeps IsDeadlastEnemy from choosing the
    // event death a second time.
    SetEnemyFlags(EnemyFlags::DeadAsTheLastEnemy);
    SetEnemyFlags(EnemyFlags::SetEventDead);
    BeginAnnihilation(at);
    PlayOneShotPan(kSeLastWaveTargetDefeat, 1.0f);
    // The wave is judged here, at the start of the event. InitDead sees SetEventDead and does not
    // ask again.
    ClearWaveWhenFormationCleared();
}

void EnemyBaseController::BeginAnnihilation(const Engine::Vector3& /*at*/) {
    auto* bg = sceneObject()->world().Find<Network::Ports::IGameBackground>();
    auto* signature = bg ? bg->bgSignatureController() : nullptr;
    if (signature) signature->Begin(BGSignatureID::EnemyAnnihilation, false);
}

// Sets up the Dead state in a fixed order: defaults first, then CheckLastEnemy, which may override
// them and set the last-enemy flag, then the blow and the vanish, which read the result.
void EnemyBaseController::InitDead() {
    // Dying during the launch phase cuts the multi-hit short, so the balls it held are let go here
    // and the phase is cleared.
    if (randa.phase == DamageEffectType::Randa) {
        ResumeBallsOfMultiHit();
        randa.phase = DamageEffectType::None;
    }
    CharacterBaseController::InitDead();
    isHit = false;
    deadTimer = 0.0f;
    // While this stays set, UpdateDead does not remove the enemy when DeadTime runs out. The
    // vanish started at the end of this method removes it in EndVanish.
    isRemove = true;
    isGravity = true;
    const ObjectManager* registry = objectManager();
    deadBlowTopReachTimeInSecond = EnemyDeathRules::DeadBlowTopReachTime(speed.y, registry ? registry->gravity.y : 0.0f);
    // Has to come before CheckLastEnemy: the boss and last-enemy effects replace this default with
    // 0.3.
    if (const EnemyManager* enemies = Enemies()) DeadTime = enemies->defaultDeadTimeInSecond;
    DisappearTurnAttack();
    RemoveTargetMarker();
    StopTurnSkillStandbyEffect();
    StopActiveSkillRemainTimeEffect();
    if (lifeGaugeItemController) lifeGaugeItemController->SetVisible(false);
    InitDamageColor(0.0f);
    // An enemy leaving as a saved dead one adds no card charge.
    if (EnemyManager* enemies = Enemies(); enemies && !isLeavingAsSavedDead) enemies->AddCardChargeValue(*this);
    CheckLastEnemy();
    // The final wave's last enemy asked when its event death began.
    if (!IsEnemyFlags(EnemyFlags::SetEventDead)) ClearWaveWhenFormationCleared();
    // Reads isLastWaveBossDead, so it must follow CheckLastEnemy.
    speed = EnemyDeathRules::DeadBlowSpeed(addForce, IsNotBlowDead(), isLastWaveBossDead());
    VanishEnemy();
}

void EnemyBaseController::UpdateDead(float deltaTime) {
    CharacterBaseController::UpdateDead(deltaTime);
    deadTimer += deltaTime;
    // The enemy flies backwards, facing away from its motion. A zero speed gives no direction to
    // look along, so the rotation is left as it is.
    if (speed != Engine::Vector3()) {
        transform()->set_rotation(Engine::Quaternion::LookRotation(speed * -1.0f));
    }
    if (deadTimer < DeadTime) return;
    if (isRemove) return;
    // Set before the removal so that later frames do not ask for it again.
    isRemove = true;
    // An enemy with a default id is removed locally. For one with a real id the turn player's
    // client sends the removal, and the other clients send nothing.
    if (guid() == Engine::Guid()) {
        Disappear(false);
    } else if (auto* director = GameManager(); director && director->IsMyTurn()) {
        AppNetworkManager::Of(sceneObject()->world()).CharacterDisappear(*this, false);
    }
}

void EnemyBaseController::ExitDead() {
    CharacterBaseController::ExitDead();
    // False releases the balls at once; true would wait on a timer.
    ChangeNormalBall(false);
}

void EnemyBaseController::ClearWaveWhenFormationCleared() {
    // The formation of the enemy that fell judges the wave, on every client alike; the turn player
    // asks the room for the next wave (a watcher's request would stay pending into its own turn
    // and skip the wave after).
    auto* director = GameManager();
    EnemyManager* enemies = Enemies();
    if (!director || !enemies || !enemies->IsWaveClearedBy(*this)) return;
    director->WaveClear();
    auto* waves = sceneObject()->world().Find<Network::Ports::IGameWaveController>();
    if (waves && AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) waves->RequestNextWave();
}

// Lets go of this enemy's hold on the balls. The flag is cleared even when an active skill keeps
// them paused, since that pause is no longer this enemy's to end. A second call finds no flag and
// does nothing.
void EnemyBaseController::ResumeBallsOfMultiHit() {
    if (!IsEnemyFlags(EnemyFlags::BallPause)) return;
    ClearEnemyFlags(EnemyFlags::BallPause);
    const EnemyManager* enemies = Enemies();
    if (enemies && enemies->IsActiveSkillPaused()) return;
    if (BallManager* balls = BallManager::Instance()) balls->UnPausedAll();
}

void EnemyBaseController::PlayDeadSE() {
    switch (static_cast<EnemyHpGaugeSize>(hpGaugeSize)) {
        case EnemyHpGaugeSize::S: PlayOneShotPan(kSeEnemyDeleteS, 1.0f); break;
        case EnemyHpGaugeSize::M: PlayOneShotPan(kSeEnemyDeleteM, 1.0f); break;
        case EnemyHpGaugeSize::L: PlayOneShotPan(kSeEnemyDeleteL, 1.0f); break;
        default: break;
    }
}

// ----- the wave's last enemy

const Table::WaveItem* EnemyBaseController::CurrentWaveItem() const {
    const EnemyManager* enemies = Enemies();
    return enemies ? enemies->wave() : nullptr;
}

// The order of the tests matters: IsLastEnemy notes the group's death as a side effect, so
// DiedInTheFinalWave stands before it and other waves leave the noting to CheckLastEnemy.
bool EnemyBaseController::IsDeadlastEnemy() {
    const auto* director = GameManager();
    return director && DiedInTheFinalWave() && IsLastEnemy() && !IsEnemyFlags(EnemyFlags::SetEventDead);
}

bool EnemyBaseController::IsLastEnemy() {
    const Table::WaveItem* wave = CurrentWaveItem();
    return wave && CheckLastEnemyGroupDead(*wave);
}

// Notes this death for the enemy's group. An enemy whose group is not in the wave's list returns
// false and has no say in the last-enemy check.
bool EnemyBaseController::AddDeadGroup(const Table::WaveItem& waveItem) {
    if (!waveItem.GroupIndexes) return false;
    const std::vector<int32_t>& groups = *waveItem.GroupIndexes;
    if (std::find(groups.begin(), groups.end(), groupIndex) == groups.end()) return false;
    EnemyManager* enemies = Enemies();
    return enemies && enemies->NoteGroupDeath(groupIndex, *this);
}

// True when this death leaves every listed group dead. With groups {1, 3}, a fall in group 3 is
// noted first and then both are checked, so it is true only if group 1 is down too. A fall in
// group 2 returns false at once, whatever the state of the others.
bool EnemyBaseController::CheckLastEnemyGroupDead(const Table::WaveItem& waveItem) {
    if (!AddDeadGroup(waveItem)) return false;
    const EnemyManager* enemies = Enemies();
    if (!enemies) return false;
    for (const int32_t g : *waveItem.GroupIndexes) {
        if (!enemies->IsDeadGroup(g)) return false;
    }
    return true;
}

// Called from InitDead. The rules weigh the wave's clear condition, the groups and the final wave,
// and give two separate answers: which effect to play, and whether this enemy is entered as the
// last one.
void EnemyBaseController::CheckLastEnemy() {
    const Table::WaveItem* wave = CurrentWaveItem();
    if (!wave) return;
    const bool finalWave = DiedInTheFinalWave();
    const bool lastGroupDead = CheckLastEnemyGroupDead(*wave);
    const EnemyDeathRules::DeathEffect effect = EnemyDeathRules::DeathEffectOf(wave->WaveClearCondition, lastGroupDead, finalWave);
    switch (effect.effect) {
        case EnemyDeathRules::LastEnemyEffect::BossDead: BossDeadEffect(); break;
        case EnemyDeathRules::LastEnemyEffect::LastEnemyDead: LastEnemyDeadEffect(); break;
        case EnemyDeathRules::LastEnemyEffect::None: break;
    }
    if (effect.entryLastEnemy) EntryLastEnemyEffect();
}

void EnemyBaseController::EntryLastEnemyEffect() {
    SetEnemyFlags(EnemyFlags::DeadAsTheLastEnemy);
    EnemyManager* enemies = Enemies();
    if (enemies) enemies->DisappearAllBut(this);
    PlayOneShotPan(kSeBallHitStagelast, 1.0f);
    const auto* director = GameManager();
    // Earlier waves start the background performance here; in the final wave InitEventDead does
    // it.
    if (director && !DiedInTheFinalWave()) BeginAnnihilation(Engine::Vector3(position().x, 0.0f, position().z));
}

void EnemyBaseController::ShakeForLastEnemy() {
    if (auto* cameras = sceneObject()->world().Find<BattlePorts::ITurnCameras>()) cameras->ShakeGameCamera(LastEnemyShake());
}

void EnemyBaseController::BossDeadEffect() {
    // Overrides the gravity InitDead has just switched on, so the boss is not pulled down while it
    // vanishes.
    isGravity = false;
    DeadTime = 0.3f;
    Engine::World& world = sceneObject()->world();
    if (EnemyManager* enemies = Enemies()) enemies->SetDeadLastEnemyTimeScale(true);
    auto* director = GameManager();
    if (director) director->WaveClear();
    if (auto* stage = world.Find<BattlePorts::IEnemyDeathStage>()) stage->StopClearTimer();
    ShakeForLastEnemy();
    PlayDeadSE();
    // The ball's position is saved before the turn player sends ClearBall below.
    if (BallManager* balls = BallManager::Instance()) {
        if (BallBaseController* ball = balls->CurrentBallController()) balls->lastPosition = ball->position();
    }
    if (director && director->IsMyTurn()) AppNetworkManager::Of(world).ClearBall();
}

// Lighter than the boss's death: it shortens DeadTime, changes the time scale and shakes the
// camera, but neither clears the wave itself nor stops the clear timer.
void EnemyBaseController::LastEnemyDeadEffect() {
    DeadTime = 0.3f;
    if (EnemyManager* enemies = Enemies()) enemies->SetDeadLastEnemyTimeScale(false);
    ShakeForLastEnemy();
}

// ----- the vanish performance

void EnemyBaseController::VanishEnemy() {
    // Each step's actions capture no more than the enemy and a scale, so that the timers' actions
    // sit in their own storage: the keeper of each new timer is made where the timer is.
    const auto add = [this](const TimeUtility::Routine& r) { AddTimer(r); };
    auto* director = GameManager();
    const float effectScale = EnemyEffectScale(*this);
    // The final wave's last enemy goes through three timers: finishing animation, whiteout,
    // vanish. The others have two: death animation and vanish. Each timer is started by the end
    // action of the one before, so the steps do not overlap.
    if (isLastWaveBossDead()) {
        if (director) director->set_WaitFinishTime(vanish.BossDeadPerformanceTime());
        // Stays set through the delay and the whiteout; UpdateVanish clears it when the model is
        // hidden.
        isVanish = true;
        TimeUtility::SetTimer(
            vanish.deadPerformanceDelayTime,
            [this] {
                if (auto* bullets = sceneObject()->world().Find<Network::Ports::IBulletManager>()) bullets->RemoveAll(false);
                StartDeadFinishAnime(0);
            },
            nullptr,
            [this, effectScale] {
                // The added colour follows the timer's progress and keeps its last value until
                // EndVanish sets it back to 0.
                TimeUtility::SetTimer(
                    vanish.whiteoutDuration, nullptr, [this](float s) { vanishAddColor = s; },
                    [this, effectScale] {
                        TimeUtility::SetTimer(
                            vanish.bossVanishDuration, [this, effectScale] { StartVanish(kBossVanish, effectScale); },
                            [this](float s) { UpdateVanish(s, true); }, [this] { EndVanish(); },
                            [this](const TimeUtility::Routine& r) { AddTimer(r); }, true);
                    },
                    [this](const TimeUtility::Routine& r) { AddTimer(r); }, true);
            },
            add, true);
        return;
    }
    TimeUtility::SetTimer(
        vanish.wimpVanishDelayTime,
        [this] {
            if (auto* d = GameManager()) d->set_WaitWaveResultTime(vanish.WimpDeadPerformanceTime());
            StartDeadAnime(0);
        },
        nullptr,
        [this, effectScale] {
            TimeUtility::SetTimer(
                vanish.wimpVanishDuration, [this, effectScale] { StartVanish(kWimpVanish, effectScale); },
                [this](float s) { UpdateVanish(s, false); }, [this] { EndVanish(); },
                [this](const TimeUtility::Routine& r) { AddTimer(r); }, true);
        },
        add, true);
}

void EnemyBaseController::StartVanish(EffectID effect, float effectScale) {
    const float height = meshBounds.size().y;
    const Engine::Vector3 at = position() + Engine::Vector3(0.0f, 1.0f, 0.0f) * (height * vanish.vanishHeightRate);
    // The boss's effect is sized by the width of its mesh, the others' by the scale VanishEnemy
    // worked out.
    float scale = effect == kBossVanish ? meshBounds.size().x : effectScale;
    scale *= vanish.vanishScaleRate;
    vanishEffectScale = Engine::Vector3::one() * scale;
    auto* effects = sceneObject()->world().Find<Network::Ports::IEffectManager>();
    vanishEffect = effects ? effects->Create(effect, at, Engine::Vector3(), vanishEffectScale, "TransparentFX") : nullptr;
    // Set even when no effect could be created, so UpdateVanish still hides the model.
    hasVanishEffect = true;
}

// Hides the model by scaling it to zero and shrinks the effect in its place. From a scale of 2, a
// share of 0.25 shows 2 * 0.75 = 1.5, and a share of 1 shows nothing. Only the boss's vanish also
// drives the time scale.
void EnemyBaseController::UpdateVanish(float share, bool isBoss) {
    if (!hasVanishEffect) return;
    isVanish = false;
    transform()->set_localScale(Engine::Vector3());
    vanishEffectShownScale = vanishEffectScale * (1.0f - share);
    if (isBoss) {
        if (auto* stage = sceneObject()->world().Find<BattlePorts::IEnemyDeathStage>()) {
            stage->ForceBossDeadTimeScale(vanish.BossVanishTimeScale(share));
        }
    }
}

// Last step of both vanish chains. The effect is stopped before its pointer is dropped, and the
// enemy is removed directly, without the network request UpdateDead would send.
void EnemyBaseController::EndVanish() {
    if (vanishEffect) vanishEffect->Stop();
    vanishEffect = nullptr;
    hasVanishEffect = false;
    vanishAddColor = 0.0f;
    Disappear(false);
}

}  // namespace Ovani::Battle
