/*
 * Drives a nut of the wood enemy, which either hangs from a parent object or lies dropped on the
 * field. DecideMode picks between the two, and SetUpOnField then registers a hanging nut with its
 * parent, or finds a living wood for a dropped one and creates the effects of its throw. A dropped
 * nut goes on to the event state, where its poison bursts and drains deck HP, or to the attack
 * state, where it flies along a curve and explodes. Both ways report back through woodController,
 * so the exit callbacks must run to close what the burst or the throw opened.
 */
#include "battle/enemy/kinds/EnemyWoodNutsController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/actuator/EnemyAttackFlight.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyWoodController.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "battle/enemy/kinds/KindGameStates.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/utility/BezierCurve.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;
using Nut = EnemyWoodNutsController;

namespace {
constexpr EffectID kPoisonReleaseEffect = static_cast<EffectID>(155);
constexpr EffectID kExplosionEffect = static_cast<EffectID>(152);
constexpr EffectID kFlyingNutEffect = static_cast<EffectID>(171);
constexpr SoundID kFallSound = static_cast<SoundID>(50064), kBlastSound = static_cast<SoundID>(50066),
                  kDeleteSound = static_cast<SoundID>(50067), kPainSound = static_cast<SoundID>(50068),
                  kRootGrowSound = static_cast<SoundID>(50077), kThrowSound = static_cast<SoundID>(50078),
                  kBombSound = static_cast<SoundID>(50079);
}  // namespace

Nut::Clips::Clips()
    : skill(Body::MotionHash(kModel, "move")),
      poisonRelease(Body::MotionHash(kModel, "skill")),
      connectWait(Body::MotionHash(kModel, "wait")),
      dropWait(Body::MotionHash(kModel, "wait_02")) {}

// The hashes are worked out on the first call and shared by every nut afterwards.
const Nut::Clips& Nut::clips() {
    static const Clips kClips;
    return kClips;
}

Engine::SceneObject* Nut::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemyWoodNuts", kModel,
                                         {Body::kMove, Body::kWait, Body::kSkill, {"wait_02", 1.0f, true}});
    Body::AddKind<Nut>(o);
    return o;
}

Network::Ports::IEffectManager* Nut::Effects() const {
    return sceneObject() ? sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr;
}

void Nut::Start() {
    EnemyExecActiveSkillBaseController::Start();
    // Hooking in only while hooks_ is empty keeps the nut from being notified twice for one player
    // change, should Start run again.
    if (EnemyManager* enemies = Enemies(); enemies && hooks_.empty()) {
        hooks_.Add(*enemies, &EnemyManager::OnGameStateExitPlayerChange, {this, &Nut::NotifyGameStateExitPlayerChange});
    }
}

void Nut::OnDestroy() {
    // Unhooked before the base tears down, so the manager cannot call into a nut that is going
    // away.
    hooks_.RemoveAll(*this);
    EnemyExecActiveSkillBaseController::OnDestroy();
}

// ----- appearance

void Nut::DecideMode() { mode = parentObject ? NutsMode::ConnectWood : NutsMode::DropNuts; }

void Nut::PlayAppearSE(bool /*isBoss*/) {
    if (mode == NutsMode::DropNuts) PlayOneShotPan(kFallSound, 1.0f);
}

void Nut::SetUpOnField() {
    // A hanging nut stops here: it gets neither a woodController nor the throw's effects, and the
    // wood learns of it through SetNuts.
    if (mode == NutsMode::ConnectWood) {
        Body::Play(*this, clips().connectWait);
        if (auto* wood = dynamic_cast<EnemyWoodController*>(parentObject.get())) wood->SetNuts(this);
        return;
    }
    // Cleared before the search, so that a nut that finds no living wood holds null. The poison
    // and the throw both test for that and then run without reporting.
    woodController = nullptr;
    if (EnemyManager* enemies = Enemies()) {
        for (EnemyBaseController* e : enemies->Lists()) {
            auto* wood = dynamic_cast<EnemyWoodController*>(e);
            // The cast alone is not enough: the ID test leaves out a controller of the same class
            // that carries another objectID.
            if (wood && wood->objectID == ObjectID(EnemyWoodController::kObjectId) && !wood->IsDown()) {
                woodController = wood;
                break;
            }
        }
    }
    // SetUpOnField can run more than once, and the test on explotion keeps it from creating a
    // second pair of effects. The explosion has no place yet and is moved to the target at impact,
    // while the flying nut's effect starts where the nut is.
    if (auto* effects = Effects(); effects && !explotion) {
        const float s = explotionScaleRate;
        explotion = effects->Create(kExplosionEffect, Engine::Vector3(), Engine::Vector3(), Engine::Vector3(s, s, s), "TransparentFX");
        nutsEffect = effects->Create(kFlyingNutEffect, position(), Engine::Vector3(), Engine::Vector3(1.0f, 1.0f, 1.0f), "TransparentFX");
    }
    Body::Play(*this, clips().dropWait);
}

