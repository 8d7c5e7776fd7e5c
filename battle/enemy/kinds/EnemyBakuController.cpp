/*
 * Runs a boss that sits on a stack of saucers and moves it between the waiting, attack, charge and
 * restack states. The Attack overloads pack their values into a request; RequestAttack starts,
 * queues or drops it, InitAttack picks the routine, UpdateAttack steps it phase by phase with the
 * one shared attackTimer, and ExitAttack settles the pose and releases the skill's mark. A routine
 * ends itself by calling Wait, which also sends a charging boss back to its charge. The charge
 * lives in the Event state and counts damage towards a cancel limit. Fired saucers and the chosen
 * cup are remembered by id and looked up again at each use.
 */
#include "battle/enemy/kinds/EnemyBakuController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "battle/enemy/kinds/EnemyBakuSaucerController.h"
#include "battle/enemy/kinds/EnemyBakuTeaCupController.h"
#include "battle/enemy/kinds/EnemyClipTemplate.h"
#include "battle/enemy/kinds/KindAssets.h"
#include "battle/enemy/kinds/KindEffects.h"
#include "battle/field/InterruptedRecordsJson.h"
#include "battle/field/ObjectManager.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

using Baku = EnemyBakuController;

constexpr SoundID kSeShotMotion = static_cast<SoundID>(50099);     // se_enemy_teapot_saucer_attack_motion
constexpr SoundID kSeSaucerHit = static_cast<SoundID>(50101);      // se_enemy_teapot_saucer_attack_hit
constexpr SoundID kSeDrinkApproach = static_cast<SoundID>(50102);  // se_enemy_teapot_teacup_approach
constexpr SoundID kSeDrink = static_cast<SoundID>(50103);          // se_enemy_teapot_teacup_drink
constexpr SoundID kSeSummonMotion = static_cast<SoundID>(50104);   // se_enemy_teapot_teacup_summon_motion
constexpr SoundID kSeSmoke = static_cast<SoundID>(50033);          // se_enemy_silkhat_smoke
constexpr SoundID kSeChargeLoop = static_cast<SoundID>(50051);     // se_enemy_boss_common_strongattack_loop
constexpr SoundID kSeCharge = static_cast<SoundID>(50072);         // se_enemy_evolution_active_charge
constexpr EffectID kSaucerImpactEffect = static_cast<EffectID>(200);
constexpr EffectID kSmokeEffect = static_cast<EffectID>(131);
constexpr EffectID kWaterChargeEffect = static_cast<EffectID>(197);
constexpr EffectID kHatEffect = static_cast<EffectID>(179);
constexpr EffectID kHighHatEffect = static_cast<EffectID>(180);

// Unclamped: a rate of 0 gives a and 1 gives b, while a rate outside that range goes past the
// ends.
Engine::Vector3 Lerp(const Engine::Vector3& a, const Engine::Vector3& b, float t) { return a + (b - a) * t; }

// Keeps the heading and drops the pitch, so the boss stays upright when its goal is higher or
// lower. A direction of (0, -3, 3) would tilt it 45 degrees down; here it simply faces +z.
Engine::Quaternion FlatLook(const Engine::Vector3& dir) {
    Engine::Vector3 e = Engine::Quaternion::LookRotation(dir).eulerAngles();
    e.x = 0.0f;
    return Engine::Quaternion::Euler(e);
}

// Both variants share this clip list and differ only in the name prefix. The suffixes are the ones
// PlayClip is given further down, so a clip renamed here must be renamed there too.
Engine::SceneObject* BuildBaku(Engine::Scene& scene, const char* part) {
    auto* o = EnemyKindTemplates::Build<Baku>(
        scene, "EnemyBaku",
        KindAssets::Clips(part, {{"_appear", 1.0f}, {"_wait", 1.0f, true}, {"_dead", 0.5f}, {"_dead_finish", 0.5f}, {"_damage", 0.5f},
                                 {"_attack", 1.0f}, {"_attack_02", 1.2f}, {"_skill01_st", 1.05f}, {"_skill01_lp", 1.0f, true},
                                 {"_skill01_ed", 0.45f}, {"_skill02_st", 0.5f}, {"_skill02_lp", 1.0f, true}, {"_skill02_ed", 0.833f},
                                 {"_skill03_st", 0.5f}, {"_skill03_lp", 1.0f, true}, {"_skill03_ak", 1.5f}, {"_skill03_ed", 0.667f},
                                 {"_skill04", 1.5f}, {"_active01", 0.5f}, {"_active02", 1.0f, true}, {"_active03", 1.0f}}),
        Engine::Vector3(1.5f, 1.5f, 1.5f));
    auto* baku = o->GetComponent<Baku>();
    baku->hatRenderer = EnemyBaseBody::AddPart(scene, o, "Hat");
    // One step of the stack. The same value spaces the saucers on a restack and sets how far the
    // boss drops per saucer fired: three fired means 3 units down.
    baku->childOffsetPosition = Engine::Vector3(0.0f, 1.0f, 0.0f);
    baku->LocatorAttack = Engine::Vector3(0.0f, 1.0f, 0.5f);
    return o;
}

// A two-way split: an id other than kObjectId is treated as the high variant by the name, child
// and hat choices below.
bool IsBakuVariant(ObjectID id) { return id == static_cast<ObjectID>(EnemyBakuController::kObjectId); }

// The turn skill each attack plays, whose mark its end clears; none for the big attack's motion.
std::optional<TurnSkillMark> TurnSkillMarkOf(Baku::AttackType type) {
    switch (type) {
        case Baku::AttackType::SaucerShot: return TurnSkillMark::BakuSaucerShot;
        case Baku::AttackType::SummonTeaCup: return TurnSkillMark::BakuSummonTeaCup;
        case Baku::AttackType::DrinkTea: return TurnSkillMark::BakuDrinkTea;
        // The empty result is also the test for "not a turn skill", which RequestAttack uses to
        // decide what has to wait.
        default: return std::nullopt;
    }
}

}  // namespace

Engine::SceneObject* Baku::BuildTemplate(Engine::Scene& scene) { return BuildBaku(scene, "enm001004101"); }
Engine::SceneObject* Baku::BuildHighTemplate(Engine::Scene& scene) { return BuildBaku(scene, "enm001004201"); }

Baku::EnemyBakuController() {
    // The asset's default height profile: up and back down over the way.
    moveYCurve = Engine::AnimationCurve({Engine::Keyframe(0.0f, 0.0f, 0.0f, 2.0f), Engine::Keyframe(0.5f, 0.5f),
                                         Engine::Keyframe(1.0f, 1.0f, 2.0f, 0.0f)});
}

// The hat is a separate part added in BuildBaku, so it needs its own copy of the attribute
// material to match the body.
void Baku::InitAttributeMaterial() {
    EnemyBaseController::InitAttributeMaterial();
    GiveMaterialCopy(hatRenderer.get(), GetAttributeMaterial());
}

