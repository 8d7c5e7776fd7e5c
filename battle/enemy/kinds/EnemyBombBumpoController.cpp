/*
 * Runs a bumpo that counts down during play, throws a bomb at a fixed point and asks for an
 * explosion there, and that can also blow up after its own death. The skill rows set the
 * countdown's length and switch the death blast on. InitEvent starts the countdown, UpdateEvent
 * carries it through the throw to the request, and ExecActiveSkillResetParam returns the enemy to
 * waiting. isEnableActiveSkill spans that whole cycle, so an enemy pushed out of the event state
 * finds its way back through Wait. The small and the big bumpo share this code and are told apart
 * by objectID.
 */
#include "battle/enemy/kinds/EnemyBombBumpoController.h"

#include <fmt/format.h>

#include "battle/enemy/EnemyBaseBody.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/KindEffects.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {

using Self = EnemyBombBumpoController;
using Handler = Engine::Event<void()>::DelegateType;
namespace Body = SimpleKindBody;

constexpr const char* kSmallModel = "enm001003801";
constexpr const char* kBigModel = "enm001004401";

// Both sizes get the same clip names and lengths; only the object name and the model differ. The
// body renderer and the material set are stored here because InitAttributeMaterial needs both.
Engine::SceneObject* BuildOf(Engine::Scene& scene, const char* name, const char* model) {
    // The throw clip runs past the release point; the countdown's three waits loop.
    Engine::SceneObject* o = Body::Build(scene, name, model,
                                         {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, {"wait01", 1.0f, true},
                                          {"wait02", 1.0f, true}, {"wait03", 1.0f, true}, {"active01", 1.2f, false},
                                          Body::kAttack, {"attack_02", 1.5f, false}});
    Self* bumpo = Body::AddKind<Self>(o);
    bumpo->bumpoRenderer = EnemyBaseBody::AddPart(scene, o, "Body");
    bumpo->bumpoMaterials = AttributeMaterials::Named("EnemyBumpo");
    return o;
}

// Quadratic curve: t = 0 gives a, t = 1 gives b, and control only pulls the path. A control point
// 0.3 above the midpoint lifts the middle of the path by 2 × 0.5 × 0.5 × 0.3 = 0.15.
Engine::Vector3 Bezier(const Engine::Vector3& a, const Engine::Vector3& control, const Engine::Vector3& b, float t) {
    const float u = 1.0f - t;
    return a * (u * u) + control * (2.0f * u * t) + b * (t * t);
}

}  // namespace

Engine::SceneObject* Self::BuildTemplate(Engine::Scene& scene) { return BuildOf(scene, "EnemyBombBumpo", kSmallModel); }
Engine::SceneObject* Self::BuildBigTemplate(Engine::Scene& scene) { return BuildOf(scene, "EnemyBigBombBumpo", kBigModel); }

void Self::InitAttributeMaterial() {
    EnemyExecCountDownActiveSkillBaseController::InitAttributeMaterial();
    GiveMaterialCopy(bumpoRenderer.get(), bumpoMaterials.Of(attributeID));
}

// Any id other than kObjectId counts as the big one, here and in the bomb's scale.
std::string Self::ClipModel() const { return objectID == ObjectID(kObjectId) ? kSmallModel : kBigModel; }

Engine::Vector3 Self::activeSkillBombModelScale() const {
    const float s = objectID == ObjectID(kObjectId) ? 1.0f : 1.5f;
    return Engine::Vector3(s, s, s);
}

// The big bumpo finishes its death on the same "dead" clip, while the small one uses the base's
// choice.
int32_t Self::GetDeadFinishAnimeNameHash(int32_t variation) const {
    return objectID == ObjectID(kObjectId) ? EnemyExecCountDownActiveSkillBaseController::GetDeadFinishAnimeNameHash(variation)
                                           : Clip("dead");
}

// ----- life cycle

