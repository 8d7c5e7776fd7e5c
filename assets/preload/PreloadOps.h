#pragma once
// The counted loads and releases the preload plan and the wave loader are built from. Internal
// to assets/preload.
#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/objectpool/PoolWarming.h"
#include "assets/preload/PreloadRecords.h"
#include "engine/core/RecycledFrames.h"
#include "engine/loop/Task.h"

namespace Framework::Utility::ObjectPool::preload {

// The loads one step starts and then awaits together, on recycled blocks: every wave gathers its
// loads anew.
using TaskList = Engine::RecycledFrames::Vector<Engine::Task<void>>;

// "distinct": the first appearance of each id, in order. Each list is sized once for all it may
// hold: a wave's load makes several of them.
template <class Out, class In>
void AppendDistinct(Out& out, const In& a) {
    for (auto id : a) {
        if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    }
}
template <class Id>
std::vector<Id> Distinct(const std::vector<Id>& a) {
    std::vector<Id> out;
    out.reserve(a.size());
    AppendDistinct(out, a);
    return out;
}
// The distinct ids of `a` not in `b`.
template <class Id>
std::vector<Id> Difference(const std::vector<Id>& a, const std::vector<Id>& b) {
    std::vector<Id> out;
    out.reserve(a.size());
    for (Id id : a) {
        if (std::find(b.begin(), b.end(), id) == b.end() && std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    }
    return out;
}
// The distinct ids of `a`, then those of `b` not in `a`.
template <class A, class B>
std::vector<typename A::value_type> Union(const A& a, const B& b) {
    std::vector<typename A::value_type> out;
    out.reserve(a.size() + b.size());
    AppendDistinct(out, a);
    AppendDistinct(out, b);
    return out;
}
template <class Id>
bool Contains(const std::vector<Id>& a, Id id) {
    return std::find(a.begin(), a.end(), id) != a.end();
}

// An id by its enumeration name where the program knows one, else its number.
std::string Name(Ovani::ObjectID id);
std::string Name(Ovani::PlayerSkillID id);
std::string Name(Ovani::BallSkillID id);
std::string Name(Ovani::PlayerID id);
std::string Name(Ovani::EnemySkillID id);

void LogException(const std::exception_ptr& e);

// The object asset of an id of the object table, or none after logging `missing` (no entry) or
// `badReference` (an entry whose reference does not verify); both take the id's name as {0}.
const Engine::AssetReference* ObjectReference(ObjectPoolManager& m, Ovani::ObjectID id, std::string_view missing,
                                              std::string_view badReference);

// A reference inside a table the caller keeps by `owner`, held by sharing that ownership.
template <class Owner>
HeldReference HeldBy(const std::shared_ptr<Owner>& owner, const Engine::AssetReference& ref) {
    return HeldReference(owner, &ref);
}
// A reference no kept table holds, moved into a recycled block.
HeldReference HeldCopy(Engine::AssetReference ref);

// One counted load of the object asset into the ledger (nothing when it fails to load).
Engine::Task<void> AcquireObject(ObjectPoolManager& m, LedgerPtr ledger, HeldReference ref, PoolType type,
                                 Ovani::EffectID effect = Ovani::EffectID::Invalid);
// The object of an id of the object table; `where` names the operation in the messages.
Engine::Task<void> AcquireObjectById(ObjectPoolManager& m, LedgerPtr ledger, Ovani::ObjectID id, PoolType type,
                                     const char* where);
Engine::Task<void> AcquireEffect(ObjectPoolManager& m, LedgerPtr ledger, Ovani::EffectID id, PoolType type);
// A bullet resource table and each object it names.
Engine::Task<void> AcquireBulletResourceTable(ObjectPoolManager& m, LedgerPtr ledger, Engine::AssetReference ref,
                                              PoolType type);
Engine::Task<std::shared_ptr<Engine::Object>> AcquireTable(ObjectPoolManager& m, LedgerPtr ledger,
                                                           Engine::AssetReference ref);

// Gives back every load of the ledger, newest first, and closes it.
void Release(ObjectPoolManager& m, PoolLedger& ledger);
// Moves the entries of `from` into `to` (a finished call's loads joining their record).
void Append(PoolLedger& to, PoolLedger& from);

// Starts the loads of an enemy's extra data or an enemy skill's objects: each object with its
// three attribute tables, then the effects. `missing` and `badReference` are the messages.
void StartExtraObjects(ObjectPoolManager& m, const std::vector<Ovani::ExtraObject>& objects,
                       const std::vector<Ovani::EffectID>& effects, const LedgerPtr& ledger, PoolType type,
                       const char* missing, const char* badReference, TaskList& tasks);

Engine::Task<void> AwaitAll(TaskList tasks);

}  // namespace Framework::Utility::ObjectPool::preload