// The prefixes must stay the same as those passed to BuildBaku, or the clip hashes would name
// clips the template doesn't hold.
const char* Baku::AnimObjectName() const { return IsBakuVariant(objectID) ? "enm001004101" : "enm001004201"; }
int32_t Baku::CreateChildObjectID() const {
    return IsBakuVariant(objectID) ? EnemyBakuSaucerController::kObjectId : EnemyBakuSaucerController::kHighObjectId;
}
EffectID Baku::CreateHatEffectID() const { return IsBakuVariant(objectID) ? kHatEffect : kHighHatEffect; }

int32_t Baku::Anim(const char* suffix) const { return clipHashes_.Get(AnimObjectName(), suffix); }

// Restarts the clip even if it is already playing. Without blend it cuts over at once, which the
// skill phases use to keep motion and timer in step.
void Baku::PlayClip(const char* suffix, bool blend) { ChargeBoss::PlayFromStart(*this, Anim(suffix), blend ? blendTime : 0.0f); }

int32_t Baku::SaucerPower() const {
    // Attack × rate can pass the int range: computed wide, clamped, and never negative.
    const int64_t power = int64_t{attackRateParam} * int64_t{TotalAttackPower()} / 1000;
    // The rate is in thousandths: a rate of 1500 on a total attack of 2000 gives 3000, with any
    // fraction cut off.
    return static_cast<int32_t>(std::clamp<int64_t>(power, 0, std::numeric_limits<int32_t>::max()));
}

// Built anew from the children at each call, in child order. StartSaucerShot depends on that order
// when it walks the list from the back.
Engine::RecycledFrames::Vector<EnemyBakuSaucerController*> Baku::Saucers() const {
    Engine::RecycledFrames::Vector<EnemyBakuSaucerController*> saucers;
    for (ObjectBaseController* child : ChildObjectArray()) {
        if (auto* s = dynamic_cast<EnemyBakuSaucerController*>(child)) saucers.push_back(s);
    }
    return saucers;
}

// Can return null when no cup was chosen or when the id doesn't lead to a cup, so callers check
// the result at each use.
EnemyBakuTeaCupController* Baku::TargetTeaCup() const {
    if (targetTeaCup == Engine::Guid()) return nullptr;
    return dynamic_cast<EnemyBakuTeaCupController*>(ChargeBoss::FindObject(*this, targetTeaCup));
}

// ----- set-up, waiting, damage

void Baku::SetSkillInfoParameter() {
    // The flag decides whether NotifyGameStateExitPlayerChange may reserve a charge at all. When
    // no row matches below, the time and the limit keep the values they had.
    isUseActiveSkill = CheckActiveSkillInfoInData(kBigAttackSkillId);
    if (!isUseActiveSkill || !activeAttackInfos) return;
    const auto* master = Master::MasterDataManager::Instance();
    for (const Table::EnemyActiveAttackInfo& info : *activeAttackInfos) {
        const auto row = master ? master->GetEnemyTurnSkill(info.EnemySkillTableID) : nullptr;
        if (!row || row->EnemySkillId != static_cast<uint32_t>(kBigAttackSkillId)) continue;
        // Milliseconds to seconds: 3000 becomes 3.0. For the limit that follows, a Param3 of 20000
        // is 20 percent, so a maximum life of 50000 gives a cancel limit of 10000.
        activeSkillExecutionTime = static_cast<float>(row->Param1) / 1000.0f;
        // Param3 is thousandths of a percent of the maximum life, in single precision as the
        // charge's own limit always was.
        activeSkillCancelDamageLimit = static_cast<int32_t>(static_cast<float>(row->Param3) / 1000.0f / 100.0f * static_cast<float>(maxlife));
        return;
    }
}

void Baku::Start() {
    EnemyDarumaHeadBaseController::Start();
    // One a formation placed without an appearance of its own reads its rows at its first frame.
    if (!isSetUp_) {
        // InitAppear raises the same flag, so a boss that has already appeared doesn't read the
        // rows a second time here.
        isSetUp_ = true;
        SetSkillInfoParameter();
    }
}

void Baku::InitAppear() {
    EnemyDarumaHeadBaseController::InitAppear();
    isSetUp_ = true;
    PlayClip("_appear", false);
    SetSkillInfoParameter();
}

void Baku::PlayWaitMotion() { PlayClip("_wait", true); }

void Baku::InitWait() {
    EnemyDarumaHeadBaseController::InitWait();
    PlayWaitMotion();
}

void Baku::Wait() {
    // Routines call Wait as they end, and a boss that died or vanished meanwhile must not be
    // brought back to waiting.
    if (IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear)) return;
    isHit = true;
    // Without a charge under way this is the plain wait. Otherwise the call leads back to the
    // Event state, so a hit reaction only interrupts the charge.
    if (!isEnableActiveSkill) {
        EnemyDarumaHeadBaseController::Wait();
        return;
    }
    // DeckRandaDamage below only adds to the count without testing it, so a limit passed that way
    // is noticed here, before the boss takes up its charge again.
    if (activeSkillCancelTakeDamage >= activeSkillCancelDamageLimit) RandDamageCancel();
    // A charging boss goes back to its charge after a hit.
    Event();
}

void Baku::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    // Must come first: it may move the boss out of the Event state or end a cancelled charge, and
    // the tests below read both.
    MeetLateHit();
    if (IsState(ObjectState::Event) && !isActiveSkillCancel) {
        // Summed in 64 bits and held at the int maximum, so a huge total can't wrap to a negative
        // number and fall below the limit. A count of 2,000,000,000 plus 500,000,000 stays at
        // 2,147,483,647.
        activeSkillCancelTakeDamage = static_cast<int32_t>(std::min<int64_t>(int64_t{activeSkillCancelTakeDamage} + damage, std::numeric_limits<int32_t>::max()));
        if (activeSkillCancelTakeDamage >= activeSkillCancelDamageLimit) {
            PlayClip("_damage", true);
            DamageCancel();
        }
        // A hit on the running charge still takes life, but doesn't switch to the damage state,
        // which would interrupt the charge. The dead flag is passed on untouched.
        isChangeDamage = false;
    }
    EnemyDarumaHeadBaseController::Damage(damage, force, isChangeDamage, isChangeDead);
}

// Settles a late hit as Damage does, but adds nothing to the cancel count itself.
void Baku::RandaDamage(int32_t damage, const Engine::Vector3& force, bool isChangeState) {
    MeetLateHit();
    EnemyDarumaHeadBaseController::RandaDamage(damage, force, isChangeState);
}

// Covers two short gaps: the big attack has been fired but its motion hasn't begun, or the charge
// is cancelled but its damage clip is still running. Both are finished here before the hit is
// applied.
void Baku::MeetLateHit() {
    if (beamFired_) BeginFiredBeam();
    // Not a hit on the charge any more: it lands as on a boss that waits.
    if (IsState(ObjectState::Event) && isActiveSkillCancel) EndCancelledCharge();
}