void Self::Initialize() {
    KindClips::Initialize();
    // Cleared so that the next InitAppear or Start reads the skills afresh.
    isSetUp_ = false;
    activeSkillState = ActiveSkillState::None;
    isExplosionRequested = execDeadSkill = false;
}

void Self::Start() {
    KindClips::Start();
    // One that stands on the field from its set-up, without an appearance, reads its skills now.
    if (!isSetUp_) SetParameter();
    // The flag keeps the handler from being added twice if Start runs again; Release and OnDestroy
    // both clear it, so whichever comes second removes nothing.
    if (EnemyManager* enemies = Enemies(); enemies && !exitPlayHooked_) {
        enemies->OnGameStateExitPlay += Handler(this, &Self::NotifyGameStateExitPlay);
        exitPlayHooked_ = true;
    }
}

void Self::ReleaseEffects() {
    KindEffects::Release(*this, playerExplosion);
    KindEffects::Release(*this, fireFlower);
    KindEffects::Release(*this, bombModel);
    bombShown = false;
}

void Self::OnDestroy() {
    if (exitPlayHooked_) {
        // The manager is looked up through the scene object's world, and either may already be
        // gone; the hook flag is cleared in any case.
        if (EnemyManager* enemies = sceneObject() ? EnemyManager::Of(sceneObject()->world()) : nullptr)
            enemies->OnGameStateExitPlay -= Handler(this, &Self::NotifyGameStateExitPlay);
        exitPlayHooked_ = false;
    }
    ReleaseEffects();
    KindClips::OnDestroy();
}

void Self::Release() {
    if (exitPlayHooked_) {
        if (EnemyManager* enemies = Enemies()) enemies->OnGameStateExitPlay -= Handler(this, &Self::NotifyGameStateExitPlay);
        exitPlayHooked_ = false;
    }
    ReleaseEffects();
    KindClips::Release();
}

void Self::InitAppear() {
    KindClips::InitAppear();
    SetParameter();
}

// isSetUp_ is set here so that Start doesn't repeat a set-up already done by InitAppear. The time
// is zeroed first, so an enemy without the attack explosion skill keeps no countdown length from
// before.
void Self::SetParameter() {
    isSetUp_ = true;
    activeSkillTime = 0.0f;
    if (!fireFlower) fireFlower = KindEffects::CreateChild(*this, kFireFlowerEffect);
    SetSkillInfoParameter();
}

// Looks for two skills among the enemy's rows: the self explosion only raises the flag that Dead
// tests, while the attack explosion supplies the countdown and the attack rate. Without rows or
// master data the values stay as they were, but the event members are still reset.
void Self::SetSkillInfoParameter() {
    const auto* master = Master::MasterDataManager::Instance();
    if (activeAttackInfos && master) {
        for (const Table::EnemyActiveAttackInfo& info : *activeAttackInfos) {
            const auto skill = master->GetEnemyTurnSkill(info.EnemySkillTableID);
            if (!skill) {
                Engine::Debug::LogError(fmt::format("BombBumpo: no enemy turn skill {}", info.EnemySkillTableID));
                // An unknown id costs only its own row; the rows after it are still read.
                continue;
            }
            if (skill->EnemySkillId == static_cast<uint32_t>(kSelfExplosion)) SetEnemyFlags(EnemyFlags::SkillAfterDamage);
            if (skill->EnemySkillId == static_cast<uint32_t>(kAttackExplosion)) {
                acticeSkillTableId = info.EnemySkillTableID;
                // Kept as the master data is written: whole seconds, not the thousandths the other
                // skill values use.
                activeSkillTime = static_cast<float>(skill->Param1);
                isReservationEveryTimeActiveSkill = true;
                // Param2 is in thousandths: 1500 becomes a rate of 1.5.
                activeSkillAttackRate = static_cast<float>(skill->Param2) / 1000.0f;
            }
        }
    }
    ResetEventMember();
}

