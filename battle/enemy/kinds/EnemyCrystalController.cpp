/*
 * Runs a boss made up of its own body and four child objects: a weak point and three armour
 * pieces. Once the children exist it sorts them into their roles and links them to its armour
 * meshes, and from then on it moves them along with itself each frame. ProtectDamage and
 * ProtectRandaDamage pass armour hits to the enemy base as the boss's own damage. The Event state
 * charges the big attack and breaks the tail armour, while a turn skill can grow armour back.
 */
#include "battle/enemy/kinds/EnemyCrystalController.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/enemy/EnemyBaseBody.h"
#include "battle/enemy/EnemyFlags.h"
#include "battle/enemy/kinds/EnemyCrystalParts.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;
using Crystal = EnemyCrystalController;
using Protecter = EnemyCrystalProtecterController;

namespace {
constexpr SoundID kArmourEquip = static_cast<SoundID>(50090);
constexpr SoundID kChargeLoop = static_cast<SoundID>(50080);
constexpr SoundID kWeakPointExpand = static_cast<SoundID>(50076);
}  // namespace

// The hashes come from the same motion names that BuildTemplate gives the clips, so a renamed
// motion has to change in both places or it will not be found.
Crystal::Clips::Clips()
    : appear(Body::MotionHash(kModel, "appear")),
      damage(Body::MotionHash(kModel, "damage")),
      dead(Body::MotionHash(kModel, "dead")),
      deadFinish(Body::MotionHash(kModel, "dead_finish")),
      move(Body::MotionHash(kModel, "move")),
      wait(Body::MotionHash(kModel, "wait")),
      hpAttack(Body::MotionHash(kModel, "attack")),
      hpAttack2(Body::MotionHash(kModel, "attack_02")),
      turning(Body::MotionHash(kModel, "turning")),
      weaknessDamage(Body::MotionHash(kModel, "bigdamage")),
      protectBreakDamage(Body::MotionHash(kModel, "back_bigdamage")),
      activeStart(Body::MotionHash(kModel, "active01")),
      activeWait(Body::MotionHash(kModel, "active02")),
      active(Body::MotionHash(kModel, "active03")),
      activeCancel(Body::MotionHash(kModel, "active04")),
      skill(Body::MotionHash(kModel, "skill")) {}

const Crystal::Clips& Crystal::clips() {
    static const Clips kClips;
    return kClips;
}

Engine::SceneObject* Crystal::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemyCrystalBoss", kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait, Body::kAttack, Body::kSkill,
                                          {"dead_finish", 0.5f, false}, {"attack_02", 1.2f, false}, {"turning", 1.0f, true},
                                          {"bigdamage", 0.8f, false}, {"back_bigdamage", 0.8f, false}, {"active01", 0.6f, false},
                                          {"active02", 1.0f, true}, {"active03", 1.0f, false}, {"active04", 0.8f, false}});
    Crystal* kind = Body::AddKind<Crystal>(o);
    // The three armour meshes are part of the boss's own model.
    Engine::Renderer** meshes[] = {&kind->leftProtectRenderer, &kind->rightProtectRenderer, &kind->tailProtectRenderer};
    // The names stand in the same order as the meshes above, as the loop pairs them by index.
    const char* names[] = {"LeftArmour", "RightArmour", "TailArmour"};
    for (int i = 0; i < 3; ++i) *meshes[i] = EnemyBaseBody::AddPart(scene, o, names[i]);
    kind->protectMaterials = AttributeMaterials::Named("EnemyCrystalProtect");
    return o;
}

void Crystal::InitAttributeMaterial() {
    EnemyWeaknessBaseController::InitAttributeMaterial();
    const auto armour = protectMaterials.Of(attributeID);
    if (!armour) return;
    for (Engine::Renderer* mesh : {leftProtectRenderer, tailProtectRenderer, rightProtectRenderer}) GiveMaterialCopy(mesh, armour);
}

// ----- set-up