void Baku::BeginFiredBeam() {
    // Cleared before the test, so a fired attack that can no longer start isn't tried again at the
    // next hit.
    beamFired_ = false;
    if (IsHeld() || !IsState(ObjectState::Event)) return;
    // The regular request for this motion may still arrive. The flag makes RequestAttack swallow
    // it once, so the motion doesn't play twice.
    beamBegunByHit_ = true;
    QueuedAttack beam;
    beam.type = AttackType::ActiveSkill;
    beam.carriesParams = false;
    StartAttack(beam);
}

// Does the same clean-up as the end of UpdateEvent, but leaves the state change to the hit that
// follows. With the enable flag down, the later Wait no longer returns to the charge.
void Baku::EndCancelledCharge() {
    isEnableActiveSkill = false;
    ClearEnemyFlags(EnemyFlags::RandaNoDamageMotion);
}

void Baku::DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) {
    // Only the running charge counts: once it is cancelled, the count has done its part.
    if (isEnableActiveSkill && !isActiveSkillCancel) {
        // Counted in whatever state the boss is in while the charge is enabled, unlike Damage,
        // which counts only in the Event state.
        activeSkillCancelTakeDamage = static_cast<int32_t>(std::min<int64_t>(int64_t{activeSkillCancelTakeDamage} + damage, std::numeric_limits<int32_t>::max()));
    }
    EnemyDarumaHeadBaseController::DeckRandaDamage(damage, condition, isKill);
}

void Baku::InitDamage() {
    EnemyDarumaHeadBaseController::InitDamage();
    InitDamageColor(0.0f);
    PlayClip("_damage", true);
}

void Baku::InitTurnAttack() {
    EnemyDarumaHeadBaseController::InitTurnAttack();
    // Only an attack on the deck's HP has a clip of its own here; for other turn attacks the
    // current clip is left alone.
    if (isDeckHpAttack) PlayClip(isStrongAttack ? "_attack_02" : "_attack", false);
}

void Baku::OnTurnAttack(int32_t index, bool isDeckHPAttack, bool isStrongAttack_, bool isTurnAttackChenge) {
    // While a skill routine runs, the request to change state is masked out. Leaving the attack
    // state would run ExitAttack and cut the routine short.
    EnemyDarumaHeadBaseController::OnTurnAttack(index, isDeckHPAttack, isStrongAttack_, isTurnAttackChenge && !IsState(ObjectState::Attack));
}

void Baku::InitDead() {
    // The queued skills won't start any more, so their marks are released here rather than left
    // set.
    DropQueuedAttacks();
    EnemyDarumaHeadBaseController::InitDead();
    PlayClip("_dead", true);
}

// ----- the skills' entry points

void Baku::Attack(int32_t shotCount_, int32_t attackRateParam_) {
    // The values travel in the request and aren't written to the members yet. A saucer shot still
    // running reads shotCount when it lands, and a second request must not change it under way.
    QueuedAttack attack;
    attack.type = AttackType::SaucerShot;
    attack.shotCount = shotCount_;
    attack.attackRateParam = attackRateParam_;
    RequestAttack(std::move(attack));
}

void Baku::Attack(const EnemyEliminationParam& param) {
    QueuedAttack attack;
    attack.type = AttackType::SummonTeaCup;
    attack.eliminationParam = param;
    RequestAttack(std::move(attack));
}

// The seed lets the cup be drawn identically on each client. The buff values are kept until the
// boss has landed, when UpdateDrinkTea applies them.
void Baku::Attack(const std::vector<int32_t>& targetGroupIndices, int32_t seed, int32_t buffRate, int32_t enableTurn) {
    QueuedAttack attack;
    attack.type = AttackType::DrinkTea;
    attack.targetCupGroupIndices = targetGroupIndices;
    attack.randomSeed = seed;
    attack.addBuffRate = buffRate;
    attack.addBuffEnableTurn = enableTurn;
    RequestAttack(std::move(attack));
}

void Baku::Attack(AttackType type) {
    // The type alone: what the skills use stays as it was stored.
    QueuedAttack attack;
    attack.type = type;
    attack.carriesParams = false;
    RequestAttack(std::move(attack));
}

// Sorts a request into one of four outcomes: swallowed because a hit already began the motion,
// dropped because the boss is held, queued behind a running turn skill, or started at once.
void Baku::RequestAttack(QueuedAttack attack) {
    if (attack.type == AttackType::ActiveSkill) {
        // The awaited motion has now been asked for, so a later hit must not begin it again.
        beamFired_ = false;
        // Reads and lowers the flag in one step, so exactly one request is swallowed for each
        // motion begun by a hit.
        if (std::exchange(beamBegunByHit_, false)) return;
    }
    if (IsHeld()) {
        // A boss that is dead or gone plays nothing: the skill must not hold the enemies' turn.
        if (const auto mark = TurnSkillMarkOf(attack.type)) turnSkillMarks.Clear(*mark);
        return;
    }
    // Only a turn skill is waited for: the big attack's motion stays on after its routine has
    // ended, until something else moves the boss, and a turn skill takes it over as before.
    const bool turnSkillRunning = IsState(ObjectState::Attack) && TurnSkillMarkOf(attackType).has_value();
    // The big attack is exempt from queueing and takes over a running skill at once. What is
    // queued here is started later by UpdateQueuedAttacks.
    if (turnSkillRunning && attack.type != AttackType::ActiveSkill) {
        queuedAttacks_.push_back(std::move(attack));
        return;
    }
    StartAttack(attack);
}

void Baku::StartAttack(const QueuedAttack& attack) {
    // Stored before the state is entered, because the Start routines called from InitAttack read
    // these members. ExitAttack of an attack being taken over uses none of them.
    if (attack.carriesParams) StoreParams(attack);
    // Taken as the state is entered: an attack this one takes over ends as itself, its own mark
    // included.
    enteringAttackType_ = attack.type;
    CharacterBaseController::Attack();
}

// Writes only the members of the request's own kind, so storing a cup summon leaves the values of
// the shot and the drink as they were.
void Baku::StoreParams(const QueuedAttack& attack) {
    switch (attack.type) {
        case AttackType::SaucerShot:
            shotCount = attack.shotCount;
            attackRateParam = attack.attackRateParam;
            break;
        case AttackType::SummonTeaCup: eliminationParam = attack.eliminationParam; break;
        case AttackType::DrinkTea:
            targetCupGroupIndices = attack.targetCupGroupIndices;
            randomSeed = attack.randomSeed;
            addBuffRate = attack.addBuffRate;
            addBuffEnableTurn = attack.addBuffEnableTurn;
            break;
        default: break;
    }
}

// ExitAttack asks this to learn whether the mark of the ending skill is still needed by a waiting
// one.
bool Baku::IsQueued(AttackType type) const {
    return std::any_of(queuedAttacks_.begin(), queuedAttacks_.end(), [type](const QueuedAttack& a) { return a.type == type; });
}

