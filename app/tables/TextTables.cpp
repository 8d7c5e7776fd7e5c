/*
 * Turns the JSON of the text table and the three colour tables into table assets, with one reader
 * registered per class name. A reader parses the whole document, walks its "list" array and
 * appends one entity per row, in file order. A missing list, id or text leaves the reader as an
 * exception, so a half-filled table is not returned.
 */
#include "app/tables/TextTables.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string_view>

namespace Ovani {

namespace {

using Json = nlohmann::json;

const Json& List(const Json& doc) {
    auto it = doc.find("list");
    if (it == doc.end() || !it->is_array()) throw std::runtime_error("table without a list");
    return *it;
}

// Components in 0..1; a missing colour is the entity's default, opaque white.
Engine::Color ColorOf(const Json& row) {
    Engine::Color c(1.0f, 1.0f, 1.0f, 1.0f);
    auto it = row.find("Color");
    if (it == row.end()) return c;
    const Json& v = *it;
    // Only an absent key gives the default: a colour that is present but has three components, or
    // is null, throws.
    if (!v.is_array() || v.size() != 4) throw std::runtime_error("a colour is four numbers");
    c.r = v[0].get<float>();
    c.g = v[1].get<float>();
    c.b = v[2].get<float>();
    c.a = v[3].get<float>();
    return c;
}

template <class Table>
void RegisterColorTable(Engine::DataAssetFactories& factories, const char* className) {
    factories.Register(className, [](std::string_view name, std::string_view json) {
        const Json doc = Json::parse(json);
        auto table = std::make_shared<Table>(std::string(name));
        for (const Json& row : List(doc)) {
            typename Table::EntityType e;
            // The id is read as a plain number and then cast, so one reader serves both kinds of
            // key: 2 becomes UIColorID::Green in UIColorTable and stays 2 in the int32_t tables.
            e.id = static_cast<typename Table::KeyType>(row.at("id").get<int32_t>());
            e.Color = ColorOf(row);
            table->list.push_back(e);
        }
        return table;
    });
}

}  // namespace

void RegisterTextAndColorTables(Engine::DataAssetFactories& factories) {
    factories.Register("SystemTextTable", [](std::string_view name, std::string_view json) {
        const Json doc = Json::parse(json);
        auto table = std::make_shared<SystemTextTable>(std::string(name));
        for (const Json& row : List(doc)) {
            // The keys are capitalised here, unlike the "id" of the colour tables, and at() throws
            // when either is absent.
            table->list.push_back({row.at("Id").get<uint32_t>(), row.at("Text").get<std::string>()});
        }
        return table;
    });
    RegisterColorTable<UIColorTable>(factories, "UIColorTable");
    RegisterColorTable<UIPartsColorTable>(factories, "UIPartsColorTable");
    RegisterColorTable<UIFontColorTable>(factories, "UIFontColorTable");
}

}  // namespace Ovani