void Nut::InitAppear() {
    DecideMode();
    // A dropped nut comes in where it stands, without the appear effect's offset.
    if (mode == NutsMode::DropNuts) appearEffectOffset = Engine::Vector3();
    // The mode and the offset are settled before the base starts the appearance, since
    // PlayAppearSE reads the mode and the offset belongs to the appear effect.
    EnemyExecActiveSkillBaseController::InitAppear();
    // Arms one poison release. Entering the event or the attack state disarms it.
    isReservationActiveSkill = true;
    damageRateParam = 0;
    SetUpOnField();
}

void Nut::UpdateObject(float deltaTime) {
    EnemyExecActiveSkillBaseController::UpdateObject(deltaTime);
    // A nut the wood's drop brings on (its group's next formation) falls onto the field as soon
    // as it stands there; a hanging nut comes on with its wood, a resumed one as it was.
    if (IsState(ObjectState::Invalid) && !parentObject && !enemyInterruptedData && !IsVanishing() && life > 0) Appear();
}

void Nut::InitWait() {
    EnemyExecActiveSkillBaseController::InitWait();
    // Set again at each entry into the wait, so a hanging nut stays out of reach however it got
    // there. InitEvent turns hits back on.
    if (mode == NutsMode::ConnectWood) isHit = false;
}

void Nut::Damage(int32_t damage, const Engine::Vector3& force, bool /*isChangeDamage*/, bool isChangeDead) {
    // Calls EnemyBaseController past the nearer base class, and passes false for isChangeDamage
    // whatever the caller asked for.
    EnemyBaseController::Damage(damage, force, false, isChangeDead);
}

void Nut::PlayDeadSE() { PlayOneShotPan(kDeleteSound, 1.0f); }

// ----- poison

void Nut::NotifyGameStateExitPlayerChange() {
    // Only a living dropped nut that is still armed answers. One already poisoning or thrown has
    // lost its reservation, so later player changes leave it alone.
    if (mode != NutsMode::DropNuts || life <= 0 || IsDown() || !isReservationActiveSkill) return;
    ActuateActiveSkill(kPoisonReleaseSkill);
}

void Nut::Event(int32_t param) {
    Event();
    // InitEvent leaves the rate untouched, so the value set here holds for the whole poisoning. It
    // counts in thousandths of attackPower.
    damageRateParam = param;
}

void Nut::InitEvent() {
    isReservationActiveSkill = false;
    isHit = true;
    slipDamageTimer = 0.0f;
    slipCount = 0;
    poisonReleased_ = false;
    const EnemyManager* enemies = Enemies();
    // The baseline for spotting a play begun since: with 3 noted here, a count of 4 in UpdateEvent
    // bursts the poison even if no service state was seen.
    playStartsAtEvent_ = enemies ? enemies->initPlayNotices : 0;
}

void Nut::StartPoisonRelease(bool countOnField) {
    if (auto* effects = Effects()) {
        poisonEffect = effects->CreateWithParent(kPoisonReleaseEffect, this, Engine::Vector3(), Engine::Vector3(),
                                                 Engine::Vector3(1.0f, 1.0f, 1.0f), "TransparentFX");
    }
    // Set even when there is no effect manager, because UpdateEvent would otherwise start the
    // release again on each frame.
    poisonReleased_ = true;
    // Paired with DestroyPoisonEffect in ExitEvent. With countOnField false the opening call is
    // left out, but the closing one still comes.
    if (countOnField && woodController) woodController->CreatePoisonEffect();
    PlayOneShotPan(kBlastSound, 1.0f);
    Body::Play(*this, clips().poisonRelease);
}

void Nut::TakeDeckHp(int32_t damage, AttributeID attribute, SoundID sound) {
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    if (room.IsMyTurn()) {
        // Sent by one client alone, since the same poison and the same blast run on every client
        // and would otherwise be charged once for each.
        room.DecrementDeckHp(damage, static_cast<int32_t>(attribute), 0, false);
        sentDeckDamage += damage;
    }
    PlayOneShotPan(sound, 1.0f);
}