void Baku::UpdateQueuedAttacks() {
    if (queuedAttacks_.empty()) return;
    // A boss that can't act would keep its queue for good, and the marks with it, so the queue is
    // given up here.
    if (IsTurnAttackImpossibleState()) {
        DropQueuedAttacks();
        return;
    }
    // One skill is started per call, oldest first, and only from the waiting state, so the one
    // before has gone through its own exit.
    if (!IsState(ObjectState::Wait)) return;
    // Taken out before it starts. A routine with nothing to do ends at once, and ExitAttack would
    // otherwise find this very entry still queued and leave its mark set.
    QueuedAttack next = std::move(queuedAttacks_.front());
    queuedAttacks_.erase(queuedAttacks_.begin());
    StartAttack(next);
}

void Baku::DropQueuedAttacks() {
    // Suppose a saucer shot is running while another shot and a drink wait. The drink's mark is
    // cleared now; the shot's stays until ExitAttack, which then finds an empty queue and clears
    // it.
    const bool running = IsState(ObjectState::Attack);
    for (const QueuedAttack& attack : queuedAttacks_) {
        const auto mark = TurnSkillMarkOf(attack.type);
        // A skill of the same kind still running keeps the mark until its own exit.
        if (mark && !(running && attack.type == attackType)) turnSkillMarks.Clear(*mark);
    }
    queuedAttacks_.clear();
}

void Baku::InitAttack() {
    // Read only now, after the attack being replaced has left by its own type. Resetting the
    // entering type means that an attack state entered by another way gets None and runs no
    // routine.
    attackType = enteringAttackType_;
    enteringAttackType_ = AttackType::None;
    // The base set-up goes before the routines, since each of them may call Wait straight away and
    // leave this state again.
    EnemyDarumaHeadBaseController::InitAttack();
    switch (attackType) {
        case AttackType::SaucerShot: StartSaucerShot(); break;
        case AttackType::SummonTeaCup: StartSummonTeaCup(); break;
        case AttackType::DrinkTea: StartDrinkTea(); break;
        // Only the motion is played. UpdateAttack skips this type, so no timer ends it.
        case AttackType::ActiveSkill: PlayClip("_active03", false); break;
        case AttackType::None: break;
    }
}

void Baku::UpdateAttack(float deltaTime) {
    EnemyDarumaHeadBaseController::UpdateAttack(deltaTime);
    if (attackType == AttackType::None || attackType == AttackType::ActiveSkill) return;
    // Progress of the current phase. A routine acts on it, and once it reaches 1 puts a new timer
    // in place for the next phase.
    const float rate = attackTimer.Update(deltaTime);
    switch (attackType) {
        case AttackType::SaucerShot: UpdateSaucerShot(rate, deltaTime); break;
        case AttackType::SummonTeaCup: UpdateSummonTeaCup(rate); break;
        case AttackType::DrinkTea: UpdateDrinkTea(rate); break;
        default: break;
    }
}

// Runs for a finished routine and an interrupted one alike, so each branch must leave a sound pose
// from whatever phase was reached.
void Baku::ExitAttack() {
    EnemyDarumaHeadBaseController::ExitAttack();
    // Only the ending skill's mark: a deck shot of the same turn may still be flying, and a skill
    // of the same kind waiting to start holds the mark on.
    if (const auto mark = TurnSkillMarkOf(attackType); mark && !IsQueued(attackType)) {
        turnSkillMarks.Clear(*mark);
        ClearEnemyFlags(EnemyFlags::ProcessingTurnSkill);
    }
    if (attackType == AttackType::SaucerShot) {
        // Until the landing starts, both ends of the path are the place where the boss stood, so
        // an interrupted jump changes nothing. During the landing this puts the boss at its final
        // height.
        set_position(endPosition);
        saucerShotState = SaucerShotState::None;
    } else if (attackType == AttackType::SummonTeaCup) {
        if (summonHat) summonHat->Stop();
        summonTeaCupState = SummonTeaCupState::None;
    } else if (attackType == AttackType::DrinkTea) {
        // Undoes the turns towards the cup and back. StartDrinkTea saves this rotation first of
        // all, so it is valid even when no cup is found.
        if (auto* t = transformCache()) t->set_rotation(backupRotation);
        set_position(endPosition);
        drinkTeaState = DrinkTeaState::None;
    } else if (attackType == AttackType::ActiveSkill) {
        // Stops the charge effect after a delay instead of at once: the timer started there runs
        // out in UpdateObject.
        HideActiveSkillAnyEffect();
        if (auto* t = transformCache()) t->set_rotation(backupRotation);
    }
    // Cleared last, as the mark and all branches above depend on it.
    attackType = AttackType::None;
}

// ----- saucer shot

void Baku::StartSaucerShot() {
    saucerShotState = SaucerShotState::Jump;
    attackTimer = Framework::Utility::TimeController(shotStTime, false, 0.0f);
    // Both ends are set before anything can fail, because ExitAttack moves the boss to endPosition
    // even when no saucer is fired.
    startPosition = endPosition = position();
    shotList.clear();
    const auto saucers = Saucers();
    const int32_t power = SaucerPower();
    // The lowest saucer is the last child; each one fired waits one delay more than the one before.
    for (auto it = saucers.rbegin(); it != saucers.rend() && static_cast<int32_t>(shotList.size()) < shotCount; ++it) {
        (*it)->SetTurnSkillAttackParam(power, attributeID, shotSpeed, shotDelayTime * static_cast<float>(shotList.size()));
        shotList.push_back((*it)->guid());
    }
    for (const Engine::Guid& g : shotList) {
        if (auto* s = dynamic_cast<EnemyBakuSaucerController*>(ChargeBoss::FindObject(*this, g))) RemoveBody(*s);
    }
    // With no saucer to fire the skill ends here, and leaving the state releases its mark.
    if (shotList.empty()) {
        Wait();
        return;
    }
    PlayClip("_skill01_st", false);
    // Cut down to the number really fired, since the landing height is worked out from it. If 5
    // were asked for and only 3 were stacked, the boss must come down by 3 steps.
    shotCount = static_cast<int32_t>(shotList.size());
    PlayOneShotPan(kSeShotMotion, 1.0f);
}

