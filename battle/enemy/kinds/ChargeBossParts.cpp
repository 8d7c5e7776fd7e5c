/*
 * Supplies the pieces that charging bosses and their followers build their skills from: a lock
 * with tokens, follower groups, countdowns, gauge auras, manager hooks and a controller base that
 * plays the kind's own clips. Groups remember followers by guid and look them up at each read, so
 * a member may leave without a regroup. Routines are sent through the network manager as a string
 * that names the routine and the boss. The controller base sets itself up from its rows at its
 * appearance, or in Start when no appearance came first.
 */
#include "battle/enemy/kinds/ChargeBossParts.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "battle/enemy/EnemyBaseBody.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/ObjectManager.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle::ChargeBoss {

namespace {
constexpr EffectID kBossAuraEffect = static_cast<EffectID>(85);
}

Engine::SceneObject* BuildBody(Engine::Scene& scene, const char* name, const std::string& prefix, std::initializer_list<ClipSpec> extra) {
    // The base's clips as well: the enemy base's own steps play and time them.
    Engine::SceneObject* o = EnemyBaseBody::Build(scene, name);
    auto* animator = o->GetComponent<Engine::SimpleAnimator>();
    for (const ClipSpec& clip : {ClipSpec{"appear", 1.0f, false}, ClipSpec{"damage", 0.5f, false}, ClipSpec{"dead", 0.3f, false},
                                 ClipSpec{"move", 1.0f, true}, ClipSpec{"wait", 1.0f, true}}) {
        // MotionsOf hashes the same prefix and short name joined, so body and controller need the
        // same prefix for PlayFromStart to find these clips.
        animator->clipList.push_back(EnemyBaseBody::NewClip({prefix, clip.name}, clip.length, clip.loop));
    }
    for (const ClipSpec& clip : extra) animator->clipList.push_back(EnemyBaseBody::NewClip({prefix, clip.name}, clip.length, clip.loop));
    return o;
}

void PlayFromStart(EnemyBaseController& enemy, int32_t hash, float blend) {
    Engine::SimpleAnimator* animator = enemy.simpleAnimator();
    // A zero hash, as in a default Motions, or a clip the animator lacks leaves the current motion
    // running.
    if (hash == 0 || !animator || !animator->IsExist(hash)) return;
    animator->Play(0, hash, blend, 0.0f);
}

uint32_t StrikeLock::TryLock() {
    // A number is used up even when the lock is held. The first call takes 1, a second meanwhile
    // draws 2 and returns 0, and after Unlock(1) the next holder gets 3, so a late second
    // Unlock(1) no longer matches.
    uint32_t token = ++issued_;
    // Zero stands for a free lock, so a counter that wraps round skips it.
    if (token == 0) token = ++issued_;
    uint32_t expected = 0;
    return holder_.compare_exchange_strong(expected, token) ? token : 0;
}

bool StrikeLock::Unlock(uint32_t token) {
    // Zero is what a failed TryLock returned; let through, it would match a free lock and report a
    // release.
    if (token == 0) return false;
    uint32_t expected = token;
    return holder_.compare_exchange_strong(expected, 0);
}

void FollowerGroups::Regroup(const EnemyManager& enemies, int32_t followerObjectId,
                             const std::function<uint32_t(const ObjectBaseController&)>& key) {
    groups_.clear();
    for (ObjectBaseController* o : enemies.GetEnemiesByObjectID(static_cast<ObjectID>(followerObjectId))) {
        const uint32_t id = key(*o);
        // Keys 7, 9, 7 give group 7 with the first and third follower, then group 9 with the
        // second.
        auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.first == id; });
        // Inserting may move the vector's storage, so the iterator it returns replaces the old
        // one.
        if (it == groups_.end()) it = groups_.insert(groups_.end(), Group{id, {}});
        it->second.push_back(Member{o->guid(), Engine::Ref<ObjectBaseController>(o)});
    }
}

void LogUnknownGroup() { Engine::Debug::LogError("存在しないEnemy Skill Table IDです。処理が中止されます。"); }

bool FollowerGroups::Has(uint32_t id) const {
    return std::any_of(groups_.begin(), groups_.end(), [&](const Group& g) { return g.first == id; });
}

std::optional<std::vector<ObjectBaseController*>> FollowerGroups::Live(const EnemyBaseController& owner, uint32_t id) const {
    auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.first == id; });
    // No value means an unknown group; a known group whose followers have all gone gives an empty
    // list instead.
    if (it == groups_.end()) return std::nullopt;
    std::vector<ObjectBaseController*> out;
    for (const Member& m : it->second) {
        if (ObjectBaseController* o = Resolve(owner, m)) out.push_back(o);
    }
    return out;
}

