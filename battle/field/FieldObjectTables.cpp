/*
 * Turns the JSON text of the ball tables into typed table objects through readers registered by
 * class name. RegisterTable holds the shared part, walking the list and reading ids, and a small
 * function for each table fills in the remaining fields.
 */
#include "battle/field/FieldObjectTables.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/assets/AssetTypes.h"

namespace Ovani {

namespace {

using Json = nlohmann::json;

// A missing or non-object field gives opaque white, and a missing channel gives 1: {"r": 0.5}
// becomes (0.5, 1, 1, 1).
Engine::Color ColorOf(const Json& j, const char* field) {
    Engine::Color c(1, 1, 1, 1);
    if (auto it = j.find(field); it != j.end() && it->is_object()) {
        c.r = it->value("r", 1.0f);
        c.g = it->value("g", 1.0f);
        c.b = it->value("b", 1.0f);
        c.a = it->value("a", 1.0f);
    }
    return c;
}

template <class Table, class Row>
void RegisterTable(Engine::DataAssetFactories& factories, const char* className, Row row) {
    // The row function is captured by copy, so the reader does not depend on this call's locals.
    factories.Register(className, [row](std::string_view name, std::string_view text) {
        const Json doc = Json::parse(text);
        auto table = std::make_shared<Table>(std::string(name));
        // Without a "list" array the result is an empty table, while malformed JSON throws from
        // the parse above.
        if (auto it = doc.find("list"); it != doc.end() && it->is_array()) {
            for (const auto& item : *it) {
                typename Table::EntityType e;
                // The id has no default: a row lacking it throws and the whole table fails to
                // load.
                e.id = static_cast<typename Table::KeyType>(item.at("id").get<int64_t>());
                row(item, e);
                // Rows keep the file's order, and duplicate ids are not filtered here.
                table->list.push_back(std::move(e));
            }
        }
        return table;
    });
}

}  // namespace

void RegisterFieldObjectTables(Engine::DataAssetFactories& factories) {
    RegisterTable<BallColorTable>(factories, "BallColorTable", [](const Json& j, BallColorTableEntity& e) {
        e.BeginBlinkColor = ColorOf(j, "BeginBlinkColor");
        e.EndBlinkColor = ColorOf(j, "EndBlinkColor");
        e.JustStartColor = ColorOf(j, "JustStartColor");
        e.JustEndColor = ColorOf(j, "JustEndColor");
    });
    RegisterTable<BallTable>(factories, "BallTable", [](const Json& j, BallTableEntity& e) {
        e.Template = Engine::AssetReference(j.value("Template", std::string()));
        e.IsReflect = j.value("IsReflect", false);
    });
}

}  // namespace Ovani