void Baku::UpdateSaucerShot(float rate, float deltaTime) {
    // Moved before the end-of-phase test, so the frame that reaches rate 1 still sets the final
    // position.
    if (saucerShotState == SaucerShotState::Landing) {
        set_position(Lerp(startPosition, endPosition, rate));
        for (EnemyBakuSaucerController* s : Saucers()) s->UpdateMoveDown(deltaTime);
    }
    if (saucerShotState == SaucerShotState::Shot) {
        // A saucer still flying holds the boss up; one that has landed does not, though a
        // watcher's waits hidden for the turn player's destroy: the boss lands on every client at
        // the end of its own saucers' flight, never on a relay's pace (its enemy turn waits for
        // the landing, and would give up on it when the destroy came late).
        for (const Engine::Guid& g : shotList) {
            // A saucer that is no longer found counts as done. This phase is ended by the saucers
            // and not by the timer, which ran out when the jump ended.
            auto* s = dynamic_cast<EnemyBakuSaucerController*>(ChargeBoss::FindObject(*this, g));
            if (s && s->IsState(ObjectState::Attack) && !s->HasLanded()) return;
        }
        saucerShotState = SaucerShotState::Landing;
        PlayClip("_skill01_ed", false);
        // The boss comes down by the saucers fired, with the stack under it or onto the ground
        // when none is left, never floating over an empty stack.
        const float d = childOffsetPosition.y * static_cast<float>(shotCount);
        // At a height of 3 with steps of 1, firing two saucers leaves 1. Firing five would give -2
        // and is held at 0.
        groundHeight = std::max(groundHeight - d, 0.0f);
        for (EnemyBakuSaucerController* s : Saucers()) s->SetMoveDownParam(d, saucerMoveDownTime);
        startPosition = position();
        endPosition = Engine::Vector3(startPosition.x, groundHeight, startPosition.z);
        attackTimer = Framework::Utility::TimeController(shotEdTime, false, 0.0f);
        // The rate in hand belongs to the old timer, which has run out. Falling through would meet
        // the Landing branch below and end the attack before the boss has moved.
        return;
    }
    if (rate < 1.0f) return;
    if (saucerShotState == SaucerShotState::Jump) {
        saucerShotState = SaucerShotState::Shot;
        PlayClip("_skill01_lp", false);
        for (const Engine::Guid& g : shotList) {
            // The power, speed and delay were handed over in StartSaucerShot; this only releases
            // the saucers, each of which then waits its own delay.
            if (auto* s = dynamic_cast<EnemyBakuSaucerController*>(ChargeBoss::FindObject(*this, g))) s->Attack();
        }
    } else if (saucerShotState == SaucerShotState::Landing) {
        Wait();
    }
}

void Baku::CreateSaucerHitEffect(const Engine::Vector3& pos) {
    PlayOneShotPanWithPosition(kSeSaucerHit, pos, 1.0f);
    if (auto* effects = KindAssets::Effects(*this)) {
        const float s = saucerEffectItemScale;
        effects->Create(kSaucerImpactEffect, pos, Engine::Vector3(), Engine::Vector3(s, s, s), "TransparentFX");
    }
}

// ----- tea-cup summon

void Baku::StartSummonTeaCup() {
    EnemyBaseController* target = nullptr;
    const EnemyManager* enemies = Enemies();
    if (enemies && eliminationParam.targetGroupIndices && !eliminationParam.targetGroupIndices->empty()) {
        // Only the first target group is searched, and its first live placeholder is the spot
        // where the cup will appear.
        if (auto alive = enemies->GetAliveEnemies(eliminationParam.targetGroupIndices->front())) {
            for (auto* e : *alive) {
                auto* enemy = dynamic_cast<EnemyBaseController*>(e);
                if (enemy && !enemy->IsDisAppeared() && enemy->objectID == static_cast<ObjectID>(kEmptyObjectId)) {
                    target = enemy;
                    break;
                }
            }
        }
    }
    if (!target) {
        Engine::Debug::LogWarning("Baku: no placeholder to summon a tea cup over");
        // Leaving through Wait runs ExitAttack, which clears the skill's mark, so a missing target
        // doesn't hold up the turn.
        Wait();
        return;
    }
    summonTargetPosition = target->position();
    const Engine::Vector3 hatPosition = summonTargetPosition + Engine::Vector3(0.0f, heightPosition, 0.0f);
    // The hat effect is made once and kept for later summons, which only move it to the new spot.
    if (!summonHat) {
        if (auto* effects = KindAssets::Effects(*this)) {
            summonHat = effects->Create(CreateHatEffectID(), hatPosition, Engine::Vector3(), Engine::Vector3(1.0f, 1.0f, 1.0f), "TransparentFX");
        }
        // The summoned hat's model takes the boss's colour, as the hat on its own model does.
        KindEffects::PaintModelParts(*this, summonHat, kHatModelMeshName);
    } else {
        summonHat->SetPosition(hatPosition);
    }
    // Stopped until the boss's opening motion is over; UpdateSummonTeaCup plays it when the hat
    // starts down.
    if (summonHat) summonHat->Stop();
    summonTeaCupState = SummonTeaCupState::HatMoveBaseUp;
    attackTimer = Framework::Utility::TimeController(summonStTime, false, 0.0f);
    // Here the path is the hat's and not the boss's, which is why ExitAttack doesn't move the boss
    // to endPosition after a summon.
    startPosition = hatPosition;
    endPosition = summonTargetPosition;
    PlayClip("_skill02_st", false);
    PlayOneShotPan(kSeSummonMotion, 1.0f);
}

void Baku::UpdateSummonTeaCup(float rate) {
    if ((summonTeaCupState == SummonTeaCupState::HatMoveCupDown || summonTeaCupState == SummonTeaCupState::HatMoveCupUp) && summonHat) {
        summonHat->SetPosition(Lerp(startPosition, endPosition, rate));
    }
    // A timer with a delay must also report that it has finished; a full rate alone doesn't end
    // the phase.
    if (rate < 1.0f || !attackTimer.IsFinish()) return;
    switch (summonTeaCupState) {
        case SummonTeaCupState::HatMoveBaseUp:
            summonTeaCupState = SummonTeaCupState::HatMoveCupDown;
            PlayClip("_skill02_lp", false);
            attackTimer = Framework::Utility::TimeController(moveEffHatTime, false, moveEffHatDelayTime);
            if (summonHat) summonHat->Play();
            break;
        case SummonTeaCupState::HatMoveCupDown:
            summonTeaCupState = SummonTeaCupState::HatMoveCupUp;
            if (auto* effects = KindAssets::Effects(*this)) {
                summonSmokeEffect = effects->Create(kSmokeEffect, summonTargetPosition, Engine::Vector3(0.0f, 180.0f, 0.0f),
                                                    Engine::Vector3(1.0f, 1.0f, 1.0f), "TransparentFX");
            }
            PlayOneShotPan(kSeSmoke, 1.0f);
            // Each client shows the smoke, but only the one whose turn it is asks for the group to
            // be eliminated. Otherwise the same request would go out once per client.
            if (ChargeBoss::IsMyTurn(*this)) AppNetworkManager::Of(sceneObject()->world()).EliminationEnemyGroup(eliminationParam);
            attackTimer = Framework::Utility::TimeController(moveEffHatTime, false, summonDelayTime);
            // Turns the path round, so the same movement code carries the hat from the cup's spot
            // back up by heightPosition.
            std::swap(startPosition, endPosition);
            break;
        case SummonTeaCupState::HatMoveCupUp:
            summonTeaCupState = SummonTeaCupState::HatMoveDelay;
            // A pause with no movement, between the hat's disappearance and the boss's closing
            // motion.
            attackTimer = Framework::Utility::TimeController(moveEffHatDelayTime, false, 0.0f);
            if (summonHat) summonHat->Stop();
            break;
        case SummonTeaCupState::HatMoveDelay:
            summonTeaCupState = SummonTeaCupState::HatMoveBaseDown;
            PlayClip("_skill02_ed", false);
            attackTimer = Framework::Utility::TimeController(summonEdTime, false, 0.0f);
            break;
        case SummonTeaCupState::HatMoveBaseDown:
            Wait();
            summonTeaCupState = SummonTeaCupState::None;
            break;
        case SummonTeaCupState::None: break;
    }
}