void Nut::UpdateEvent(float deltaTime) {
    // The poison bursts at the service shot that follows the player change it was asked at. The
    // turn player's client, which asks, always serves for a while; another client may hear the
    // ask and the serve in one burst and pass its wait for the serve within a frame, so a play
    // begun since the ask bursts it too, and every client counts the nut on the wood's field
    // alike. It bursts once per poisoning.
    if (!poisonReleased_) {
        const IBattleDirector* director = DirectorIfAlive();
        // Without a director the state reads as Invalid, and only the count of play starts can
        // bring on the burst.
        const GameStateID state = director ? director->CurrentGameState() : KindGameStates::Invalid;
        const EnemyManager* enemies = Enemies();
        const bool served = state == KindGameStates::ServiceShot || state == KindGameStates::ServiceShotWait;
        if (served || (enemies && enemies->initPlayNotices > playStartsAtEvent_)) StartPoisonRelease();
    }
    if (!IsUpdateActiveSkillExecTimer()) return;
    slipDamageTimer += deltaTime;
    // Cutting off the fraction gives the whole seconds passed: going from 2.98 to 3.01 moves this
    // from 2 to 3 and makes one tick.
    const int32_t whole = static_cast<int32_t>(slipDamageTimer);
    if (whole <= slipCount) return;
    // Takes over the new count instead of adding one, so a long frame that jumps from 1 to 3 costs
    // a single tick and the skipped second is not made up.
    slipCount = whole;
    ++poisonTicks;
    // Products of two table values: computed wide and kept within an int.
    const int64_t damage = static_cast<int64_t>(attackPower) * damageRateParam / 1000;
    // With an attackPower of 300 and a rate of 500 the tick takes 150. The division drops
    // fractions, and a negative product becomes 0.
    TakeDeckHp(static_cast<int32_t>(std::clamp<int64_t>(damage, 0, INT32_MAX)), attribute, kPainSound);
}

void Nut::ExitEvent() {
    // Only a poisoning that burst counts on the wood's field.
    if (poisonReleased_ && woodController) woodController->DestroyPoisonEffect();
    poisonReleased_ = false;
    if (auto* effects = Effects(); effects && poisonEffect) effects->Destroy(poisonEffect, true, false);
    // Forgotten once destroyed, so that another exit does not destroy the same effect again.
    poisonEffect = nullptr;
}

// ----- the throw

void Nut::Attack(int32_t power, AttributeID woodAttribute) {
    // Kept until the impact, where UpdateAttack hands both to TakeDeckHp.
    explotionPower = power;
    explotionAttribute = woodAttribute;
    if (IsDown() || IsDisAppearState()) return;
    EnemyExecActiveSkillBaseController::Attack();
}

void Nut::InitAttack() {
    EnemyExecActiveSkillBaseController::InitAttack();
    // A thrown nut gives up its pending poison, so a player change during the flight cannot pull
    // it into the event state.
    isReservationActiveSkill = false;
    // The whole flight is fixed here from one reading of the target and of the nut's place.
    // Nothing later in the throw reads the target again.
    targetFieldPosition = EnemyAttackTarget(sceneObject()->world());
    Engine::Transform* t = transformCache();
    startRotation = t ? t->rotation() : Engine::Quaternion();
    const Engine::Vector3 toward = targetFieldPosition - position();
    // A nut already at its target has no direction to look in and keeps the rotation it has.
    endRotation = toward.sqrMagnitude() > 0.0f ? Engine::Quaternion::LookRotation(toward) : startRotation;
    startPosition = position();
    // The curve's control point lies halfway and is raised by throwTopYPosition: from (0, 0, 0) to
    // (0, 0, 10) with a height of 3 it is (0, 3, 5).
    centerPosition = startPosition + (targetFieldPosition - startPosition) / 2.0f + Engine::Vector3(0.0f, throwTopYPosition, 0.0f);
    SetEnemyFlags(EnemyFlags::HideLifeGauge);
    // Any stage but None marks the throw as open, which is what FinishThrow tests.
    attackState = ExplotionState::MotionStartWait;
    attackTimer = 0.0f;
}