// Must follow the reading of activeSkillTime, which sets the countdown's length. With
// isEnableActiveSkill cleared, the next InitEvent counts as a first entry and starts a new
// countdown.
void Self::ResetEventMember() {
    InitCountDownAndBlinkMaterial(activeSkillTime, kBlinkSteps);
    isEnableActiveSkill = false;
    changePhase2 = changePhase3 = false;
    throwingTimer = Framework::Utility::TimeController(activeSkillBombMoveTime, false, 0.0f);
}

// ----- the turn cycle

void Self::Wait() {
    // A dying or vanishing enemy must not be pulled back into waiting or into its countdown.
    if (IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear) || IsState(ObjectState::SkillAfterDead)) return;
    isHit = true;
    // A countdown already begun goes on in the event state instead of the plain wait.
    if (isEnableActiveSkill) {
        Event();
        return;
    }
    KindClips::Wait();
}

void Self::InitEvent() {
    ObjectBaseController::InitEvent();
    // Played on re-entry too, so an enemy that comes back in the middle of its countdown shows the
    // clip of the phase it had reached.
    PlayClip(changePhase3 ? "wait03" : changePhase2 ? "wait02" : "wait01");
    // Everything below belongs to a new countdown; running it on re-entry would put a throw under
    // way back to CountDown and overwrite the saved rotation.
    if (isEnableActiveSkill) return;
    isEnableActiveSkill = true;
    SetEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    if (transform()) {
        backupRotation = transform()->rotation();
        transform()->set_rotation(defaultFrontRotation);
    }
    // The model is created once and kept for later throws, hidden until the release.
    if (!bombModel) {
        bombModel = KindEffects::Create(*this, kBombEffect, position(), Engine::Vector3(), activeSkillBombModelScale());
        // The bomb takes the enemies' material of its attribute, not the bumpo body's own colour.
        KindEffects::PaintModelParts(*this, bombModel, kBombModelMeshName);
    }
    HideBomb();
    activeSkillState = ActiveSkillState::CountDown;
    // A new throw: its explosion is still to be asked for.
    isExplosionRequested = false;
}

// Moves on by at most one state a frame: CountDown until the timer ends, ThrowingWait until the
// clip reaches the release, then ExitWait while the bomb flies.
void Self::UpdateEvent(float deltaTime) {
    switch (activeSkillState) {
        case ActiveSkillState::CountDown: {
            if (!IsUpdateActiveSkillExecTimer()) break;
            const float rate = UpdateCountDownTimer(deltaTime);
            // The two marks are tested separately, each with its own flag, so each clip starts
            // once. A long frame that jumps from 0.3 to 0.7 passes both and ends on wait03.
            if (!changePhase2 && rate >= 1.0f / 3.0f) {
                PlayClip("wait02");
                changePhase2 = true;
            }
            if (!changePhase3 && rate >= 2.0f / 3.0f) {
                PlayClip("wait03");
                changePhase3 = true;
            }
            if (IsCountDouwnTimerFinish()) {
                SetEnemyFlags(EnemyFlags::ProcessingActiveSkill);
                PlayClip("active01");
                SetBlinkMaterialColor(1.0f);
                activeSkillState = ActiveSkillState::ThrowingWait;
            }
            break;
        }
        case ActiveSkillState::ThrowingWait: {
            Engine::SimpleAnimator* animator = simpleAnimator();
            // The release is timed by the clip itself, so pausing the animator also holds the bomb
            // back.
            if (!animator || animator->CurrentTime(0) < kThrowReleaseTime) break;
            throwingStartPosition = position() + bombLocater;
            bombPosition = throwingStartPosition;
            bombShown = true;
            if (bombModel) {
                bombModel->SetPosition(bombPosition);
                bombModel->Play();
            }
            PlayOneShotPan(kThrowSound, 1.0f);
            activeSkillState = ActiveSkillState::ExitWait;
            animator->Resume(0);
            break;
        }
        case ActiveSkillState::ExitWait: {
            const float t = throwingTimer.Update(deltaTime);
            // The control point is the midpoint between start and target, raised by 0.3 to make an
            // arc.
            const Engine::Vector3 control = (throwingStartPosition + activeSkillBombPosition) * 0.5f + Engine::Vector3(0.0f, 0.3f, 0.0f);
            bombPosition = Bezier(throwingStartPosition, control, activeSkillBombPosition, t);
            if (bombModel) bombModel->SetPosition(bombPosition);
            // The state stays ExitWait until ExecActiveSkillResetParam runs, so without this flag
            // the finished timer would ask for the explosion again on every frame.
            if (throwingTimer.IsFinish() && !isExplosionRequested) {
                isExplosionRequested = true;
                ++explosionRequests;
                ActuateActiveSkill(kAttackExplosion);
            }
            break;
        }
        case ActiveSkillState::None: break;
    }
}