// ----- tea drinking

void Baku::StartDrinkTea() {
    // Saved before the early exit below, because ExitAttack restores it in that case too.
    if (auto* t = transformCache()) backupRotation = t->rotation();
    std::vector<EnemyBakuTeaCupController*> cups;
    if (const EnemyManager* enemies = Enemies()) {
        // The cups are gathered group by group in the order given. The drawn index means the same
        // cup on two clients only if both gather them in the same order.
        for (int32_t group : targetCupGroupIndices) {
            auto alive = enemies->GetAliveEnemies(group);
            if (!alive) continue;
            for (auto* e : *alive) {
                auto* cup = dynamic_cast<EnemyBakuTeaCupController*>(e);
                if (cup && !cup->IsDisAppeared() && cup->IsTargetCup) cups.push_back(cup);
            }
        }
    }
    if (cups.empty() || !sceneObject()) {
        // ExitAttack sets the boss to endPosition, so without this it would jump to the end of an
        // earlier path.
        startPosition = endPosition = position();
        Wait();
        return;
    }
    // Every client draws the same cup from the turn action's seed; the shared sequence is left as it was.
    const int32_t n = static_cast<int32_t>(cups.size());
    const int32_t index = Engine::SeededChoice(sceneObject()->world().Get<Engine::Random>(), randomSeed,
                                               [n](Engine::Random& random) { return random.Range(0, n); });
    // The clamp keeps the index inside the list whatever the draw returns; the list isn't empty at
    // this point.
    EnemyBakuTeaCupController* cup = cups[static_cast<size_t>(std::clamp(index, 0, n - 1))];
    targetTeaCup = cup->guid();
    drinkTeaState = DrinkTeaState::Jump;
    PlayClip("_skill03_st", false);
    attackTimer = Framework::Utility::TimeController(drinkStTime, false, 0.0f);
    Engine::Vector3 self = position(), at = cup->position();
    // Heights are removed so that the distance is measured on the ground. It also makes the goal's
    // height 0, so the boss comes down beside the cup.
    self.y = at.y = 0.0f;
    Engine::Vector3 toBoss = self - at;
    const float len = toBoss.magnitude();
    // A boss standing exactly over the cup has no direction to it; the zero vector then makes the
    // cup's own spot the goal and avoids a division by zero.
    toBoss = len > 0.0f ? toBoss * (1.0f / len) : Engine::Vector3();
    // Stops short of the cup on the boss's side. With the boss at (0, 2, 4), the cup at the origin
    // and a distanceLength of 1.5, the goal is (0, 0, 1.5).
    endPosition = at + toBoss * distanceLength;
    startPosition = position();
    prevRate = 0.0f;
    PlayOneShotPan(kSeDrinkApproach, 1.0f);
}

// Works in two passes: the first applies the rate to the current phase, the second moves on once
// the rate is full. The final pose of a phase is thus set before its successor reads the position.
void Baku::UpdateDrinkTea(float a) {
    Engine::Transform* t = transformCache();
    // The turn and the way back share one height curve, each covering its part of the joint time.
    // With a turn of 1 second and a return of 3, the turn covers 0 to 0.25 of the curve and the
    // return 0.25 to 1.
    const float way = moveToBackTime + turningTime;
    switch (drinkTeaState) {
        case DrinkTeaState::Jump: set_position(Lerp(startPosition, startPosition + Engine::Vector3(0.0f, jumpUpOffsetY, 0.0f), a)); break;
        case DrinkTeaState::LookAtCup:
        case DrinkTeaState::LookAtDefault:
            if (t) t->set_rotation(Engine::Quaternion::Slerp(startRotation, endRotation, a));
            break;
        case DrinkTeaState::MoveToCup: {
            Engine::Vector3 p = Lerp(startPosition, endPosition, a);
            // The ground path is linear, while the height follows the curve, so it replaces the
            // linear height computed above.
            p.y = startPosition.y + CurveY(a) * (endPosition.y - startPosition.y);
            set_position(p);
            break;
        }
        case DrinkTeaState::Drink:
            // The cup's effect shrinks as it is drunk: at a rate of 0.25 its scale is 0.75, at the
            // end 0.
            if (EnemyBakuTeaCupController* cup = TargetTeaCup()) cup->SetEffectScale(1.0f - a);
            break;
        case DrinkTeaState::Turning: {
            // Only the angle gained since the last frame is applied, because the position and
            // rotation are turned in place. With 180 degrees in all, going from rate 0.25 to 0.5
            // adds 45.
            const Engine::Quaternion turn = Engine::Quaternion::AngleAxis((a - prevRate) * aroundAngle, Engine::Vector3::up());
            prevRate = a;
            Engine::Vector3 p = rotateAroundCenter + turn * (position() - rotateAroundCenter);
            // The height is computed afresh from the start, since turning about the up axis leaves
            // it unchanged. A joint time of zero counts as the end of the curve.
            p.y = startPosition.y + changeY * CurveY(way > 0.0f ? a * turningTime / way : 1.0f);
            set_position(p);
            if (t) t->set_rotation(turn * t->rotation());
            break;
        }
        case DrinkTeaState::MoveToBack: {
            Engine::Vector3 p = Lerp(startPosition, endPosition, a);
            p.y = startPosition.y + changeY * CurveY(way > 0.0f ? (a * moveToBackTime + turningTime) / way : 1.0f);
            set_position(p);
            break;
        }
        case DrinkTeaState::Landing: set_position(Lerp(startPosition, endPosition, a)); break;
        case DrinkTeaState::None: break;
    }
    if (a < 1.0f) return;
    switch (drinkTeaState) {
        case DrinkTeaState::Jump:
            PlayClip("_skill03_lp", false);
            drinkTeaState = DrinkTeaState::LookAtCup;
            attackTimer = Framework::Utility::TimeController(lookTeaCupTime, false, 0.0f);
            // The raised height becomes the start of the approach. The same offset is taken off
            // again when the landing is set up.
            startPosition += Engine::Vector3(0.0f, jumpUpOffsetY, 0.0f);
            startRotation = t ? t->rotation() : Engine::Quaternion::identity();
            endRotation = FlatLook(endPosition - startPosition);
            break;
        case DrinkTeaState::LookAtCup:
            drinkTeaState = DrinkTeaState::MoveToCup;
            attackTimer = Framework::Utility::TimeController(moveToCupTime, false, 0.0f);
            break;
        case DrinkTeaState::MoveToCup:
            PlayClip("_skill03_ak", false);
            drinkTeaState = DrinkTeaState::Drink;
            attackTimer = Framework::Utility::TimeController(drinkAkTime, false, 0.0f);
            PlayOneShotPan(kSeDrink, 1.0f);
            break;
        case DrinkTeaState::Drink: {
            PlayClip("_skill03_lp", false);
            drinkTeaState = DrinkTeaState::Turning;
            attackTimer = Framework::Utility::TimeController(turningTime, false, 0.0f);
            // Looked up once more, as the cup may have gone during the drink. Damage equal to its
            // remaining life finishes it, and the life test keeps a dead cup from being killed
            // again.
            if (EnemyBakuTeaCupController* cup = TargetTeaCup(); cup && cup->life > 0) cup->Dead(cup->life, Engine::Vector3());
            // The half circle bends towards x = 0. From x = 2 with a radius of 1 the centre lies
            // at x = 1, the angle is +180, and the boss comes out at x = 0; from zero or a
            // negative x both signs flip.
            const float s = endPosition.x > 0.0f ? -1.0f : 1.0f;
            rotateAroundCenter = endPosition + Engine::Vector3(s * turningRaddius, 0.0f, 0.0f);
            // From here on the start is the spot at the cup and the end is the raised place the
            // boss came from, so changeY is the height to climb back.
            std::swap(startPosition, endPosition);
            changeY = endPosition.y - startPosition.y;
            aroundAngle = s * -180.0f;
            prevRate = 0.0f;
            break;
        }
        case DrinkTeaState::Turning: {
            drinkTeaState = DrinkTeaState::MoveToBack;
            attackTimer = Framework::Utility::TimeController(moveToBackTime, false, 0.0f);
            // Only x and z are taken from the end of the half circle. The height must stay at the
            // cup's level, because the shared curve measures the climb from there.
            startPosition.x = position().x;
            startPosition.z = position().z;
            if (t) t->set_rotation(FlatLook(endPosition - startPosition));
            break;
        }
        case DrinkTeaState::MoveToBack:
            drinkTeaState = DrinkTeaState::LookAtDefault;
            attackTimer = Framework::Utility::TimeController(lookTeaCupTime, false, 0.0f);
            startRotation = t ? t->rotation() : Engine::Quaternion::identity();
            endRotation = backupRotation;
            break;
        case DrinkTeaState::LookAtDefault:
            PlayClip("_skill03_ed", false);
            drinkTeaState = DrinkTeaState::Landing;
            attackTimer = Framework::Utility::TimeController(drinkEdTime, false, 0.0f);
            startPosition = endPosition;
            // Undoes the jump exactly. A boss that stood at 2 and jumped by 1.5 went up to 3.5,
            // down to 0 and back to 3.5, and now lands on 2.
            endPosition = endPosition - Engine::Vector3(0.0f, jumpUpOffsetY, 0.0f);
            break;
        case DrinkTeaState::Landing:
            // Given only when the whole routine has been played, so a drink that is interrupted
            // brings no buff.
            SetBuffAttack(addBuffRate, addBuffEnableTurn);
            Wait();
            break;
        case DrinkTeaState::None: break;
    }
}