std::vector<ObjectBaseController*> FollowerGroups::AllLive(const EnemyBaseController& owner) const {
    std::vector<ObjectBaseController*> out;
    for (const Group& g : groups_) {
        for (const Member& m : g.second) {
            if (ObjectBaseController* o = Resolve(owner, m)) out.push_back(o);
        }
    }
    return out;
}

bool AdvanceChargeTimer(std::optional<EnemyTimer>& timer, bool isAbleToAttack, float deltaTime) {
    // The countdown stands still while the follower may not attack, yet one that has already
    // finished still answers true below. Without a timer the answer is false.
    if (isAbleToAttack && timer && !timer->finished) {
        timer->Update(deltaTime);
        return timer->justFinished;
    }
    return timer && timer->finished;
}

void RestartTimer(std::optional<EnemyTimer>& timer, float length) {
    if (!timer) timer.emplace();
    timer->Reset(length);
}

bool InAttackableState(const ObjectBaseController& o) {
    return o.IsState(ObjectState::Wait) || o.IsState(ObjectState::Move) || o.IsState(ObjectState::Jump) || o.IsState(ObjectState::Damage);
}

void MomentHooks::Add(EnemyManager& enemies, Moment moment, Engine::Delegate<void()> hook) {
    // One manager is remembered for all the hooks, so until RemoveAll is called each Add has to
    // name the same one.
    manager_ = &enemies;
    (enemies.*moment) += hook;
    hooks_.emplace_back(moment, std::move(hook));
}

void MomentHooks::RemoveAll(const EnemyBaseController& owner) {
    // The remembered manager may be gone already, so its address is compared with the world's
    // current one before anything is reached through it. The list is emptied either way.
    if (manager_ && owner.sceneObject() && EnemyManager::Of(owner.sceneObject()->world()) == manager_) {
        for (const auto& [moment, hook] : hooks_) (manager_->*moment) -= hook;
    }
    hooks_.clear();
    manager_ = nullptr;
}

void SendRoutine(EnemyBaseController& boss, const char* name, uint32_t skillTableID, std::optional<int32_t> targetGroup) {
    if (!boss.sceneObject()) return;
    ActuateSkillParam param;
    param.position = boss.position();
    param.rotation = boss.transformCache() ? boss.transformCache()->eulerAngles() : Engine::Vector3();
    param.isEnemy = true;
    param.isSkillItem = false;
    param.skillTableID = skillTableID;
    if (targetGroup) param.targetGroupIndices = std::vector<int32_t>{*targetGroup};
    // The new guid keeps two sends of the same routine by one boss distinct.
    param.guidString = fmt::format("{},{},{}", name, boss.guid().ToString(), Engine::Guid::NewGuid().ToString());
    AppNetworkManager::Of(boss.sceneObject()->world()).EnemyTurnAction(param);
}

bool IsMyTurn(const EnemyBaseController& enemy) {
    return enemy.sceneObject() && AppNetworkManager::Of(enemy.sceneObject()->world()).IsMyTurn();
}

const Master::EnemyTurnSkill* TurnSkill(uint32_t id, const char* who) {
    const auto* master = Master::MasterDataManager::Instance();
    const auto row = master ? master->GetEnemyTurnSkill(id) : nullptr;
    if (!row) Engine::Debug::LogError(fmt::format("{}: no EnemyTurnSkill {}; the defaults stay", who, id));
    return row ? row.get() : nullptr;
}

void Cancel(std::unique_ptr<Engine::CancellationTokenSource>& source) {
    if (!source) return;
    // Cancelling comes first, while the source has not yet been disposed.
    source->Cancel();
    source->Dispose();
    source.reset();
}

ObjectBaseController* FollowerGroups::Resolve(const EnemyBaseController& owner, const Member& member) {
    ObjectBaseController* o = member.ref.get();
    if (o && o->guid() == member.guid && o->sceneObject() && o->sceneObject()->activeInHierarchy()) return o;
    // Gone from the field, or the pool gave the object to another: the registry decides.
    return FindObject(owner, member.guid);
}

ObjectBaseController* FindObject(const EnemyBaseController& owner, const Engine::Guid& guid) {
    ObjectManager* registry = owner.objectManager();
    // The registry's own index, not its port: a cast back from the port would cost a type walk a call.
    return registry ? registry->FindObject(guid) : nullptr;
}

Engine::Vector3 LocatorPosition(const EnemyBaseController& owner, const std::optional<Engine::Vector3>& locator, const char* what) {
    // The offset is added as it stands, not turned by the enemy's rotation.
    if (locator) return owner.position() + *locator;
    Engine::Debug::LogWarning(fmt::format("{}: the {} locator is missing; the enemy's own position is used", owner.sceneObject() ? owner.sceneObject()->name() : "enemy", what));
    return owner.position();
}