void Nut::UpdateAttack(float deltaTime) {
    EnemyExecActiveSkillBaseController::UpdateAttack(deltaTime);
    // One clock runs through all stages and is not set back between them, so the limits count from
    // the start of the attack: by default the motion at 0.4, the flight from 1.0 to 1.3 and the
    // end at 1.5. Each call handles one stage, so even a very long frame passes through them one
    // by one.
    attackTimer += deltaTime;
    Engine::Transform* t = transformCache();
    switch (attackState) {
        case ExplotionState::MotionStartWait:
            if (attackTimer >= motionStartTime) {
                attackState = ExplotionState::ThrowWait;
                Body::Play(*this, clips().skill);
                PlayOneShotPan(kRootGrowSound, 1.0f);
            }
            break;
        case ExplotionState::ThrowWait:
            // The share is taken from the attack's start, not from this stage's. With the defaults
            // the turn is therefore about 0.4 done on its first frame here.
            if (t) t->set_rotation(Engine::Quaternion::Slerp(startRotation, endRotation, std::min(attackTimer / thowStartTime, 1.0f)));
            if (attackTimer >= thowStartTime) {
                attackState = ExplotionState::Throw;
                PlayOneShotPan(kThrowSound, 1.0f);
            }
            break;
        case ExplotionState::Throw: {
            const float span = thowEndTime - thowStartTime;
            // At 1.15 seconds the default flight gives 0.15 / 0.3, so half the way. A span of zero
            // or less counts as already landed.
            const float rate = span > 0.0f ? std::min((attackTimer - thowStartTime) / span, 1.0f) : 1.0f;
            const Engine::Vector3 at =
                Framework::Utility::BezierCurve::GetPoint2(startPosition, centerPosition, targetFieldPosition, throwCurve.Evaluate(rate));
            if (nutsEffect) nutsEffect->SetPosition(at);
            if (t) t->set_position(at);
            // Tested after the move, so the nut has been placed with a rate of 1 on the frame it
            // explodes.
            if (attackTimer >= thowEndTime) {
                attackState = ExplotionState::ExplotionWait;
                ++explosions;
                TakeDeckHp(explotionPower, explotionAttribute, kBombSound);
                if (explotion) {
                    explotion->SetPosition(targetFieldPosition);
                    explotion->Play();
                }
            }
            break;
        }
        case ExplotionState::ExplotionWait:
            if (attackTimer >= explotionTotalTime) attackState = ExplotionState::End;
            break;
        case ExplotionState::End:
            // Closes the throw first. The later ExitAttack then finds the stage at None and does
            // not report it a second time.
            FinishThrow();
            Dead(life, Engine::Vector3());
            break;
        case ExplotionState::None:
            break;
    }
}

void Nut::FinishThrow() {
    // Makes the call repeatable: both the last stage and ExitAttack come here, and the wood's
    // count must drop by just one.
    if (attackState == ExplotionState::None) return;
    attackState = ExplotionState::None;
    if (woodController) woodController->DeckThrowNutsCount();
}

void Nut::ExitAttack() {
    // A nut struck down in flight (a ball waiting where it lands, a bullet) leaves its attack
    // before the last step: the wood would otherwise hold the enemies' turn for good.
    FinishThrow();
    EnemyExecActiveSkillBaseController::ExitAttack();
}

void Nut::Dead(int32_t damage, const Engine::Vector3& force) {
    // During the attack the nut skips the base's death and vanishes at once with its life at zero.
    // The throw's own end comes this way too, through the last stage of UpdateAttack.
    if (IsState(ObjectState::Attack)) {
        SetObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
        life = 0;
        Disappear(false);
        return;
    }
    EnemyExecActiveSkillBaseController::Dead(damage, force);
}

// ----- the digest and the suspend record

std::string Nut::DigestState() const {
    // The nut's part holds the stage but neither of its running clocks, so clients a few frames
    // apart within one stage add the same text.
    return EnemyExecActiveSkillBaseController::DigestState() +
           fmt::format("|nut!{},{},{},{}", static_cast<int32_t>(mode), damageRateParam, isReservationActiveSkill ? 1 : 0,
                       static_cast<int32_t>(attackState));
}

void Nut::FillKindRecord(WoodNutsInterruptedData& record) {
    // The mode is not saved, since DecideMode works it out again from parentObject on resume.
    record.damageRateParam = damageRateParam;
}

void Nut::SetInterruptedData() {
    EnemyExecActiveSkillBaseController::SetInterruptedData();
    DecideMode();
    isReservationActiveSkill = true;
    if (kindRecord) damageRateParam = kindRecord->damageRateParam;
    // A hanging nut is set up at once, while a dropped one waits for NotifyFinishedCreateObject.
    if (mode == NutsMode::ConnectWood) SetUpOnField();
}

void Nut::ChangeInterruptedObjectState() {
    // A dropped nut waits until every object exists: its boss may come after it.
    if (mode == NutsMode::DropNuts) {
        deferredResume_ = true;
        return;
    }
    EnemyExecActiveSkillBaseController::ChangeInterruptedObjectState();
}

void Nut::NotifyFinishedCreateObject() {
    // Nuts that did not put off their resume have nothing to do here.
    if (!deferredResume_) return;
    deferredResume_ = false;
    // The wood must be found before the state is restored, because the event and the throw report
    // through woodController.
    SetUpOnField();
    EnemyExecActiveSkillBaseController::ChangeInterruptedObjectState();
    // The recorded state is compared with the one the base has just restored. If a poisoning was
    // not brought back, it is entered again by hand, with the rate SetInterruptedData took from
    // the record.
    const bool wasPoisoning = enemyInterruptedData && enemyInterruptedData->objectState == static_cast<int32_t>(ObjectState::Event);
    if (!IsState(ObjectState::Event) && wasPoisoning && isResumeInEnemyAttack) {
        Event();
        // Suspended in the enemies' attack, it had burst at that turn's serve: the wood's record
        // brings it back among its poisoning nuts, so it is not counted twice.
        StartPoisonRelease(false);
    }
}

}  // namespace Ovani::Battle