// ----- the big attack's charge

void Baku::NotifyGameStateExitPlayerChange() {
    EnemyDarumaHeadBaseController::NotifyGameStateExitPlayerChange();
    // Drops what is left from an earlier big attack, so an old flag can't swallow the motion of
    // the next one.
    beamFired_ = beamBegunByHit_ = false;
    // The charge is reserved only once the stack is empty, and only when the skill's data was
    // found.
    if (!Saucers().empty() || !isUseActiveSkill) return;
    isReservationOneTimeActiveSkill = true;
    ReservationActiveSkill(activeSkillExecutionTime);
    // Each newly reserved charge starts with an empty cancel count.
    activeSkillCancelTakeDamage = 0;
}

void Baku::InitEvent() {
    // Runs at each entry of the state, including the return from a hit, and a charge cancelled
    // meanwhile shows its damage clip here.
    PlayClip(isActiveSkillCancel ? "_damage" : "_active01", false);
    // Everything after this belongs to the start of the charge. Coming back from a hit must not
    // restart the sounds or the effect.
    if (isEnableActiveSkill) return;
    isEnableActiveSkill = true;
    // A hide timer left from the last charge would otherwise stop the new effect in mid-charge.
    activeSkillHideEffectTimer.reset();
    StartChargeLoopSound(kSeChargeLoop);
    PlayOneShotPan(kSeCharge, 1.0f);
    SetEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    if (auto* t = transformCache()) {
        backupRotation = t->rotation();
        t->set_rotation(Engine::Quaternion::Euler(defaultFrontRotation));
    }
    if (!activeSkillMuzzleEffect) {
        if (auto* effects = KindAssets::Effects(*this)) {
            activeSkillMuzzleEffect = effects->CreateWithParent(kWaterChargeEffect, this, LocatorAttack.value_or(Engine::Vector3()),
                                                                Engine::Vector3(), Engine::Vector3(), "TransparentFX");
        }
    } else {
        // The effect is kept from an earlier charge, so it is put back at the attack point before
        // it plays again.
        activeSkillMuzzleEffect->SetPosition(GetLocatorPosition(LocatorType::Attack));
        activeSkillMuzzleEffect->Play();
    }
}

void Baku::UpdateEvent(float deltaTime) {
    const Engine::SimpleAnimator* animator = simpleAnimator();
    if (isActiveSkillCancel) {
        // The cancelled charge lasts as long as its damage clip; without an animator it ends at
        // once.
        if (animator && animator->IsPlaying(0)) return;
        // Must be lowered before Wait, which would otherwise send the boss straight back into this
        // state.
        isEnableActiveSkill = false;
        ClearEnemyFlags(EnemyFlags::RandaNoDamageMotion);
        Wait();
        return;
    }
    // The hash test limits this to the end of the opening clip, so the loop is started once and
    // not restarted each frame.
    if (animator && animator->AnimationNameHash(0) == Anim("_active01") && !animator->IsPlaying(0)) PlayClip("_active02", false);
    // Tested before and after the update, so the big attack is triggered only on the frame in
    // which the countdown runs out.
    if (IsUpdateActiveSkillExecTimer() && !IsCountDouwnTimerFinish()) {
        UpdateCountDownTimer(deltaTime);
        if (IsCountDouwnTimerFinish()) ActuateActiveSkill(kBigAttackSkillId);
    }
}

void Baku::ExitEvent() {
    // Takes back the turn to the front that InitEvent made.
    if (auto* t = transformCache()) t->set_rotation(backupRotation);
}

void Baku::HideActiveSkillAnyEffect() {
    EnemyDarumaHeadBaseController::HideActiveSkillAnyEffect();
    // UpdateObject counts this down and stops the effect, giving it activeSkillEffectHideTime to
    // linger.
    activeSkillHideEffectTimer.emplace(activeSkillEffectHideTime, false, 0.0f);
}