void AuraSlots::Update(EnemyBaseController& owner, int32_t gauge,
                       const std::array<std::optional<Engine::Vector3>, kMaxReceiverCount>& parents) {
    // Whole steps count: a gauge of 59 lights slots 0 and 1, 100 or more lights all five, and a
    // negative one lights none.
    const int32_t n = std::clamp(gauge / kAuraStep, 0, kMaxReceiverCount);
    auto* effectManager = owner.sceneObject() ? owner.sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr;
    for (int32_t j = 0; j < kMaxReceiverCount; ++j) {
        const auto slot = static_cast<size_t>(j);
        if (j < n) {
            if (!effects[slot]) {
                if (!parents[slot]) {
                    // An asset without the locator shows fewer auras; the gauge itself is unchanged.
                    if (!loggedMissing_) Engine::Debug::LogWarning(fmt::format("aura locator {} is missing; its aura is not shown", j));
                    // One flag serves all the slots, so only the first missing locator is logged.
                    loggedMissing_ = true;
                    continue;
                }
                // The slot stays null, so the next Update tries it again.
                if (!effectManager) continue;
                effects[slot] = effectManager->CreateWithParent(kBossAuraEffect, &owner, *parents[slot], Engine::Vector3(),
                                                                Engine::Vector3(1.0f, 1.0f, 1.0f), "TransparentFX");
            } else {
                effects[slot]->Play();
            }
            // When no effect was created the slot counts as unlit, and the next Update asks for
            // one again.
            lit[slot] = effects[slot] != nullptr;
        } else if (effects[slot] && lit[slot]) {
            // The effect is kept for a later Play, and clearing lit means a slot that stays dark
            // is stopped once, not at every Update.
            effects[slot]->Stop();
            lit[slot] = false;
        }
    }
}

void AuraSlots::Release() {
    for (size_t j = 0; j < effects.size(); ++j) {
        if (effects[j]) effects[j]->Stop();
        // With the pointer dropped, a later Update creates a new effect instead of replaying this
        // one.
        effects[j] = nullptr;
        lit[j] = false;
    }
}

int32_t AuraSlots::Lit() const { return static_cast<int32_t>(std::count(lit.begin(), lit.end(), true)); }

}  // namespace Ovani::Battle::ChargeBoss

namespace Ovani::Battle {

ChargeKindBase::Motions ChargeKindBase::MotionsOf(const std::string& prefix) {
    auto hash = [&](const char* name) { return Engine::SimpleAnimator::StringToHash(prefix + name); };
    // The values fill Motions by position, so their order has to follow its fields.
    return {hash("appear"), hash("damage"), hash("dead"), hash("move"), hash("wait")};
}

void ChargeKindBase::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    (void)isChangeDamage;
    if (IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear)) return;
    // The caller's isChangeDamage is replaced: the hit still reaches the base, but the change to
    // the damage state is asked for only while the kind's own motion is not running.
    EnemyBaseController::Damage(damage, force, !IsPerformingOwnMotion(), isChangeDead);
}

void ChargeKindBase::Initialize() {
    EnemyBaseController::Initialize();
    // Lowered again so that the next Start or InitAppear reads the rows anew.
    isSetUp_ = false;
}

void ChargeKindBase::Start() {
    EnemyBaseController::Start();
    // InitAppear raises the same flag, so an enemy that appeared before its Start is not set up a
    // second time here.
    if (!isSetUp_) {
        isSetUp_ = true;
        SetUpFromRows();
    }
}

void ChargeKindBase::InitWait() {
    EnemyBaseController::InitWait();
    // Played after the base's step, so that the kind's clip is the last one asked for; the other
    // Init steps keep this order too.
    ChargeBoss::PlayFromStart(*this, motions.wait, blendTime);
}

void ChargeKindBase::InitMove() {
    EnemyBaseController::InitMove();
    ChargeBoss::PlayFromStart(*this, motions.move, 0.0f);
}

void ChargeKindBase::InitDamage() {
    EnemyBaseController::InitDamage();
    ChargeBoss::PlayFromStart(*this, motions.damage, blendTime);
}

void ChargeKindBase::InitDead() {
    EnemyBaseController::InitDead();
    ChargeBoss::PlayFromStart(*this, motions.dead, blendTime);
}

void ChargeKindBase::InitAppear() {
    EnemyBaseController::InitAppear();
    ChargeBoss::PlayFromStart(*this, motions.appear, 0.0f);
    isSetUp_ = true;
    // This runs whatever the flag was, so SetUpFromRows has to bear a second call when Start came
    // before the appearance.
    SetUpFromRows();
}

void ChargeKindBase::WaitFromFirstPlay() {
    // An enemy already in some other state is left in it.
    if (IsState(ObjectState::Invalid)) Wait();
}

}  // namespace Ovani::Battle
