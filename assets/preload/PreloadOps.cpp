/*
 * Loads pooled assets by reference and notes each load that succeeds in a ledger, so that the same
 * loads can be given back later. The id-based calls look the id up in a cached table and pass the
 * reference on to AcquireObject, while tables go through AcquireTable; both end in Record. Release
 * closes a ledger and unloads its entries, and a load that finishes after that is given back by
 * Record instead of being kept. The manager may be destroyed while a load is awaited, so the
 * coroutines that go on using it test a Ref to it first.
 */
#include "assets/preload/PreloadOps.h"


#include "engine/core/Debug.h"
#include "engine/text/Format.h"

namespace Framework::Utility::ObjectPool {

// Counts entries, not distinct owners: a key held once by the start-up tables and once in each of
// two player skill ledgers gives 3. Ledgers of a call still running are not in these records, so
// their loads are not included.
int PreloadRecords::CountOf(const std::string& runtimeKey) const {
    int n = 0;
    auto count = [&](const LedgerPtr& l) {
        if (!l) return;
        for (const auto& e : l->entries) n += e.reference->RuntimeKey() == runtimeKey ? 1 : 0;
    };
    count(startupTables);
    count(preload);
    for (const auto& [id, l] : playerSkills) count(l);
    for (const auto& [id, l] : ballSkills) count(l);
    for (const auto& [id, l] : players) count(l);
    for (const auto& [id, l] : residentExtraData) count(l);
    for (const auto& [id, w] : loadedWaveItems) count(w.loads);
    return n;
}

PreloadRecords& ObjectPoolManager::preloadRecords() {
    if (!preloadRecords_) preloadRecords_ = std::make_shared<PreloadRecords>();
    return *preloadRecords_;
}

// With no records yet there is nothing to reset, and none are created for it.
void ObjectPoolManager::ResetPreloadRecords() {
    if (preloadRecords_) preloadRecords_->Reset();
}

namespace preload {

using Engine::Debug;
using Engine::Format;

std::string Name(Ovani::ObjectID id) {
    if (id == Ovani::ObjectID::Invalid) return "Invalid";
    if (static_cast<int32_t>(id) == 10) return "Enemy_Base";
    return std::to_string(static_cast<int32_t>(id));
}
std::string Name(Ovani::PlayerSkillID id) {
    if (id == Ovani::PlayerSkillID::None) return "None";
    if (static_cast<int32_t>(id) == 4) return "UnionVorch";
    return std::to_string(static_cast<int32_t>(id));
}
std::string Name(Ovani::BallSkillID id) {
    if (id == Ovani::BallSkillID::Invalid) return "Invalid";
    if (static_cast<int32_t>(id) == 1) return "Normal";
    return std::to_string(static_cast<int32_t>(id));
}
std::string Name(Ovani::PlayerID id) {
    return id == Ovani::PlayerID::Invalid ? "Invalid" : std::to_string(static_cast<int32_t>(id));
}
std::string Name(Ovani::EnemySkillID id) {
    return id == Ovani::EnemySkillID::None ? "None" : std::to_string(static_cast<int32_t>(id));
}

void LogException(const std::exception_ptr& e) { ObjectPoolManager::LogPoolException(e); }

// A table that is not loaded throws, while a bad id or reference is only logged and gives null, so
// that a caller can skip one entry and go on. The pointer leads into the cached table; whoever
// keeps it past a co_await must share the table's ownership, as HeldBy does.
const Engine::AssetReference* ObjectReference(ObjectPoolManager& m, Ovani::ObjectID id, std::string_view missing,
                                              std::string_view badReference) {
    if (!m.cachedObjectTable) throw std::runtime_error("ObjectTable is not loaded");
    const Ovani::ObjectTableEntity* e = m.cachedObjectTable->GetEntity(id);
    if (!e) {
        Debug::LogError(Format(missing, Name(id)));
        return nullptr;
    }
    if (!m.VerifyAssetReference(e->AssetReference, true)) {
        Debug::LogError(Format(badReference, Name(id)));
        return nullptr;
    }
    return &e->AssetReference;
}

namespace {
// Every successful load ends here. The ledger may have been closed while the load was under way,
// and an entry added then would be missed by the Release that has already run.
void Record(ObjectPoolManager& m, PoolLedger& ledger, PoolLedger::Entry entry) {
    if (ledger.closed) {
        // The call that wanted it has already given up: the count goes straight back.
        if (entry.isTable) {
            m.UnloadTable(*entry.reference, false);
        } else {
            m.UnloadSceneObject(*entry.reference, entry.poolType, false);
        }
        return;
    }
    if (!entry.isTable && entry.effect != Ovani::EffectID::Invalid) m.loadedEffectIDs.insert(entry.effect);
    ledger.entries.push_back(std::move(entry));
}
}  // namespace

HeldReference HeldCopy(Engine::AssetReference ref) {
    return std::allocate_shared<Engine::AssetReference>(Engine::RecycledFrames::Allocator<Engine::AssetReference>{},
                                                        std::move(ref));
}

// The ledger and the reference are taken by value, so both outlive the caller's own copies while
// the load is suspended.
Engine::Task<void> AcquireObject(ObjectPoolManager& m, LedgerPtr ledger, HeldReference ref, PoolType type,
                                 Ovani::EffectID effect) {
    Engine::Ref<ObjectPoolManager> self(&m);
    // This frame's reference is kept for the ledger: the load reads it.
    auto prefab = co_await m.LoadSceneObjectKept(*ref, type, true);
    if (!self.get() || !prefab) co_return;
    Record(m, *ledger, {false, std::move(ref), type, effect});
}

Engine::Task<std::shared_ptr<Engine::Object>> AcquireTable(ObjectPoolManager& m, LedgerPtr ledger,
                                                           Engine::AssetReference ref) {
    Engine::Ref<ObjectPoolManager> self(&m);
    auto table = co_await m.LoadTable<Engine::Object>(ref);
    if (!self.get() || !table) co_return nullptr;
    const bool wasClosed = ledger->closed;
    // The reference is moved only now, after the load has finished reading it. If the ledger was
    // closed, Record gives the count back, so the caller gets null and not a table it has no count
    // on.
    Record(m, *ledger, {true, HeldCopy(std::move(ref)), PoolType::Invalid, Ovani::EffectID::Invalid});
    co_return wasClosed ? nullptr : table;
}

Engine::Task<void> AcquireObjectById(ObjectPoolManager& m, LedgerPtr ledger, Ovani::ObjectID id, PoolType type,
                                     const char* where) {
    const std::string prefix = std::string("ObjectPool: ") + where;
    const Engine::AssetReference* ref =
        ObjectReference(m, id, prefix + ": ObjectID.{0}がデーブルに存在しません。",
                        prefix + ": ObjectTable内のObjectID.{0}のAssetReferenceが不正です。ご確認下さい。");
    if (!ref) co_return;
    co_await AcquireObject(m, std::move(ledger), HeldBy(m.cachedObjectTable, *ref), type);
}

Engine::Task<void> AcquireEffect(ObjectPoolManager& m, LedgerPtr ledger, Ovani::EffectID id, PoolType type) {
    if (!m.cachedEffectTable) throw std::runtime_error("EffectTable is not loaded");
    const Ovani::EffectTableEntity* e = m.cachedEffectTable->GetEntity(id);
    if (!e) {
        Debug::LogError(Format("ObjectPool: LoadEffect: EffectTable->EffectID.{0}が存在しません。", static_cast<int32_t>(id)));
        co_return;
    }
    if (!e->AssetReference.RuntimeKeyIsValid()) {
        Debug::LogError(Format("ObjectPool: LoadEffect: EffectTable->EffectID.{0}のAssetReferenceが不正です。",
                               static_cast<int32_t>(id)));
        co_return;
    }
    co_await AcquireObject(m, std::move(ledger), HeldBy(m.cachedEffectTable, e->AssetReference), type, id);
}

Engine::Task<void> AcquireBulletResourceTable(ObjectPoolManager& m, LedgerPtr ledger, Engine::AssetReference ref,
                                              PoolType type) {
    Engine::Ref<ObjectPoolManager> self(&m);
    auto loaded = co_await AcquireTable(m, ledger, ref);
    if (!self.get()) co_return;
    // The cast also gives null for a null pointer, so a failed load, a closed ledger and an asset
    // of another type all end in the same message.
    auto table = std::dynamic_pointer_cast<Ovani::BulletResourceTable>(loaded);
    if (!table) {
        Debug::LogError("ObjectPool: 指定BulletResourceTableのAssetReferenceが不正です。要確認。");
        co_return;
    }
    TaskList tasks;
    for (const auto& entity : table->list) {
        for (const Engine::AssetReference& part : entity.AssetReferences) {
            if (m.VerifyAssetReference(part, true)) {
                // Each part's reference lies inside the table, so sharing the table's ownership
                // keeps it readable until that load is done. The parts go into the same ledger as
                // the table and are released with it.
                tasks.push_back(AcquireObject(m, ledger, HeldBy(table, part), type));
            } else {
                Debug::LogError(Format("ObjectPool: LoadBulletResourceTable: BulletResourceTable[{0}]を確認して下さい。",
                                       table->name()));
            }
        }
    }
    co_await AwaitAll(std::move(tasks));
}

void StartExtraObjects(ObjectPoolManager& m, const std::vector<Ovani::ExtraObject>& objects,
                       const std::vector<Ovani::EffectID>& effects, const LedgerPtr& ledger, PoolType type,
                       const char* missing, const char* badReference, TaskList& tasks) {
    for (const Ovani::ExtraObject& x : objects) {
        const Engine::AssetReference* ref = ObjectReference(m, x.ObjectID, missing, badReference);
        if (!ref) continue;
        tasks.push_back(AcquireObject(m, ledger, HeldBy(m.cachedObjectTable, *ref), type));
        for (const Engine::AssetReference* t :
             {&x.AssetAttributeEffectTableSmall, &x.AssetAttributeEffectTableMedium, &x.AssetAttributeEffectTableLarge}) {
            // An attribute table whose reference does not verify is skipped without a message from
            // here, unlike the object itself. The reference is copied into the coroutine's
            // parameter, so it does not depend on the caller's list.
            if (m.VerifyAssetReference(*t, false)) tasks.push_back(AcquireBulletResourceTable(m, ledger, *t, type));
        }
    }
    for (Ovani::EffectID id : effects) {
        if (id != Ovani::EffectID::Invalid) tasks.push_back(AcquireEffect(m, ledger, id, type));
    }
}

void Release(ObjectPoolManager& m, PoolLedger& ledger) {
    // Closing comes before the unloading, so a load still under way is turned back by Record when
    // it arrives. The entries are moved out first, which also makes a second Release of the same
    // ledger do nothing.
    ledger.closed = true;
    auto entries = std::move(ledger.entries);
    ledger.entries.clear();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->isTable) {
            // Walking backwards returns a bullet resource table after the objects that were loaded
            // from it. An effect's id is forgotten only when UnloadSceneObject returns true.
            m.UnloadTable(*it->reference, true);
        } else if (m.UnloadSceneObject(*it->reference, it->poolType, true) && it->effect != Ovani::EffectID::Invalid) {
            m.loadedEffectIDs.erase(it->effect);
        }
    }
}

// Only the ownership of the entries moves; no count changes. `from` is left empty, so releasing it
// later cannot give the same loads back twice.
void Append(PoolLedger& to, PoolLedger& from) {
    for (auto& e : from.entries) to.entries.push_back(std::move(e));
    from.entries.clear();
}

Engine::Task<void> AwaitAll(TaskList tasks) {
    if (tasks.empty()) co_return;
    // WhenAll's own combination, over the recycled list: its public form takes a std::vector.
    co_await Engine::detail::WhenAllStates(Engine::detail::StatesOf(tasks));
}

}  // namespace preload
}  // namespace Framework::Utility::ObjectPool
