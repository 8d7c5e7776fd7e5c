/*
 * Builds both twins from one class and runs what follows when one of them is killed. The
 * SkillAfterDamage flag, raised at start and on appearing, turns a killing blow into the act after
 * death. InitSkillAfterDead asks CheckTargetDead which way to go, and UpdateSkillAfterDead asks
 * again in each update of the wait, since the partner may fall meanwhile. isUseSkillAfterDead and
 * skillAfterDeadTimer carry the wait between the two and are cleared together when it ends.
 */
#include "battle/enemy/kinds/EnemyTwinsBossController.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/anim/SimpleAnimator.h"

namespace Ovani::Battle {

namespace {

using Self = EnemyTwinsBossController;
namespace Body = SimpleKindBody;

constexpr const char* kLeftModel = "enm001003001";
constexpr const char* kRightModel = "enm001003002";

Engine::SceneObject* BuildOf(Engine::Scene& scene, const char* name, const char* model, bool right) {
    Engine::SceneObject* o = Body::Build(scene, name, model,
                                         {Body::kAppear, Body::kDamage, Body::kDead, {"dead_finish", 0.5f, false}, Body::kMove,
                                          Body::kWait, Body::kAttack, {"attack_02", 1.5f, false}, {"skill", 1.5f, false}});
    // The side must match the model passed to the build, because ClipModel later picks the model
    // id from this flag alone.
    Body::AddKind<Self>(o)->isRightTwins = right;
    return o;
}

// EnemySkillTableID only finds the master row; the row's EnemySkillId is what must equal
// kBuffAttack. Missing master data or an empty group list gives false, so CheckTargetDead can
// dereference TargetGroupIndices once this has passed.
bool IsAfterDeadBuff(const Table::EnemyActiveAttackInfo& info) {
    if (!info.IsAfterDeadActive || !info.TargetGroupIndices || info.TargetGroupIndices->empty()) return false;
    const auto* master = Master::MasterDataManager::Instance();
    const auto skill = master ? master->GetEnemyTurnSkill(info.EnemySkillTableID) : nullptr;
    return skill && skill->EnemySkillId == static_cast<uint32_t>(Self::kBuffAttack);
}

}  // namespace

Engine::SceneObject* Self::BuildTemplate(Engine::Scene& scene) { return BuildOf(scene, "EnemyTwinsBossLeft", kLeftModel, false); }
Engine::SceneObject* Self::BuildRightTemplate(Engine::Scene& scene) {
    return BuildOf(scene, "EnemyTwinsBossRight", kRightModel, true);
}

std::string Self::ClipModel() const { return isRightTwins ? kRightModel : kLeftModel; }

void Self::Start() {
    KindClips::Start();
    // A killing blow now leads into the act after death, the blow kept.
    SetEnemyFlags(EnemyFlags::SkillAfterDamage);
}

void Self::InitAppear() {
    KindClips::InitAppear();
    SetEnemyFlags(EnemyFlags::SkillAfterDamage);
}

void Self::InitTurnAttack() {
    turnAttackTime = kSkillDeathTime;
    KindClips::InitTurnAttack();
    PlayClip(!IsDeckHPAttack() ? "skill" : IsStrongAttack() ? "attack_02" : "attack");
}

bool Self::CheckTargetDead() const {
    bool standing = false;
    const EnemyManager* enemies = Enemies();
    if (!enemies || !activeAttackInfos) return false;
    for (const Table::EnemyActiveAttackInfo& info : *activeAttackInfos) {
        if (!IsAfterDeadBuff(info)) continue;
        for (const int32_t group : *info.TargetGroupIndices) {
            // A group with an enemy already off the field is not looked at.
            if (!enemies->GetDeadEnemies(group).empty()) continue;
            const auto alive = enemies->GetAliveEnemies(group);
            if (!alive) {
                standing = true;
                continue;
            }
            // Assigned, not combined with the earlier groups: if group 1 stands and group 2 has an
            // enemy at life 0, the result is false. An empty list counts as standing, since all_of
            // is true for no elements.
            standing = std::all_of(alive->begin(), alive->end(), [](BattlePorts::ITurnAttackEnemy* e) {
                const auto* enemy = dynamic_cast<const EnemyBaseController*>(e);
                return enemy && enemy->life != 0;
            });
        }
    }
    return standing;
}

void Self::InitSkillAfterDead() {
    isUseSkillAfterDead = CheckTargetDead();
    if (isUseSkillAfterDead) {
        // Stays up for the whole wait; both ways out of it in UpdateSkillAfterDead lower it again.
        SetEnemyFlags(EnemyFlags::ProcessingActiveSkill);
        turnAttackTime = kSkillDeathTime;
        skillAfterDeadTimer = Framework::Utility::TimeController(kSkillWaitTime, false, 0.0f);
        KindClips::InitSkillAfterDead();
        PlayClip("skill");
        PlayOneShotPan(kSkillSound, 1.0f);
        return;
    }
    turnAttackTime = kAloneDeathTime;
    KindClips::InitSkillAfterDead();
}

void Self::UpdateSkillAfterDead(float deltaTime) {
    KindClips::UpdateSkillAfterDead(deltaTime);
    // The state is tested after the base step, which may itself have ended the act after death.
    if (!isUseSkillAfterDead || !skillAfterDeadTimer || !IsState(ObjectState::SkillAfterDead)) return;
    // Checked before the timer advances, so a partner that falls in the very update the timer
    // would end still cancels the buff.
    if (!CheckTargetDead()) {
        // The partner fell while this one waited: no buff, and it dies now.
        skillAfterDeadTimer.reset();
        isUseSkillAfterDead = false;
        // Lowered before Dead is called, as with the flag still up the kept blow would lead into
        // the act after death once more.
        ClearEnemyFlags(EnemyFlags::SkillAfterDamage);
        ClearEnemyFlags(EnemyFlags::ProcessingActiveSkill);
        Dead(skillAfterDamage, skillAfterAdForce);
        return;
    }
    skillAfterDeadTimer->Update(deltaTime);
    if (!skillAfterDeadTimer->IsFinish()) return;
    // Clearing the timer and the flag makes the guard above return from now on, so the buff is
    // requested once per death.
    skillAfterDeadTimer.reset();
    isUseSkillAfterDead = false;
    ++buffRequests;
    ActuateActiveSkill(kBuffAttack);
    ClearEnemyFlags(EnemyFlags::ProcessingActiveSkill);
}

std::string Self::DigestState() const {
    return EnemyExecActiveSkillBaseController::DigestState() + fmt::format("|twins!{}{}", isRightTwins ? 'R' : 'L',
                                                                            isUseSkillAfterDead ? 'U' : 'u');
}

}  // namespace Ovani::Battle