void Crystal::SetParameter() {
    EnemyWeaknessBaseController::SetParameter();
    reviveProtectTurnCount = 0;
    const int32_t attribute = static_cast<int32_t>(attributeID);
    // Attributes 2 to 6 are kept and others fall back to 0: 6 stays 6, 7 becomes 0.
    armourAttribute = attribute >= 2 && attribute <= 6 ? attribute : 0;
    const auto* master = Master::MasterDataManager::Instance();
    if (!master) return;
    for (const Table::EnemyTurnAttackInfo& info : turnAttack.TurnAttackInfos) {
        if (!info.Param) continue;
        const auto row = master->GetEnemyTurnSkill(info.Param->EnemyTurnSkillTableID);
        // The first turn skill with the revival id decides the count; if none has it, the 0 set
        // above stays.
        if (!row || row->EnemySkillId != static_cast<uint32_t>(kProtectRevivalSkillId)) continue;
        // The integer division drops the rest: 3000 gives 3 turns, and so does 3500.
        reviveProtectTurnCount = row->Param1 / 1000;
        return;
    }
}

int32_t Crystal::GetProtecterAttributeMaterial() const { return armourAttribute; }

// May run many times: NotifyFinishedCreateObject calls it first, then UpdateObject while a part is
// missing and the boss is not down. Roles are filled as the children are found, but nothing is
// linked until all four are there.
void Crystal::InitializeChildObjects() {
    const ChildArray children = ChildObjectArray();
    if (children.empty()) return;
    for (ObjectBaseController* child : children) {
        if (auto* weak = dynamic_cast<EnemyCrystalWeakController*>(child)) {
            weakController = weak;
            continue;
        }
        auto* protecter = dynamic_cast<Protecter*>(child);
        if (!protecter) continue;
        // ProtectType::Weak is the tail's armour, not the weak point, which has a controller class
        // of its own.
        switch (protecter->protectType) {
            case Protecter::ProtectType::Weak: tailProtecterController = protecter; break;
            case Protecter::ProtectType::Right: rightProtecterController = protecter; break;
            case Protecter::ProtectType::Left: leftProtecterController = protecter; break;
            case Protecter::ProtectType::None: break;
        }
    }
    if (!HasAllParts()) return;
    weakController->SetTailMeshRenderer(tailProtectRenderer);
    weakController->parent = this;
    weakEnemyObject = weakController;
    tailProtecterController->SetParentProtectRenderer(tailProtectRenderer);
    leftProtecterController->SetParentProtectRenderer(leftProtectRenderer);
    rightProtecterController->SetParentProtectRenderer(rightProtectRenderer);
}

void Crystal::NotifyFinishedCreateObject() {
    InitializeChildObjects();
    if (!HasAllParts()) {
        PartMissing("the armour's set-up");
        return;
    }
    for (Protecter* p : {tailProtecterController, leftProtecterController, rightProtecterController}) p->SetProtectRenderer();
}

void Crystal::PartMissing(const char* step) {
    ++skippedSteps;
    Engine::Debug::LogError(fmt::format("Crystal boss {}: one of its four parts is missing; {} is skipped", guid().ToString(), step));
}

// ----- each frame: the parts follow the boss

void Crystal::UpdateObject(float deltaTime) {
    EnemyWeaknessBaseController::UpdateObject(deltaTime);
    if (!HasAllParts() && !IsDown()) InitializeChildObjects();
    Engine::Transform* own = transformCache();
    if (!own) return;
    const Engine::Quaternion rotation = own->rotation();
    if (weakController) {
        if (Engine::Transform* t = weakController->transformCache()) {
            // The offset turns with the boss: with an offset of (0, 0, -2) and a half turn about
            // y, the weak point stands at +2 on z from the boss. The armour pieces below take the
            // boss's position without an offset.
            t->set_position(own->position() + rotation * tailBoneOffset);
            t->set_rotation(rotation);
        }
    }
    for (Protecter* p : {leftProtecterController, rightProtecterController, tailProtecterController}) {
        if (!p) continue;
        if (Engine::Transform* t = p->transformCache()) {
            t->set_position(own->position());
            t->set_rotation(rotation);
        }
    }
}

