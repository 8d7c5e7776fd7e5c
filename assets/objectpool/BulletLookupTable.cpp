/*
 * Resolves a bullet or ball, named by its owner's kind and id, to an object id or to a
 * scene-object reference. Find picks the row of kRows for the kind and asks it for the owner's
 * entity; ObjectIdAt and Reference then read that entity through the row's function pointers, so
 * neither knows which table or entity type is behind it. Reference goes on to hand the chosen
 * resource table to the pool, whose error code selects the text to log. The rows are constant, and
 * the tables belong to the pool and must be loaded there beforehand.
 */
#include "assets/objectpool/BulletLookupTable.h"

#include <array>
#include <cstddef>

#include "assets/objectpool/ObjectPoolManager.h"
#include "engine/core/Debug.h"
#include "engine/text/Format.h"

namespace Framework::Utility::ObjectPool {

using Engine::Debug;
using Engine::Format;

// Named inside the class so that the unnamed namespace below can build an array of rows while the
// header shows nothing of their layout.
struct BulletLookupTable::Row {
    struct Texts {
        // Logged as it stands, without Format, so it can hold no placeholders.
        const char* notLoaded;
        // GetBulletObjectID's: the owner missing ({0} the owner), the index missing ({0} the
        // index, {1} the owner).
        const char* idNotInTable;
        const char* badIndex;
        // GetBulletResource's: the owner missing ({0}), the object missing ({0} and {1} the owner
        // and the object, in the order ownerFirst says), then one text per fault of the resource
        // table (codes 1..5: the owner, the object, the size when sized, the resource id, the index).
        const char* resourceNotInTable;
        const char* noElement;
        // Concerns noElement alone. The texts in codes get the owner as {0} and the object as {1}
        // whatever this says.
        bool ownerFirst;
        // When set, the size's name is passed as {2}, the resource id as {3} and the index as {4};
        // when clear, the last two are {2} and {3}. The texts in codes must be numbered to match.
        bool sized;
        // Error code n is at position n - 1, so code 3, an unknown resource id, reads codes[2].
        // The order must stay that of the codes set in getSceneObjectRefFromBulletResourceTable.
        const char* codes[5];
    };
    // The owner's entity (loaded is false when its table is not), its objects, and the resource
    // table an object names for a size.
    struct Lookups {
        // Null can mean a table that is not loaded or an owner it does not hold; loaded tells the
        // two apart, as they have different texts. Erasing the entity type to void lets rows over
        // different tables share one struct.
        const void* (*entity)(const ObjectPoolManager& pools, int32_t owner, bool& loaded);
        // This and the two functions below cast the pointer back unchecked, so they must be given
        // an entity that came from the same row's entity function.
        size_t (*count)(const void* entity);
        Ovani::ObjectID (*objectAt)(const void* entity, size_t i);
        // Returned by reference because Reference keeps its address after the call: the result has
        // to live in the entity, not in a temporary.
        const Engine::AssetReference& (*resourceTableAt)(const void* entity, size_t i, Ovani::BulletResourceSize size);
    };
    Texts texts;
    Lookups lookups;
};

namespace {

int32_t Num(auto id) { return static_cast<int32_t>(id); }

// Has no body, as it is named only inside decltype: from a pointer to a member it yields the class
// that owns the member, so a row need not spell out its entity type separately.
template <class C, class M>
C ClassOf(M C::*);

// The row functions of an owner kind: its table among the pool's, its id type, the array of its
// entity that lists the objects, and the choice of an object's resource table.
template <auto Table, class Key, auto Objects, auto Choose>
struct RowOf {
    using Entity = decltype(ClassOf(Objects));
    // Table points to one of the pool's cached table members and is read afresh on each call, so a
    // table loaded or dropped between two look-ups is noticed.
    static const void* FindEntity(const ObjectPoolManager& pools, int32_t owner, bool& loaded) {
        const auto& table = pools.*Table;
        loaded = static_cast<bool>(table);
        // The owner arrives as a plain number and becomes the table's key type here, so kind and
        // id must agree: 5 is looked up as PlayerSkillID 5 in one row and as BallSkillID 5 in
        // another.
        return table ? table->GetEntity(static_cast<Key>(owner)) : nullptr;
    }
    static const auto& Items(const void* e) { return static_cast<const Entity*>(e)->*Objects; }
    static size_t Count(const void* e) { return Items(e).size(); }
    // No bounds check: i must be below Count, which ObjectIdAt and Reference both see to.
    static Ovani::ObjectID ObjectAt(const void* e, size_t i) { return Items(e)[i].ObjectID; }
    static const Engine::AssetReference& ResourceTableAt(const void* e, size_t i, Ovani::BulletResourceSize size) {
        return Choose(Items(e)[i], size);
    }
};

// Medium is the fallback, so a value that is neither Large nor Small gets the medium table and no
// error.
const Engine::AssetReference& BySize(Ovani::BulletResourceSize size, const Engine::AssetReference& small,
                                     const Engine::AssetReference& medium, const Engine::AssetReference& large) {
    if (size == Ovani::BulletResourceSize::Large) return large;
    if (size == Ovani::BulletResourceSize::Small) return small;
    return medium;
}
const Engine::AssetReference& BulletTable(const Ovani::PlayerSkillBullet& b, Ovani::BulletResourceSize size) {
    return BySize(size, b.AssetBulletEffectTableSmall, b.AssetBulletEffectTableMedium, b.AssetBulletEffectTableLarge);
}
// Serves both enemy rows, since the entries of their two arrays can both be read as an
// ExtraObject.
const Engine::AssetReference& AttributeTable(const Ovani::ExtraObject& b, Ovani::BulletResourceSize size) {
    return BySize(size, b.AssetAttributeEffectTableSmall, b.AssetAttributeEffectTableMedium,
                  b.AssetAttributeEffectTableLarge);
}
// A ball has a single table; the size is taken to fit the call RowOf makes through Choose and is
// left unread.
const Engine::AssetReference& BallTable(const Ovani::BallSkillBall& b, Ovani::BulletResourceSize) {
    return b.AssetBallEffectTable;
}

// The initialiser is positional, so the order here has to change together with the members of
// Lookups.
template <class R>
constexpr BulletLookupTable::Row::Lookups LookupsOf() {
    return {&R::FindEntity, &R::Count, &R::ObjectAt, &R::ResourceTableAt};
}

using PlayerSkillRow = RowOf<&ObjectPoolManager::cachedPlayerSkillTable, Ovani::PlayerSkillID,
                             &Ovani::PlayerSkillTableEntity::Bullets, &BulletTable>;
using EnemyExtraRow = RowOf<&ObjectPoolManager::cachedEnemyExtraDataTable, Ovani::ObjectID,
                            &Ovani::EnemyExtraDataTableEntity::ExtraObjects, &AttributeTable>;
using EnemySkillRow = RowOf<&ObjectPoolManager::cachedEnemySkillDataTable, Ovani::EnemySkillID,
                            &Ovani::EnemySkillDataTableEntity::SkillObjects, &AttributeTable>;
using BallSkillRow =
    RowOf<&ObjectPoolManager::cachedBallSkillTable, Ovani::BallSkillID, &Ovani::BallSkillTableEntity::Balls, &BallTable>;

// In the order of BulletOwner.
const std::array<BulletLookupTable::Row, 4> kRows = {
    BulletLookupTable::Row{
        {
            "ObjectPool: PlayerSkillTableがロードされていません。",
            "ObjectPool: PlayerSkillID.{0}がPlayerSkillTableに存在しません。",
            "ObjectPool: 指定Index({0})のBulletはPlayerSkillTable内のPlayerSkillID.{1}に存在しません。",
            "ObjectPool: PlayerSkillID.{0}がPlayerSkillTableに存在しません。",
            "ObjectPool: ObjectID.{0}はPlayerSkillTable内のPlayerSkillID.{1}に存在しません。",
            false,
            true,
            {"ObjectPool: PlayerSkillTable内のPlayerSkillID.{0}のObjectID.{1}にBulletResourceTableが設定されていません。",
             "ObjectPool: PlayerSkillTable内のPlayerSkillID.{0}のObjectID.{1}のBulletResourceTableがロードされていません。",
             "ObjectPool: PlayerSkillTable内のPlayerSkillID.{0}のObjectID.{1}の{2}に指定ID({3})は存在しません。",
             "ObjectPool: PlayerSkillTable->PlayerSkillID.{0}->ObjectID.{1}->Size: {2}->ID: {3}->Index: {4}は存在しません。",
             "ObjectPool: PlayerSkillTable->PlayerSkillID.{0}->ObjectID.{1}->Size: {2}->ID: {3}->Index: {4}のAssetReferenceが不正です。"},
        },
        LookupsOf<PlayerSkillRow>(),
    },
    BulletLookupTable::Row{
        {
            "ObjectPool: EnemyExtraDataTableがロードされていません。",
            "ObjectPool: ObjectID.{0}がEnemyExtraDataTableに存在しません。",
            "ObjectPool: 指定Index({0})のExtraObjectはEnemyExtraDataTable内のObjectID.{1}に存在しません。",
            "ObjectPool: EnemyExtraDataTable->ObjectID.{0}が存在しません。",
            "ObjectPool: EnemyExtraDataTable->ObjectID.{0}->ObjectID.{1}は存在しません。",
            true,
            true,
            {"ObjectPool: EnemyExtraDataTable->ObjectID.{0}->ObjectID.{1}にBulletResourceTableが設定されていません。",
             "ObjectPool: EnemyExtraDataTable->ObjectID.{0}->ObjectID.{1}のBulletResourceTableがロードされていません。",
             "ObjectPool: EnemyExtraDataTable->ObjectID.{0}->ObjectID.{1}->Size: {2}->ID: {3}は存在しません。",
             "ObjectPool: EnemyExtraDataTable->ObjectID.{0}->ObjectID.{1}->Size: {2}->ID: {3}->Index: {4}は存在しません。",
             "ObjectPool: EnemyExtraDataTable->ObjectID.{0}->ObjectID.{1}->Size: {2}->ID: {3}->Index: {4}のAssetReferenceが不正です。"},
        },
        LookupsOf<EnemyExtraRow>(),
    },
    BulletLookupTable::Row{
        {
            "ObjectPool: EnemySkillDataTableがロードされていません。",
            "ObjectPool: EnemySkillID.{0}がEnemySkillDataTableに存在しません。",
            "ObjectPool: 指定Index({0})のSkillObjectはEnemySkillDataTable内のEnemySkillID.{1}に存在しません。",
            "ObjectPool: EnemySkillDataTable->EnemySkillID.{0}が存在しません。",
            "ObjectPool: EnemySkillDataTable->EnemySkillID.{0}->ObjectID.{1}は存在しません。",
            true,
            true,
            {"ObjectPool: EnemySkillDataTable->EnemySkillID.{0}->ObjectID.{1}にBulletResourceTableが設定されていません。",
             "ObjectPool: EnemySkillDataTable->EnemySkillID.{0}->ObjectID.{1}のBulletResourceTableがロードされていません。",
             "ObjectPool: EnemySkillDataTable->EnemySkillID.{0}->ObjectID.{1}->Size: {2}->ID: {3}は存在しません。",
             "ObjectPool: EnemySkillDataTable->EnemySkillID.{0}->ObjectID.{1}->Size: {2}->ID: {3}->Index: {4}は存在しません。",
             "ObjectPool: EnemySkillDataTable->EnemySkillID.{0}->ObjectID.{1}->Size: {2}->ID: {3}->Index: {4}のAssetReferenceが不正です。"},
        },
        LookupsOf<EnemySkillRow>(),
    },
    BulletLookupTable::Row{
        {
            "ObjectPool: BallSkillTableがロードされていません。",
            "ObjectPool: BallSkillID.{0}がBallSkillTableに存在しません。",
            "ObjectPool: 指定Index({0})のBallはBallSkillTable内のBallSkillID.{1}に存在しません。",
            "ObjectPool: BallSkillID.{0}がBallSkillTableに存在しません。",
            "ObjectPool: ObjectID.{0}はBallSkillTable内のBallSkillID.{1}に存在しません。",
            false,
            false,
            {"ObjectPool: BallSkillTable->BallSkillID.{0}->ObjectID.{1}のBulletResourceTableが不正です。",
             "ObjectPool: BallSkillTable->BallSkillID.{0}->ObjectID.{1}のBulletResourceTableがロードされていません。",
             "ObjectPool: BallSkillTable->BallSkillID.{0}->ObjectID.{1}->BulletResourceTable->ID: {2}は存在しません。",
             "ObjectPool: BallSkillTable->BallSkillID.{0}->ObjectID.{1}->BulletResourceTable->ID: {2}->Index: {3}は存在しません。",
             "ObjectPool: BallSkillTable->BallSkillID.{0}->ObjectID.{1}->BulletResourceTable->ID: {2}->Index: {3}のAssetReferenceが不正です。"},
        },
        LookupsOf<BallSkillRow>(),
    },
};

// The row of a kind and the owner's entity in it.
struct Found {
    // Refers into kRows, which has static lifetime, so a Found can be returned by value without
    // copying the row.
    const BulletLookupTable::Row::Texts& texts;
    const BulletLookupTable::Row::Lookups& lookups;
    const void* entity;
    // Needed when entity is null: false for a table not loaded, true for an owner missing from a
    // loaded one.
    bool loaded;
};
// The kind is used as an index with no range check, so kRows needs a row for each BulletOwner
// value in the same order: EnemySkill is 2 and takes the third row.
Found Find(const ObjectPoolManager& pools, BulletOwner kind, int32_t owner) {
    const BulletLookupTable::Row& row = kRows[static_cast<size_t>(kind)];
    bool loaded = false;
    const void* entity = row.lookups.entity(pools, owner, loaded);
    return {row.texts, row.lookups, entity, loaded};
}

}  // namespace

const BulletLookupTable& BulletLookupTable::Get() {
    // Built on the first call, and once even if several threads make it. The object has no data of
    // its own; what it reads is in kRows.
    static const BulletLookupTable table;
    return table;
}

Ovani::ObjectID BulletLookupTable::ObjectIdAt(const ObjectPoolManager& pools, BulletOwner kind, int32_t owner,
                                              int32_t index, bool logDetails) const {
    const auto [t, f, e, loaded] = Find(pools, kind, owner);
    if (!loaded) {
        Debug::LogError(t.notLoaded);
        return Ovani::ObjectID::Invalid;
    }
    if (!e) {
        if (logDetails) Debug::LogError(Format(t.idNotInTable, owner));
        return Ovani::ObjectID::Invalid;
    }
    // With 3 objects the indexes 0 to 2 pass, while 3 and -1 are refused. An owner with an empty
    // list refuses every index.
    if (index < 0 || static_cast<size_t>(index) >= f.count(e)) {
        if (logDetails) Debug::LogError(Format(t.badIndex, index, owner));
        return Ovani::ObjectID::Invalid;
    }
    return f.objectAt(e, static_cast<size_t>(index));
}

// Follows the chain of owner, object, resource table, entity and index: the first two steps are
// settled here through the row, the rest by the pool. The pointer returned leads into a loaded
// table's data, so it must not be used after that table is unloaded.
const Engine::AssetReference* BulletLookupTable::Reference(const ObjectPoolManager& pools, BulletOwner kind,
                                                           int32_t owner, Ovani::ObjectID object,
                                                           Ovani::BulletResourceSize size, uint32_t resourceID,
                                                           int32_t index, bool doErrorIfNotFound) const {
    const auto [t, f, e, loaded] = Find(pools, kind, owner);
    if (!loaded) {
        if (doErrorIfNotFound) Debug::LogError(t.notLoaded);
        return nullptr;
    }
    if (!e) {
        if (doErrorIfNotFound) Debug::LogError(Format(t.resourceNotInTable, owner));
        return nullptr;
    }
    const Engine::AssetReference* tableRef = nullptr;
    // Stops at the first entry with the id, so among duplicates the earlier one counts.
    for (size_t i = 0, n = f.count(e); i < n && !tableRef; ++i) {
        if (f.objectAt(e, i) == object) tableRef = &f.resourceTableAt(e, i, size);
    }
    if (!tableRef) {
        if (doErrorIfNotFound) {
            // For owner 7 and object 12, a player skill's text names the object first and gets 12,
            // 7, while an enemy skill's gets 7, 12.
            Debug::LogError(t.ownerFirst ? Format(t.noElement, owner, Num(object))
                                           : Format(t.noElement, Num(object), owner));
        }
        return nullptr;
    }
    int32_t code = 0;
    const Engine::AssetReference* ref = pools.getSceneObjectRefFromBulletResourceTable(*tableRef, resourceID, index, code);
    if (ref) return ref;
    // Guards the access to codes below, where a code outside 1 to 5 would fall outside the array.
    if (code < 1 || code > 5) {
        Debug::LogError("ObjectPool: getSceneObjectRefFromBulletResourceTable: 不正ErrorCodeです。担当者にお問い合わせ下さい。");
        return nullptr;
    }
    const char* text = t.codes[code - 1];
    if (t.sized) {
        // The full set of arguments is passed for each code, though the texts for codes 1 and 2
        // use just the owner and the object.
        Debug::LogError(Format(text, owner, Num(object), Ovani::ToString(size), resourceID, index));
    } else {
        Debug::LogError(Format(text, owner, Num(object), resourceID, index));
    }
    return nullptr;
}

}  // namespace Framework::Utility::ObjectPool
