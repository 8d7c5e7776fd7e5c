/*
 * Turns the JSON text of the battle's data tables into typed table objects. One registration call
 * gives the asset factories a parser for each table class name. Most tables share a generic parser
 * that walks a "list" array, reads each row's id and lets a small per-table function fill in the
 * other fields. The preload table has its own parser because it holds two groups rather than rows.
 * Absent optional fields fall back to defaults, while malformed JSON or a field of the wrong type
 * generally throws out of the parser.
 */
#include "assets/objectpool/PoolTables.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string_view>

#include "engine/assets/AssetTypes.h"

namespace Ovani {

std::string ToString(BulletResourceSize size) {
    switch (size) {
        case BulletResourceSize::None: return "None";
        case BulletResourceSize::Small: return "Small";
        case BulletResourceSize::Middle: return "Middle";
        case BulletResourceSize::Large: return "Large";
    }
    // Reached only by a value outside the four named sizes, which comes out as its number: a size
    // cast from 9 gives "9".
    return std::to_string(static_cast<int32_t>(size));
}

namespace {

using Json = nlohmann::json;

// A missing field gives a reference built from an empty string. A field that is present but not a
// string, null included, throws, because value() uses its default only for an absent key.
Engine::AssetReference Ref(const Json& j, const char* field) {
    return Engine::AssetReference(j.value(field, std::string()));
}
template <class Id>
Id IdOf(const Json& j, const char* field) {
    // An absent id reads as 0, so callers can't tell it from a 0 written in the data.
    return static_cast<Id>(j.value(field, int64_t{0}));
}
template <class Id>
std::vector<Id> Ids(const Json& j, const char* field) {
    std::vector<Id> out;
    // A missing or non-array field yields an empty vector, but a non-numeric element inside the
    // array throws. Order and duplicates are kept: [3, 1, 3] gives three ids.
    if (auto it = j.find(field); it != j.end() && it->is_array()) {
        for (const auto& v : *it) out.push_back(static_cast<Id>(v.get<int64_t>()));
    }
    return out;
}
// Returns a reference into `j`, or to a shared empty array when the field is absent or not an
// array. The parsed document must therefore outlive the loop over the result, so never pass a
// temporary. The static gives the fallback a lifetime beyond this call.
const Json& Array(const Json& j, const char* field) {
    static const Json empty = Json::array();
    auto it = j.find(field);
    return it != j.end() && it->is_array() ? *it : empty;
}
ExtraObject Extra(const Json& e) {
    ExtraObject x;
    x.ObjectID = IdOf<ObjectID>(e, "ObjectID");
    x.AssetAttributeEffectTableSmall = Ref(e, "AssetAttributeEffectTableSmall");
    x.AssetAttributeEffectTableMedium = Ref(e, "AssetAttributeEffectTableMedium");
    x.AssetAttributeEffectTableLarge = Ref(e, "AssetAttributeEffectTableLarge");
    return x;
}

// Reads {"list":[...]} into a table, each row through `row`.
template <class Table, class Row>
void RegisterTable(Engine::DataAssetFactories& factories, const char* className, Row row) {
    // `row` is captured by value because the factory can run after the registering call has
    // returned.
    factories.Register(className, [row](std::string_view name, std::string_view json) {
        const Json doc = Json::parse(json);
        auto table = std::make_shared<Table>(std::string(name));
        for (const auto& item : Array(doc, "list")) {
            typename Table::EntityType e;
            // Unlike the other fields, the id is mandatory: at() throws when it is missing, and
            // the whole table fails rather than one row. Rows are appended in document order, and
            // a repeated id stays as a second row.
            e.id = static_cast<typename Table::KeyType>(item.at("id").get<int64_t>());
            row(item, e);
            table->list.push_back(std::move(e));
        }
        return table;
    });
}

PreloadObjectGroup Group(const Json& j) {
    PreloadObjectGroup g;
    g.ItemObjectIDs = Ids<ObjectID>(j, "ItemObjectIDs");
    g.EventCharacterObjectIDs = Ids<ObjectID>(j, "EventCharacterObjectIDs");
    g.EffectIDs = Ids<EffectID>(j, "EffectIDs");
    return g;
}

}  // namespace

void RegisterPoolTables(Engine::DataAssetFactories& factories) {
    RegisterTable<ObjectTable>(factories, "ObjectTable", [](const Json& j, ObjectTableEntity& e) {
        e.AssetReference = Ref(j, "AssetReference");
    });
    RegisterTable<EffectTable>(factories, "EffectTable", [](const Json& j, EffectTableEntity& e) {
        e.AssetReference = Ref(j, "AssetReference");
    });
    RegisterTable<PlayerSkillTable>(factories, "PlayerSkillTable", [](const Json& j, PlayerSkillTableEntity& e) {
        for (const auto& b : Array(j, "Bullets")) {
            PlayerSkillBullet x;
            x.ObjectID = IdOf<ObjectID>(b, "ObjectID");
            // The JSON keys say "Medium" where ToString writes "Middle", so a key can't be built
            // from the size's text.
            x.AssetBulletEffectTableSmall = Ref(b, "AssetBulletEffectTableSmall");
            x.AssetBulletEffectTableMedium = Ref(b, "AssetBulletEffectTableMedium");
            x.AssetBulletEffectTableLarge = Ref(b, "AssetBulletEffectTableLarge");
            e.Bullets.push_back(x);
        }
        e.EffectIDs = Ids<EffectID>(j, "EffectIDs");
    });
    RegisterTable<PlayerSkillCheckTable>(factories, "PlayerSkillCheckTable", [](const Json& j, PlayerSkillCheckTableEntity& e) {
        e.name = j.value("name", std::string());
    });
    RegisterTable<SpecialMoveCheckTable>(factories, "SpecialMoveCheckTable", [](const Json& j, SpecialMoveCheckTableEntity& e) {
        e.name = j.value("name", std::string());
        e.objectID = IdOf<ObjectID>(j, "objectID");
    });
    RegisterTable<BallSkillTable>(factories, "BallSkillTable", [](const Json& j, BallSkillTableEntity& e) {
        for (const auto& b : Array(j, "Balls")) {
            BallSkillBall x;
            x.ObjectID = IdOf<ObjectID>(b, "ObjectID");
            x.AssetBallEffectTable = Ref(b, "AssetBallEffectTable");
            x.PlayerSkillIDs = Ids<PlayerSkillID>(b, "PlayerSkillIDs");
            e.Balls.push_back(x);
        }
    });
    RegisterTable<EnemyExtraDataTable>(factories, "EnemyExtraDataTable",
                                       [](const Json& j, EnemyExtraDataTableEntity& e) {
                                           for (const auto& x : Array(j, "ExtraObjects")) e.ExtraObjects.push_back(Extra(x));
                                           e.EffectIDs = Ids<EffectID>(j, "EffectIDs");
                                       });
    RegisterTable<EnemySkillDataTable>(factories, "EnemySkillDataTable",
                                       [](const Json& j, EnemySkillDataTableEntity& e) {
                                           for (const auto& x : Array(j, "SkillObjects")) e.SkillObjects.push_back(Extra(x));
                                           e.EffectIDs = Ids<EffectID>(j, "EffectIDs");
                                       });
    RegisterTable<EnemyTurnSkillInfoIconResourceTable>(factories, "EnemyTurnSkillInfoIconResourceTable",
                                                       [](const Json& j, EnemyTurnSkillInfoIconResourceTableEntity& e) {
                                                           e.ImageSprite = Ref(j, "ImageSprite");
                                                       });
    RegisterTable<BulletResourceTable>(factories, "BulletResourceTable",
                                       [](const Json& j, BulletResourceTableEntity& e) {
                                           // Array order is kept, since callers pick a reference
                                           // by its index within the entity. With ["a", "b"],
                                           // index 1 is "b". A non-string entry throws instead of
                                           // being skipped, which would shift the later indices.
                                           for (const auto& r : Array(j, "AssetReferences"))
                                               e.AssetReferences.emplace_back(r.get<std::string>());
                                       });
    RegisterTable<PlayerObjectTable>(factories, "PlayerObjectTable", [](const Json& j, PlayerObjectTableEntity& e) {
        e.ObjectID = IdOf<ObjectID>(j, "ObjectID");
        e.IsMan = j.value("IsMan", false);
    });
    factories.Register("PreloadObjectTable", [](std::string_view name, std::string_view json) {
        const Json doc = Json::parse(json);
        auto table = std::make_shared<PreloadObjectTable>(std::string(name));
        // Either group may be left out, and its member then stays as the table's constructor made
        // it. A group that is present but lacks some arrays gets empty lists for those.
        if (auto it = doc.find("LocalAsset"); it != doc.end()) table->LocalAsset = Group(*it);
        if (auto it = doc.find("RemoteAsset"); it != doc.end()) table->RemoteAsset = Group(*it);
        return table;
    });
}

}  // namespace Ovani