void Self::ExitEvent() {
    if (transform()) transform()->set_rotation(backupRotation);
    // The flag is dropped only when the skill is over; leaving the event with the skill still
    // enabled keeps it.
    if (!isEnableActiveSkill) ClearEnemyFlags(EnemyFlags::ProcessingActiveSkill);
}

void Self::HideBomb() {
    bombShown = false;
    if (bombModel) bombModel->Stop();
}

// isEnableActiveSkill has to be false before the closing Wait, which would otherwise go straight
// back into the event.
void Self::ExecActiveSkillResetParam() {
    HideBomb();
    KindClips::ExecActiveSkillResetParam();
    // The blast ends the countdown on every client as it arrives: one whose play began only after
    // hearing of it would otherwise start a throw of its own from a countdown it never ran.
    EndCountDownTimer();
    ClearEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    isEnableActiveSkill = false;
    isExplosionRequested = false;
    activeSkillState = ActiveSkillState::None;
    Wait();
}

void Self::SetActiveSkillEffect() {
    // The previous blast's effect is released before the pointer takes the new one.
    KindEffects::Release(*this, playerExplosion);
    playerExplosion = KindEffects::Create(*this, kExplosionEffect, activeSkillBombPosition, Engine::Vector3(),
                                          Engine::Vector3(1.0f, 1.0f, 1.0f));
    PlayOneShotPan(kBlastSound, 1.0f);
}

void Self::NotifyGameStateExitPlay() {
    // The countdown ran on this client's own clock of play, so how far the throw got is its own:
    // once play is over the throw holds no flag that the room's clients would not all hold.
    if (activeSkillState != ActiveSkillState::None) ClearEnemyFlags(EnemyFlags::ProcessingActiveSkill);
    // Only a throw still waiting for its release is frozen; NotifyGameStateInitPlay resumes the
    // clip from there.
    if (!IsState(ObjectState::Event) || activeSkillState != ActiveSkillState::ThrowingWait) return;
    if (Engine::SimpleAnimator* animator = simpleAnimator()) animator->Pause(0);
}

void Self::NotifyGameStateInitPlay() {
    if (activeSkillState == ActiveSkillState::ThrowingWait) {
        if (Engine::SimpleAnimator* animator = simpleAnimator()) animator->Resume(0);
    }
    KindClips::NotifyGameStateInitPlay();
}

void Self::NotifyGameStateExitPlayerChange() {
    KindClips::NotifyGameStateExitPlayerChange();
    ResetEventMember();
}

// ----- hits, attacks and death

void Self::Damage(int32_t damage, const Engine::Vector3& force, bool /*isChangeDamage*/, bool isChangeDead) {
    // The caller's isChangeDamage is ignored: in the event state false is passed on, otherwise
    // true.
    KindClips::Damage(damage, force, !IsState(ObjectState::Event), isChangeDead);
}

void Self::InitTurnAttack() {
    KindClips::InitTurnAttack();
    // Other attacks keep whatever the base set up; only the big bumpo's strong attack uses
    // "attack_02".
    if (!IsDeckHPAttack()) return;
    PlayClip(objectID == ObjectID(kBigObjectId) && IsStrongAttack() ? "attack_02" : "attack");
}