// ----- the armour

void Crystal::SwitchTailHitFlg(bool hit) {
    if (weakController) weakController->isHit = hit;
}

// Lets the armour pieces try to grow back. If one does, the skill motion plays and the mark stays
// set until ExitTurnAttack; otherwise the mark is cleared here.
void Crystal::UpdateReviveProtectSkill() {
    if (!HasAllParts()) {
        PartMissing("the revival");
        turnSkillMarks.Clear(TurnSkillMark::CrystalProtectRevival);
        return;
    }
    bool revived = false;
    // The call stands left of the ||, so it is made for all three pieces; the other way round, the
    // first revival would keep the rest from being asked.
    for (Protecter* p : {leftProtecterController, rightProtecterController, tailProtecterController}) revived = p->UpdateReviveSkill() || revived;
    if (!revived) {
        // Nothing grew back: the turn skill ends at once.
        turnSkillMarks.Clear(TurnSkillMark::CrystalProtectRevival);
        return;
    }
    Body::Play(*this, clips().skill);
    PlayOneShotPan(kArmourEquip, 1.0f);
}

void Crystal::ProtectDamage(int32_t damage, const Engine::Vector3& force, bool isBrokenProtect, bool /*isChangeDamage*/, bool isChangeDead) {
    // Set before the base's Damage, so that a damage motion chosen during that call can be the
    // armour-break one. The caller's isChangeDamage is not used: the base gets false during Event
    // and true in other states.
    isProtectDeadDamage = isBrokenProtect;
    damageFlashTimerReset = true;
    EnemyBaseController::Damage(damage, force, !IsState(ObjectState::Event), isChangeDead);
}

void Crystal::ProtectRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) {
    // Worked out in double and clamped before the cast, since casting a double beyond the int32_t
    // range is undefined. A rate of 1.5 makes 100 into 150, and a negative product becomes 0.
    const int32_t d = static_cast<int32_t>(std::clamp(static_cast<double>(weakDamageRate) * damage, 0.0, static_cast<double>(INT32_MAX)));
    EnemyBaseController::DeckRandaDamage(d, condition, isKill);
}

void Crystal::PlayProtectDamageAnimation() {
    if (!IsEnemyFlags(EnemyFlags::RandaNoDamageMotion)) Body::Play(*this, clips().damage, blendTime);
}

// ----- the charge and the big attack

void Crystal::InitEvent() {
    Body::Play(*this, isActiveSkillCancel ? clips().activeCancel : clips().activeStart);
    // The tail armour breaks as the charge starts, so that the tail may cancel it.
    if (tailProtecterController) {
        tailProtecterController->Broken();
    } else {
        PartMissing("the charge's tail break");
    }
    EnemyWeaknessBaseController::InitEvent();
}

void Crystal::StartActiveSkillWaitSound() {
    StartChargeLoopSound(kChargeLoop);
    PlayOneShotPan(kWeakPointExpand, 1.0f);
}

void Crystal::UpdateEvent(float deltaTime) {
    // Once the start motion has ended, the looping wait motion takes over. After that the hash no
    // longer matches, so the wait is not restarted each frame; a cancel motion does not match
    // either and is left alone.
    if (Body::CurrentHash(*this) == clips().activeStart && !Body::IsPlaying(*this)) Body::Play(*this, clips().activeWait);
    EnemyWeaknessBaseController::UpdateEvent(deltaTime);
}

void Crystal::ExecActiveSkill() {
    const Table::EnemyActiveAttackInfo* info = nullptr;
    if (activeAttackInfos && useActiveSkillInfoIndex >= 0 && useActiveSkillInfoIndex < static_cast<int32_t>(activeAttackInfos->size())) {
        info = &(*activeAttackInfos)[useActiveSkillInfoIndex];
    }
    // With no list, or an index outside it, info is null and the skill is actuated all the same.
    ActuateActiveSkill(kBigAttackSkillId, info);
}

