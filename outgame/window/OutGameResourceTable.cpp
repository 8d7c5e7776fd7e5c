/*
 * Gives the data asset factories a reader that parses a table's JSON text, turns each row of its
 * "list" array into an entity, in file order, and returns the table under the name it was asked
 * for.
 */
#include "outgame/window/OutGameResourceTable.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetTypes.h"

namespace Ovani::OutGame {

void RegisterOutGameResourceTable(Engine::DataAssetFactories& factories) {
    factories.Register("OutGameResourceTable", [](std::string_view name, std::string_view json) {
        const nlohmann::json doc = nlohmann::json::parse(json);
        auto list = doc.find("list");
        if (list == doc.end() || !list->is_array()) throw std::runtime_error("OutGameResourceTable without a list");
        auto table = std::make_shared<OutGameResourceTable>(std::string(name));
        for (const auto& row : *list) {
            // A missing or mistyped field throws out of at() or get(), so one bad row fails the
            // whole table.
            OutGameResourceTableEntity e;
            e.id = static_cast<OutGameResourceID>(row.at("id").get<int32_t>());
            e.AssetReference = Engine::AssetReference(row.at("AssetReference").get<std::string>());
            table->list.push_back(std::move(e));
        }
        return table;
    });
}

}  // namespace Ovani::OutGame
