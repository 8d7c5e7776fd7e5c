/*
 * Runs the boss's breakable armour and its weak tail. SetParameter sizes a protector from the
 * boss's life; a hit is then scaled by Share, taken off protectHP and handed on to the boss. At 0,
 * Broken swaps the boss's armour mesh for the shattering one, and UpdateReviveSkill later counts
 * down and restores it. Breaking and reviving change protectHP and isHit together, and for the
 * weak protector they also switch the tail's hit flag through the boss.
 */
#include "battle/enemy/kinds/EnemyCrystalParts.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/enemy/kinds/EnemyClipTemplate.h"
#include "battle/enemy/kinds/EnemyCrystalController.h"
#include "data/master/EnemyRecords.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

using Protecter = EnemyCrystalProtecterController;
using Weak = EnemyCrystalWeakController;

namespace {
constexpr SoundID kArmourBreak = static_cast<SoundID>(50091);
// Its own shattering mesh shows this long as it breaks.
constexpr float kShatterTime = 0.4f;
int32_t Hash(const char* name) { return Engine::SimpleAnimator::StringToHash(name); }
}  // namespace

const int32_t Protecter::Anim_break_left = Hash("anm_enm001003701_destroyparts_01");
const int32_t Protecter::Anim_break_right = Hash("anm_enm001003701_destroyparts_02");
const int32_t Protecter::Anim_break_weak = Hash("anm_enm001003701_destroyparts_03");

// ----- the protectors

Engine::SceneObject* Protecter::BuildTemplate(Engine::Scene& scene, ProtectType type) {
    const std::string m = "anm_enm001003701_";
    Engine::SceneObject* o = EnemyKindTemplates::Build<Protecter>(
        scene, "EnemyCrystalProtecter", {{m + "destroyparts_01", 0.4f}, {m + "destroyparts_02", 0.4f}, {m + "destroyparts_03", 0.4f}},
        Engine::Vector3(1.5f, 1.5f, 1.5f));
    o->GetComponent<Protecter>()->protectType = type;
    return o;
}

Engine::SceneObject* Protecter::BuildLeftTemplate(Engine::Scene& scene) { return BuildTemplate(scene, ProtectType::Left); }
Engine::SceneObject* Protecter::BuildRightTemplate(Engine::Scene& scene) { return BuildTemplate(scene, ProtectType::Right); }
Engine::SceneObject* Protecter::BuildWeakTemplate(Engine::Scene& scene) { return BuildTemplate(scene, ProtectType::Weak); }

// Looks the boss up only while the pointer is still null, so it can be called on every hit and
// update.
void Protecter::FindParent() {
    if (!parent) parent = dynamic_cast<EnemyCrystalController*>(parentObject.get());
}

void Protecter::SetParameter() {
    parent = dynamic_cast<EnemyCrystalController*>(parentObject.get());
    const int64_t bossLife = parent ? parent->maxlife : 0;
    // Thousandths of a percent of the boss's life, truncated; in 64 bits and held to an int.
    const int64_t hp = Parameter ? static_cast<int64_t>(Parameter->Param1) * bossLife / 1000 / 100 : 0;
    // With Param1 at 30000 and a boss life of 2000 this gives 30000 * 2000 / 1000 / 100 = 600.
    // Without a boss or a parameter it is 0.
    maxProtectHP = protectHP = static_cast<int32_t>(std::clamp<int64_t>(hp, 0, INT32_MAX));
    // Param2 is the part held back: 30000 leaves a rate of 0.7.
    damageRate = Parameter ? 1.0f - static_cast<float>(Parameter->Param2) / 1000.0f / 100.0f : 1.0f;
    // It never counts as a living enemy of its own.
    SetObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
    isHit = true;
    if (meshRenderer) meshRenderer->set_enabled(false);
}

void Protecter::InitAppear() {
    EnemyBaseController::InitAppear();
    SetParameter();
}

// Drops the fraction, so 55 damage at a rate of 0.5 gives 27. Negative results become 0, so a hit
// cannot heal the protector.
int32_t Protecter::Share(int32_t damage) const {
    return static_cast<int32_t>(std::clamp(static_cast<double>(damage) * damageRate, 0.0, static_cast<double>(INT32_MAX)));
}

void Protecter::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    FindParent();
    const int32_t d = Share(damage);
    protectHP = std::max(protectHP - d, 0);
    // Must be read before Broken, which clears isHit. It is true only for the hit that breaks the
    // armour; a later hit on the broken protector still passes its share on, with false.
    const bool broken = protectHP < 1 && isHit;
    if (protectHP < 1) Broken();
    InitDamageColor(0.0f);
    if (parent) parent->ProtectDamage(d, force, broken, isChangeDamage, isChangeDead);
}