void Crystal::MoveActiveSkillBulletEffect(float moveRate) {
    const float t = std::clamp(moveRate, 0.0f, 1.0f);
    const Engine::Vector3 from = GetActiveSkillMuzzlePosition();
    // The path ends 7 above the landing point. From a muzzle at height 3 to a landing point at
    // height 0, a rate of 0.5 puts the bullet at height 5.
    const Engine::Vector3 to = activeSkillRandingPosition + Engine::Vector3(0.0f, 7.0f, 0.0f);
    activeSkillBulletPosition = from + (to - from) * t;
}

void Crystal::InitAttack() {
    EnemyBaseController::InitAttack();
    Body::Play(*this, clips().active);
}

// ----- damage motions and turns

void Crystal::PlayDamageAnimation(bool isWeakDamage) {
    if (isProtectDeadDamage) {
        Body::Play(*this, clips().protectBreakDamage);
    } else {
        Body::Play(*this, isWeakDamage ? clips().weaknessDamage : clips().damage);
    }
}

void Crystal::InitDamage() {
    EnemyWeaknessBaseController::InitDamage();
    // Cleared after the base step, so PlayDamageAnimation can still read it during that step. Left
    // set, it would give the next plain hit the armour-break motion.
    isProtectDeadDamage = false;
}

void Crystal::StartDamageAnime(int32_t /*variation*/) { Body::Play(*this, clips().damage, blendTime); }

void Crystal::InitTurnAttack() {
    if (!IsDeckHPAttack()) {
        // A turn that is no deck-HP attack gets its length before the base step and starts no
        // motion here; for the revival, UpdateReviveProtectSkill plays it.
        turnAttackTime = 2.167f;
        EnemyWeaknessBaseController::InitTurnAttack();
        return;
    }
    EnemyWeaknessBaseController::InitTurnAttack();
    Body::Play(*this, IsStrongAttack() ? clips().hpAttack2 : clips().hpAttack);
}

void Crystal::ExitTurnAttack() {
    // Asked before the base step, so the answer does not depend on what leaving the turn resets.
    const bool wasSkill = !IsDeckHPAttack();
    EnemyWeaknessBaseController::ExitTurnAttack();
    if (wasSkill) turnSkillMarks.Clear(TurnSkillMark::CrystalProtectRevival);
}

void Crystal::InitAppear() {
    EnemyWeaknessBaseController::InitAppear();
    Body::Play(*this, clips().appear);
}

void Crystal::InitWait() {
    EnemyWeaknessBaseController::InitWait();
    Body::Play(*this, clips().wait, blendTime);
}

void Crystal::Dead(int32_t damage, const Engine::Vector3& force) {
    EnemyWeaknessBaseController::Dead(damage, force);
    // The parts are objects of their own, so they have to be sent away with the boss. Each is
    // tested for null, since the boss may die before all were found.
    if (weakController) weakController->Disappear(true);
    for (Protecter* p : {leftProtecterController, rightProtecterController, tailProtecterController}) {
        if (p) p->Disappear(true);
    }
}

std::string Crystal::DigestState() const {
    // -1 marks a piece that was not found, as distinct from 0 HP. Left 10, right 0, no tail, 3
    // turns and no tail hit give |crystal!10,0,-1,3t.
    auto hp = [](const Protecter* p) { return p ? p->protectHP : -1; };
    return EnemyWeaknessBaseController::DigestState() +
           fmt::format("|crystal!{},{},{},{}{}", hp(leftProtecterController), hp(rightProtecterController), hp(tailProtecterController),
                       reviveProtectTurnCount, weakController && weakController->isHit ? 'T' : 't');
}

}  // namespace Ovani::Battle