// The state is read before the base call, which may change it, because a death that follows
// SkillAfterDead is handled differently.
void Self::Dead(int32_t damage, const Engine::Vector3& force) {
    const bool wasAfterDead = IsState(ObjectState::SkillAfterDead);
    // A death that empties the wave does not blow up: the wave ends with it.
    if (!wasAfterDead && IsLastEnemy()) ClearEnemyFlags(EnemyFlags::SkillAfterDamage);
    KindClips::Dead(damage, force);
    // A clip paused at the end of play would otherwise leave the death animation frozen.
    if (Engine::SimpleAnimator* animator = simpleAnimator(); animator && animator->IsPaused(0)) animator->Resume(0);
    if (IsEnemyFlags(EnemyFlags::SkillAfterDamage)) return;
    if (wasAfterDead) {
        // The dead clip was already played by InitSkillAfterDead, so almost no time is left for it
        // here.
        DeadTime = 0.01f;
    } else {
        PlayClip("dead", blendTime);
    }
}

void Self::InitSkillAfterDead() {
    // turnAttackTime serves here as the length of the wait before the blast, and
    // UpdateSkillAfterDead divides by it.
    turnAttackTime = 0.5f;
    KindClips::InitSkillAfterDead();
    SetEnemyFlags(EnemyFlags::ProcessingActiveSkill);
    execDeadSkill = false;
    PlayClip("dead", blendTime);
}

void Self::UpdateSkillAfterDead(float deltaTime) {
    KindClips::UpdateSkillAfterDead(deltaTime);
    // The base update may have left this state, and then no explosion may be asked for.
    if (!IsState(ObjectState::SkillAfterDead)) return;
    // Kept as it is: the timer advances twice a frame, so the 0.5 s wait runs out at about 0.25 s
    // and the explosion is asked for at about 0.11 s.
    skillAfterDeadTimer += deltaTime;
    if (turnAttackTime > 0.0f && skillAfterDeadTimer / turnAttackTime >= 0.45f && !execDeadSkill) {
        // Asked once: the actuator's reply marks it done on every client, this marks it asked here.
        execDeadSkill = true;
        ++selfExplosionRequests;
        ActuateActiveSkill(kSelfExplosion);
    }
}

void Self::ExitSkillAfterDead() {
    KindClips::ExitSkillAfterDead();
    if (transform()) transform()->set_localScale(Engine::Vector3());
    ClearEnemyFlags(EnemyFlags::ProcessingActiveSkill);
}

void Self::InitDisAppear() {
    KindClips::InitDisAppear();
    // A bomb still shown must not outlast the enemy that threw it.
    HideBomb();
}

// ----- resume

void Self::SetInterruptedData() {
    KindClips::SetInterruptedData();
    SetParameter();
}

void Self::NotifyFinishedEnemyPositionManagerAdd() {
    KindClips::NotifyFinishedEnemyPositionManagerAdd();
    // The skills are read first because they supply activeSkillTime and reset the phases; resuming
    // before that would lose the restored progress.
    SetSkillInfoParameter();
    ResumeActiveSkillState(activeSkillTime);
}

void Self::ResumeInitEvent(float countDownTimerRate) {
    KindClips::ResumeInitEvent(countDownTimerRate);
    // Marks the phases already passed: a rate of 0.5 sets changePhase2 only, so the next clip
    // change comes at two thirds.
    changePhase2 = countDownTimerRate >= 1.0f / 3.0f;
    changePhase3 = countDownTimerRate >= 2.0f / 3.0f;
}

std::string Self::DigestState() const {
    // The throw's step follows each client's own clock of play: it stays out.
    return EnemyExecCountDownActiveSkillBaseController::DigestState() + fmt::format("|bomb!{}", execDeadSkill ? 'D' : 'd');
}

}  // namespace Ovani::Battle