// Shows no colour or animation itself; RandaDamageReaction does that separately.
void Protecter::DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) {
    FindParent();
    const int32_t d = Share(damage);
    protectHP = std::max(protectHP - d, 0);
    if (protectHP < 1) Broken();
    if (parent) parent->ProtectRandaDamage(d, condition, isKill);
}

void Protecter::RandaDamageReaction() {
    if (!parent || parent->life == 0) return;
    InitDamageColor(0.0f);
    StartDamageAnime(0);
}

void Protecter::StartDamageAnime(int32_t /*variation*/) {
    if (parent) parent->PlayProtectDamageAnimation();
}

void Protecter::Broken() {
    // Already broken (the tail at a charge's start, say): nothing.
    if (!isHit) return;
    // A call from outside Damage can arrive with points left, and UpdateReviveSkill only counts
    // for a protector at exactly 0.
    protectHP = 0;
    if (protectType == ProtectType::Weak && parent) parent->SwitchTailHitFlg(true);
    InitDamageColor(0.0f);
    if (parentProtectRenderer) parentProtectRenderer->set_enabled(false);
    if (meshRenderer) meshRenderer->set_enabled(true);
    isHit = false;
    // The count is copied at the moment of breaking, so each protector runs its own countdown.
    reviveProtectTurn = parent ? parent->ReviveProtectTurnCount() : 0;
    PlayAnimation(protectType == ProtectType::Weak ? Anim_break_weak : protectType == ProtectType::Right ? Anim_break_right : Anim_break_left);
    PlayOneShotPan(kArmourBreak, 1.0f);
    hideOwnMeshTimer = Framework::Utility::TimeController(kShatterTime, false, 0.0f);
}

// Returns true only on the call that restores the armour. From a count of 3, two calls return
// false and the third revives; a count of 0 revives on the first. An intact protector leaves its
// count alone.
bool Protecter::UpdateReviveSkill() {
    if (protectHP != 0) return false;
    --reviveProtectTurn;
    if (reviveProtectTurn > 0) return false;
    isHit = true;
    protectHP = maxProtectHP;
    if (parentProtectRenderer) parentProtectRenderer->set_enabled(true);
    if (protectType == ProtectType::Weak && parent) parent->SwitchTailHitFlg(false);
    return true;
}

// Brings the boss's armour mesh and tail into line with protectHP without replaying the break.
void Protecter::SetProtectRenderer() {
    if (parentProtectRenderer) parentProtectRenderer->set_enabled(protectHP != 0);
    if (protectType == ProtectType::Weak && protectHP == 0 && parent) parent->SwitchTailHitFlg(true);
}

void Protecter::UpdateObject(float deltaTime) {
    EnemyBaseController::UpdateObject(deltaTime);
    FindParent();
    if (!hideOwnMeshTimer) return;
    hideOwnMeshTimer->Update(deltaTime);
    if (!hideOwnMeshTimer->IsFinish()) return;
    hideOwnMeshTimer.reset();
    if (meshRenderer) meshRenderer->set_enabled(false);
}

// The base's Wait may not decide whether a protector can be hit: the flag is put back so that
// broken armour stays broken.
void Protecter::Wait() {
    const bool hittable = isHit;
    EnemyBaseController::Wait();
    isHit = hittable;
}

std::string Protecter::DigestState() const {
    return EnemyBaseController::DigestState() + fmt::format("|protect!{},{},{}", protectHP, reviveProtectTurn, isHit ? 'H' : 'h');
}

void Protecter::FillKindRecord(CrystalProtecterInterruptedData& record) {
    record.protectHP = protectHP;
    record.reviveProtectTurn = reviveProtectTurn;
}

void Protecter::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    // Comes before the record is read: it refills protectHP and sets isHit, and gives the maximum
    // that the saved points are held to. With no record the protector stays at full points.
    SetParameter();
    if (!kindRecord) return;
    protectHP = std::clamp(kindRecord->protectHP, 0, maxProtectHP);
    reviveProtectTurn = kindRecord->reviveProtectTurn;
    isHit = protectHP >= 1;
}

// ----- the weak tail

Engine::SceneObject* Weak::BuildTemplate(Engine::Scene& scene) {
    return EnemyKindTemplates::Build<Weak>(scene, "EnemyCrystalWeakness", {}, Engine::Vector3(1.0f, 1.0f, 1.5f));
}

void Weak::SetUpPart() {
    WeakPointPartOf::SetUpPart();
    // The tail starts covered.
    isHit = false;
}

void Weak::Wait() {
    const bool hittable = isHit;
    EnemyBaseController::Wait();
    isHit = hittable;
}

}  // namespace Ovani::Battle
