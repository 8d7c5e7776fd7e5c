#include "battle/enemy/kinds/ChargeBossParts.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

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
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle::ChargeBoss {

namespace {
constexpr EffectID kBossAuraEffect = static_cast<EffectID>(85);
}

Engine::SceneObject* BuildBody(Engine::Scene& scene, const char* name, std::initializer_list<ClipSpec> clips) {
    Engine::SceneObject* o = scene.CreateObject(name);
    o->set_tag("Enemy");
    o->set_layer(static_cast<int>(LayerID::Enemy));
    o->AddComponent<Engine::BoxCollider>()->size = Engine::Vector3(1.0f, 2.0f, 1.0f);
    auto* animator = o->AddComponent<Engine::SimpleAnimator>();
    for (const ClipSpec& clip : clips) animator->clipList.push_back(std::make_shared<Engine::AnimationClip>(clip.name, clip.length, clip.loop));
    return o;
}

void PlayFromStart(EnemyBaseController& enemy, int32_t hash, float blend) {
    Engine::SimpleAnimator* animator = enemy.simpleAnimator();
    if (hash == 0 || !animator || !animator->IsExist(hash)) return;
    animator->Play(0, hash, blend, 0.0f);
}

uint32_t StrikeLock::TryLock() {
    uint32_t token = ++issued_;
    if (token == 0) token = ++issued_;
    uint32_t expected = 0;
    return holder_.compare_exchange_strong(expected, token) ? token : 0;
}

bool StrikeLock::Unlock(uint32_t token) {
    if (token == 0) return false;
    uint32_t expected = token;
    return holder_.compare_exchange_strong(expected, 0);
}

void FollowerGroups::Regroup(const EnemyManager& enemies, int32_t followerObjectId,
                             const std::function<uint32_t(const ObjectBaseController&)>& key) {
    groups_.clear();
    for (ObjectBaseController* o : enemies.GetEnemiesByObjectID(static_cast<ObjectID>(followerObjectId))) {
        const uint32_t id = key(*o);
        auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.first == id; });
        if (it == groups_.end()) it = groups_.insert(groups_.end(), Group{id, {}});
        it->second.push_back(o->guid());
    }
}

bool FollowerGroups::Has(uint32_t id) const {
    return std::any_of(groups_.begin(), groups_.end(), [&](const Group& g) { return g.first == id; });
}

std::optional<std::vector<ObjectBaseController*>> FollowerGroups::Live(const EnemyBaseController& owner, uint32_t id) const {
    auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.first == id; });
    if (it == groups_.end()) return std::nullopt;
    std::vector<ObjectBaseController*> out;
    for (const Engine::Guid& g : it->second) {
        if (ObjectBaseController* o = FindObject(owner, g)) out.push_back(o);
    }
    return out;
}

std::vector<ObjectBaseController*> FollowerGroups::AllLive(const EnemyBaseController& owner) const {
    std::vector<ObjectBaseController*> out;
    for (const Group& g : groups_) {
        for (const Engine::Guid& guid : g.second) {
            if (ObjectBaseController* o = FindObject(owner, guid)) out.push_back(o);
        }
    }
    return out;
}

bool AdvanceChargeTimer(EnemyBaseController& follower, std::optional<EnemyTimer>& timer, bool isAbleToAttack, float deltaTime) {
    if (isAbleToAttack && timer && !timer->finished) {
        timer->Update(deltaTime);
        if (!timer->justFinished) return false;
        follower.Attack();
        return true;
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
    manager_ = &enemies;
    (enemies.*moment) += hook;
    hooks_.emplace_back(moment, std::move(hook));
}

void MomentHooks::RemoveAll(const EnemyBaseController& owner) {
    if (manager_ && owner.sceneObject() && EnemyManager::Of(owner.sceneObject()->world()) == manager_) {
        for (const auto& [moment, hook] : hooks_) (manager_->*moment) -= hook;
    }
    hooks_.clear();
    manager_ = nullptr;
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
    source->Cancel();
    source->Dispose();
    source.reset();
}

ObjectBaseController* FindObject(const EnemyBaseController& owner, const Engine::Guid& guid) {
    ObjectManager* registry = owner.objectManager();
    return registry ? dynamic_cast<ObjectBaseController*>(registry->Find(guid)) : nullptr;
}

Engine::Vector3 LocatorPosition(const EnemyBaseController& owner, const std::optional<Engine::Vector3>& locator, const char* what) {
    if (locator) return owner.position() + *locator;
    Engine::Debug::LogWarning(fmt::format("{}: the {} locator is missing; the enemy's own position is used", owner.sceneObject() ? owner.sceneObject()->name() : "enemy", what));
    return owner.position();
}

void AuraSlots::Update(EnemyBaseController& owner, int32_t gauge,
                       const std::array<std::optional<Engine::Vector3>, kMaxReceiverCount>& parents) {
    const int32_t n = std::clamp(gauge / kAuraStep, 0, kMaxReceiverCount);
    auto* effectManager = owner.sceneObject() ? owner.sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr;
    for (int32_t j = 0; j < kMaxReceiverCount; ++j) {
        const auto slot = static_cast<size_t>(j);
        if (j < n) {
            if (!effects[slot]) {
                if (!parents[slot]) {
                    // An asset without the locator shows fewer auras; the gauge itself is unchanged.
                    if (!loggedMissing_) Engine::Debug::LogWarning(fmt::format("aura locator {} is missing; its aura is not shown", j));
                    loggedMissing_ = true;
                    continue;
                }
                if (!effectManager) continue;
                effects[slot] = effectManager->CreateWithParent(kBossAuraEffect, &owner, *parents[slot], Engine::Vector3(),
                                                                Engine::Vector3(1.0f, 1.0f, 1.0f), "TransparentFX");
            } else {
                effects[slot]->Play();
            }
            lit[slot] = effects[slot] != nullptr;
        } else if (effects[slot] && lit[slot]) {
            effects[slot]->Stop();
            lit[slot] = false;
        }
    }
}

void AuraSlots::Release() {
    for (size_t j = 0; j < effects.size(); ++j) {
        if (effects[j]) effects[j]->Stop();
        effects[j] = nullptr;
        lit[j] = false;
    }
}

int32_t AuraSlots::Lit() const { return static_cast<int32_t>(std::count(lit.begin(), lit.end(), true)); }

}  // namespace Ovani::Battle::ChargeBoss
