#pragma once
// What the charging bosses share (the thunder boss and the wind boss): their followers grouped by
// the skill that charges them, the lock a strike takes with its holder's token, the five auras
// that show the gauge, the template both kinds build their body from, and the kind bit set form.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyTimer.h"
#include "battle/enemy/kinds/KindFlags.h"
#include "engine/core/Event.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"

namespace Engine {
class CancellationTokenSource;
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani {
class ObjectBaseController;
}
namespace Ovani::Master {
struct EnemyTurnSkill;
}

namespace Ovani::Network::Ports {
class IEffectItem;
}

namespace Ovani::Battle {

class EnemyManager;

namespace ChargeBoss {

inline constexpr int32_t kMaxReceiverCount = 5;
// Gauge points per lit aura.
inline constexpr int32_t kAuraStep = 20;

// One clip of a kind's template: its name, its length in seconds and whether it loops.
struct ClipSpec {
    const char* name;
    float length;
    bool loop;
};
// The enemy body of the base template (its collider, tag, layer and clips) with the kind's own
// clips: "<prefix>appear", "damage", "dead", "move" and "wait" at their usual lengths, and `extra`;
// the caller adds its controller.
Engine::SceneObject* BuildBody(Engine::Scene& scene, const char* name, const std::string& prefix, std::initializer_list<ClipSpec> extra);
// Asks every client for one of the boss's routines by its name (one of the boss's fixed table):
// "name,boss,new obstacle id" in the turn action, from the turn player only.
void SendRoutine(EnemyBaseController& boss, const char* name, uint32_t skillTableID, std::optional<int32_t> targetGroup);
// Plays the clip on the first layer from its start, cross-faded over `blend` seconds.
void PlayFromStart(EnemyBaseController& enemy, int32_t hash, float blend);

// The lock a strike routine holds while it owns the boss. Taking it hands out a token; only the
// holder of that token releases it, so a routine that never took it cannot free another's.
class StrikeLock {
public:
    // A token (never 0) when this call took the lock; 0 when it was held already.
    uint32_t TryLock();
    // Releases the lock when `token` holds it; false (and nothing changes) otherwise.
    bool Unlock(uint32_t token);
    // Frees it whoever holds it (the boss's own set-up).
    void Reset() { holder_.store(0); }
    bool IsLocked() const { return holder_.load() != 0; }
    uint32_t holder() const { return holder_.load(); }

private:
    std::atomic<uint32_t> holder_{0};
    uint32_t issued_ = 0;
};

// Followers grouped by their charge skill's table id, the groups in the order their ids first
// occur and each group's followers in the enemy manager's order. Held by Guid: a follower that
// has left the field is skipped when the group is read.
ObjectBaseController* FindObject(const EnemyBaseController& owner, const Engine::Guid& guid);

class FollowerGroups {
public:
    // A follower as the boss holds it: its guid, and a reference that answers quickly while it is
    // the same object on the field (a pooled object may come back as another enemy).
    struct Member {
        Engine::Guid guid;
        Engine::Ref<ObjectBaseController> ref;
    };
    using Group = std::pair<uint32_t, std::vector<Member>>;
    // The member's object while it is still on the field, or null.
    static ObjectBaseController* Resolve(const EnemyBaseController& owner, const Member& member);
    // Every enemy of `followerObjectId` the manager holds, grouped by `key`.
    void Regroup(const EnemyManager& enemies, int32_t followerObjectId, const std::function<uint32_t(const ObjectBaseController&)>& key);
    // The group's followers still on the field, or none for an id that names no group.
    std::optional<std::vector<ObjectBaseController*>> Live(const EnemyBaseController& owner, uint32_t id) const;
    // Every group's, in group order.
    std::vector<ObjectBaseController*> AllLive(const EnemyBaseController& owner) const;
    // The same for a follower kind, grouped by its `GroupSkillTableID()`; an id that names no
    // group is logged and gives none.
    template <class Follower>
    void RegroupOf(const EnemyManager& enemies);
    template <class Follower>
    std::optional<std::vector<Follower*>> FollowersOf(const EnemyBaseController& owner, uint32_t id) const;
    // Calls `fn` with each follower of the group still on the field, without building a list
    // (the bosses walk their groups every frame).
    template <class Follower, class Fn>
    static void ForEachLive(const EnemyBaseController& owner, const Group& group, Fn&& fn) {
        for (const Member& member : group.second) {
            if (auto* f = OfKind<Follower>(Resolve(owner, member))) fn(*f);
        }
    }
    // The object as the follower kind, or null. A final kind is told by its exact type, without a
    // walk of the class tree for each member every frame.
    template <class Follower>
    static Follower* OfKind(ObjectBaseController* o) {
        if constexpr (std::is_final_v<Follower>) {
            return o && typeid(*o) == typeid(Follower) ? static_cast<Follower*>(o) : nullptr;
        } else {
            return dynamic_cast<Follower*>(o);
        }
    }
    const std::vector<Group>& groups() const { return groups_; }
    bool Has(uint32_t id) const;
    void Clear() { groups_.clear(); }

private:
    std::vector<Group> groups_;
};

// The objects as the follower kind (those of another kind left out).
template <class Follower>
std::vector<Follower*> As(const std::vector<ObjectBaseController*>& objects) {
    std::vector<Follower*> out;
    out.reserve(objects.size());
    for (ObjectBaseController* o : objects) {
        if (auto* f = dynamic_cast<Follower*>(o)) out.push_back(f);
    }
    return out;
}

template <class Follower>
void FollowerGroups::RegroupOf(const EnemyManager& enemies) {
    Regroup(enemies, Follower::kObjectId, [](const ObjectBaseController& o) {
        const auto* f = dynamic_cast<const Follower*>(&o);
        return f ? f->GroupSkillTableID() : 0u;
    });
}

void LogUnknownGroup();

template <class Follower>
std::optional<std::vector<Follower*>> FollowerGroups::FollowersOf(const EnemyBaseController& owner, uint32_t id) const {
    auto live = Live(owner, id);
    if (!live) {
        LogUnknownGroup();
        return std::nullopt;
    }
    return As<Follower>(*live);
}

// The gauge's auras: `gauge` / 20 of the five lit, each under its locator.
class AuraSlots {
public:
    // Lights the first gauge / 20 slots (a slot without a locator is skipped, once logged) and
    // stops the others that play.
    void Update(EnemyBaseController& owner, int32_t gauge, const std::array<std::optional<Engine::Vector3>, kMaxReceiverCount>& parents);
    // Stops and forgets every slot (the boss leaves).
    void Release();
    // How many slots play.
    int32_t Lit() const;
    std::array<Network::Ports::IEffectItem*, kMaxReceiverCount> effects{};
    // The slots lit now (an aura loops until stopped).
    std::array<bool, kMaxReceiverCount> lit{};

private:
    bool loggedMissing_ = false;
};

// A follower's charge countdown: advanced while it may attack; true in the update it ends and at
// every later one until it is restarted. The follower does not attack on its own countdown: each
// client's countdown runs on that client's clock of play, so the routine that the turn player's
// cycle starts has it attack on every client alike.
bool AdvanceChargeTimer(std::optional<EnemyTimer>& timer, bool isAbleToAttack, float deltaTime);
// Restarts the countdown with that length (made when there is none): no loop, no delay.
void RestartTimer(std::optional<EnemyTimer>& timer, float length);
// Whether the object may start an attack from its state (waiting, moving, jumping or hit).
bool InAttackableState(const ObjectBaseController& object);

// The enemy manager's moments a kind follows; removed again only while that manager is still
// the world's (it may go first as the battle closes).
class MomentHooks {
public:
    using Moment = Engine::Event<void()> EnemyManager::*;
    void Add(EnemyManager& enemies, Moment moment, Engine::Delegate<void()> hook);
    void RemoveAll(const EnemyBaseController& owner);
    bool empty() const { return hooks_.empty(); }

private:
    EnemyManager* manager_ = nullptr;
    // Recycled: a boss adds its hooks as it starts, in a played frame, and is made each battle.
    Engine::RecycledFrames::Vector<std::pair<Moment, Engine::Delegate<void()>>> hooks_;
};

// The turn player's client (it alone sends the routines and commands).
bool IsMyTurn(const EnemyBaseController& enemy);
// The master EnemyTurnSkill of the id, or null (logged under `who`: the kind keeps its defaults).
const Master::EnemyTurnSkill* TurnSkill(uint32_t id, const char* who);
// Cancels, disposes and drops the source (nothing without one).
void Cancel(std::unique_ptr<Engine::CancellationTokenSource>& source);


// The world position of a locator offset (logged, the owner's own position, when missing).
Engine::Vector3 LocatorPosition(const EnemyBaseController& owner, const std::optional<Engine::Vector3>& locator, const char* what);

}  // namespace ChargeBoss

// What the charging bosses and their followers share of their states: their own clips for
// appearing, waiting, moving, being hit and dying, no damage motion while their own motion runs,
// a hit ignored once dying or leaving, and the set-up from their rows that a formation's enemy,
// which stands on the field without an appearance of its own, takes at its first frame.
class ChargeKindBase : public EnemyBaseController {
public:
    struct Motions {
        int32_t appear = 0, damage = 0, dead = 0, move = 0, wait = 0;
    };
    // The clip names of a kind: "<prefix>appear", "<prefix>damage" and so on.
    static Motions MotionsOf(const std::string& prefix);

    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    int32_t GetWaitAnimeNameHash(int32_t) const override { return motions.wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return motions.damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return motions.dead; }
    const Motions motions;

protected:
    explicit ChargeKindBase(const Motions& m) : motions(m) {}
    // Its own motion runs (the thunder, the supply, the hurricane, the send).
    virtual bool IsPerformingOwnMotion() const = 0;
    // Its set-up from its rows, at its appearance or at its first frame.
    virtual void SetUpFromRows() = 0;
    void Initialize() override;
    void Start() override;
    void InitWait() override;
    void InitMove() override;
    void InitDamage() override;
    void InitDead() override;
    void InitAppear() override;
    // One that never had a state of its own waits from the first play on, so that it may act.
    void WaitFromFirstPlay();
    ChargeBoss::MomentHooks hooks_;

private:
    bool isSetUp_ = false;
};

}  // namespace Ovani::Battle