void Baku::ExecActiveSkillResetParam() {
    SetBlinkMaterialColor(1.0f);
    EnemyDarumaHeadBaseController::ExecActiveSkillResetParam();
    // The charge is over once the attack fires, so the next Wait is a plain one.
    isEnableActiveSkill = false;
    // Called as the turn action fires the big attack, on every client.
    beamFired_ = true;
    // No hit has begun this new motion yet, so its request has to be let through.
    beamBegunByHit_ = false;
}

// Empty, so the rate passed in changes nothing for this boss.
void Baku::ResumeChargeEffectScale(float /*rate*/) {}

void Baku::EndActiveSkillMuzzleEffect() {
    if (activeSkillMuzzleEffect) activeSkillMuzzleEffect->Stop();
}

void Baku::UpdateObject(float deltaTime) {
    EnemyDarumaHeadBaseController::UpdateObject(deltaTime);
    // After the base update, so a skill that returned to waiting in this frame is followed by the
    // next one in the same frame.
    UpdateQueuedAttacks();
    if (!activeSkillHideEffectTimer) return;
    activeSkillHideEffectTimer->Update(deltaTime);
    if (activeSkillHideEffectTimer->IsFinish()) {
        // Reset before the effect is stopped, so the stop happens once for each hide.
        activeSkillHideEffectTimer.reset();
        if (activeSkillMuzzleEffect) activeSkillMuzzleEffect->Stop();
    }
}

// ----- restack

void Baku::Reappear() {
    EnemyDarumaHeadBaseController::Reappear();
    LiftBodiesForRestack();
}

void Baku::InitReappear() {
    PlayClip("_skill04", false);
    // Allows one new entry of saucers for this restack.
    entryReappear_ = false;
    // The same 1.5 seconds that BuildBaku gives the "_skill04" clip, so state and motion end
    // together; change both at once.
    reappearTime = 1.5f;
    EnemyDarumaHeadBaseController::InitReappear();
}

void Baku::UpdateReappear(float deltaTime) {
    EnemyDarumaHeadBaseController::UpdateReappear(deltaTime);
    // The state is tested again because the base update may just have ended the restack. The
    // saucers enter a fifth of the way in, once, and only from the client whose turn it is.
    if (entryReappear_ || !IsState(ObjectState::Reappear) || reappearTimer.Progress() < 0.2f || !ChargeBoss::IsMyTurn(*this)) return;
    entryReappear_ = true;
    ObjectManager* registry = objectManager();
    if (!registry) return;
    // Counted once before the loop, so children entered inside it can't shift the indices.
    const size_t present = Saucers().size();
    // Never more saucers than the stack was built with.
    for (int32_t j = 0; j < reappearCount && present + static_cast<size_t>(j) < childParamData.size(); ++j) {
        // Continues where the present stack ends. Built with 5 saucers, with 2 present and 4 asked
        // for, it uses entries 2, 3 and 4 and then stops.
        const DarumaBodyCreateParam& entry = childParamData[present + static_cast<size_t>(j)];
        // The first one entered gets the highest place: with a count of 3 they sit 2, 1 and 0
        // steps up. The last child is thus the lowest, as StartSaucerShot expects.
        const Engine::Vector3 at = entryChildNextPosition + childOffsetPosition * static_cast<float>(reappearCount - 1 - j);
        registry->EntryChild(this, static_cast<ObjectID>(CreateChildObjectID()), ObjectTypeID::Enemy, at, Engine::Vector3(), 0,
                             Engine::JsonUtility::ToJson(entry.childParameter));
    }
}

void Baku::ExitReappear() {
    EnemyDarumaHeadBaseController::ExitReappear();
    isHit = true;
    SortBodies();
}

void Baku::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyDarumaHeadBaseController::NotifyFinishedEnemyPositionManagerAdd();
    // Read before the resume, which needs the execution time just loaded.
    SetSkillInfoParameter();
    ResumeActiveSkillState(activeSkillExecutionTime);
}

void Baku::Release() {
    // Releases the marks of skills that will not run any more; simply emptying the list would
    // leave them set.
    DropQueuedAttacks();
    KillEffect(summonHat);
    KillEffect(summonSmokeEffect);
    KillEffect(activeSkillMuzzleEffect);
    EnemyDarumaHeadBaseController::Release();
}

void Baku::Initialize() {
    EnemyDarumaHeadBaseController::Initialize();
    // Only empties the list and leaves the marks alone, unlike DropQueuedAttacks.
    queuedAttacks_.clear();
    // The pointers are just forgotten here; destroying the effects is done by KillEffect in
    // Release and OnDestroy.
    summonHat = summonSmokeEffect = activeSkillMuzzleEffect = nullptr;
    backupRotation = Engine::Quaternion();
    isUseActiveSkill = false;
    activeSkillCancelTakeDamage = activeSkillCancelDamageLimit = 0;
    activeSkillExecutionTime = 0.0f;
    activeSkillHideEffectTimer.reset();
    attackType = AttackType::None;
    attackTimer = Framework::Utility::TimeController();
    startPosition = endPosition = summonTargetPosition = rotateAroundCenter = Engine::Vector3();
    summonTeaCupState = SummonTeaCupState::None;
    eliminationParam = EnemyEliminationParam();
    drinkTeaState = DrinkTeaState::None;
    targetCupGroupIndices.clear();
    randomSeed = addBuffRate = addBuffEnableTurn = 0;
    targetTeaCup = Engine::Guid();
    startRotation = endRotation = Engine::Quaternion();
    aroundAngle = changeY = prevRate = 0.0f;
    saucerShotState = SaucerShotState::None;
    shotList.clear();
    shotCount = attackRateParam = 0;
    beamFired_ = beamBegunByHit_ = entryReappear_ = isSetUp_ = false;
    enteringAttackType_ = AttackType::None;
}

// Takes the pointer by reference and nulls it, so Release followed by OnDestroy destroys an effect
// once. The pointer is dropped even when no effect service is found.
void Baku::KillEffect(Network::Ports::IEffectItem*& item) {
    if (item) {
        if (auto* effects = KindAssets::Effects(*this)) effects->Destroy(item, true, false);
    }
    item = nullptr;
}

void Baku::OnDestroy() {
    DropQueuedAttacks();
    EnemyDarumaHeadBaseController::OnDestroy();
    KillEffect(summonHat);
    KillEffect(summonSmokeEffect);
    KillEffect(activeSkillMuzzleEffect);
}

// The attack type and phases go in as plain numbers, so reordering an enum or these fields changes
// the text for the same state. The queue adds only its length, not its contents.
std::string Baku::DigestState() const {
    return EnemyDarumaHeadBaseController::DigestState() +
           fmt::format("|baku!{},{},{},{},{},{},{},{}", static_cast<int32_t>(attackType), static_cast<int32_t>(saucerShotState),
                       static_cast<int32_t>(summonTeaCupState), static_cast<int32_t>(drinkTeaState), shotCount,
                       activeSkillCancelTakeDamage, isUseActiveSkill ? 1 : 0, queuedAttacks_.size());
}

}  // namespace Ovani::Battle
