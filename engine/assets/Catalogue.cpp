/*
 * Turns a catalogue's JSON into a location map and answers look-ups in it. Parsing builds the
 * bundle table first and then resolves the entries against it, so a location holds shared pointers
 * to checked bundle records and not bare ids. The helpers at the top refuse urls, ids and hashes
 * of the wrong shape before a record is stored. An error anywhere throws, and the half-built map
 * is dropped with it, so a caller gets a whole catalogue or none.
 */
#include "engine/assets/Catalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "engine/assets/AssetReference.h"

namespace Engine {

namespace {

// A bundle url in a catalogue is a plain relative path: it may not leave the catalogue's
// folder, name another host or carry a scheme.
bool IsPlainRelativePath(const std::string& path) {
    // The colon test refuses schemes and drive letters alike; a query or fragment mark would
    // change what an address means once the base is put in front.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos || path.find('?') != std::string::npos ||
        path.find('#') != std::string::npos)
        return false;
    std::stringstream parts(path);
    std::string part;
    // Whole parts are compared, so "a/../b" and "a//b" fail while "a..b/c" passes.
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return true;
}

// Bundle ids name files in the cache: plain names only.
bool IsPlainId(const std::string& id) {
    // "." and ".." consist of allowed characters, so the test below would let them through; they
    // are refused by name.
    if (id.empty() || id.size() > 128 || id == "." || id == "..") return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
               c == '.';
    });
}

// Upper-case digits are refused, which leaves one spelling for each hash.
bool IsSha256Hex(const std::string& s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

bool AssetReference::IsValidRuntimeKey(std::string_view key) {
    if (key.empty()) return false;
    return std::none_of(key.begin(), key.end(), [](char c) { return c == '\0' || c == '\n' || c == '\r'; });
}

std::vector<std::shared_ptr<const BundleInfo>> ResourceLocation::AllBundles() const {
    std::vector<std::shared_ptr<const BundleInfo>> out;
    ForEachBundle([&out](const std::shared_ptr<const BundleInfo>& b) { out.push_back(b); });
    return out;
}

// The first location listed under the key wins. On false, `out` is left untouched; on true it
// points into the map, so it must not be used after that key's list is changed or removed.
bool ResourceLocationMap::Locate(const std::string& key, const ResourceLocation*& out) const {
    auto it = locations_.find(key);
    if (it == locations_.end() || it->second.empty()) return false;
    out = &it->second.front();
    return true;
}

std::shared_ptr<ResourceLocationMap> ResourceLocationMap::Parse(std::string_view json, const std::string& base,
                                                                bool local, std::string locatorId) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("catalogue is not JSON: ") + e.what());
    }
    if (!doc.is_object()) throw std::runtime_error("catalogue is not a JSON object");
    auto map = std::make_shared<ResourceLocationMap>(std::move(locatorId));
    std::unordered_map<std::string, std::shared_ptr<const BundleInfo>> bundles;
    if (auto b = doc.find("bundles"); b != doc.end()) {
        if (!b->is_object()) throw std::runtime_error("catalogue \"bundles\" is not an object");
        for (auto it = b->begin(); it != b->end(); ++it) {
            const auto& v = it.value();
            if (!v.is_object()) throw std::runtime_error("bundle " + it.key() + " is not an object");
            if (!IsPlainId(it.key())) throw std::runtime_error("bundle id \"" + it.key() + "\" is not a plain name");
            auto info = std::make_shared<BundleInfo>();
            info->id = it.key();
            const std::string url = v.value("url", std::string());
            if (!IsPlainRelativePath(url)) throw std::runtime_error("bundle " + it.key() + " has a bad url");
            // Plain joining, with no separator added: "aa/" and "bundles/a.bundle" give
            // "aa/bundles/a.bundle".
            info->url = base + url;
            // The presence test comes first because indexing a const JSON object by a missing key
            // is undefined. Fractions are refused, zero is accepted.
            if (!v.contains("size") || !v["size"].is_number_integer() || v["size"].get<int64_t>() < 0)
                throw std::runtime_error("bundle " + it.key() + " has a bad size");
            info->size = v["size"].get<int64_t>();
            // A missing hash reads as empty and fails the length test, so the field is in effect
            // required.
            info->sha256 = v.value("sha256", std::string());
            if (!IsSha256Hex(info->sha256)) throw std::runtime_error("bundle " + it.key() + " has a bad sha256");
            info->local = local;
            bundles[info->id] = std::move(info);
        }
    }
    // Hands out the one record made for an id. ForEachBundle drops repeats by comparing pointers,
    // which works because equal ids share a record here.
    auto bundleOf = [&](const nlohmann::json& id) -> std::shared_ptr<const BundleInfo> {
        if (!id.is_string()) throw std::runtime_error("bundle id is not a string");
        auto it = bundles.find(id.get<std::string>());
        if (it == bundles.end()) throw std::runtime_error("unknown bundle " + id.get<std::string>());
        return it->second;
    };
    if (auto e = doc.find("entries"); e != doc.end()) {
        if (!e->is_array()) throw std::runtime_error("catalogue \"entries\" is not an array");
        for (const auto& entry : *e) {
            if (!entry.is_object() || !entry.contains("keys") || !entry["keys"].is_array())
                throw std::runtime_error("catalogue entry without keys");
            ResourceLocation loc;
            loc.type = entry.value("type", std::string());
            if (loc.type != "template" && loc.type != "text" && loc.type != "data" && loc.type != "picture" &&
                loc.type != "group")
                throw std::runtime_error("catalogue entry of unknown type \"" + loc.type + "\"");
            loc.internalId = entry.value("path", std::string());
            if (loc.type != "group") {
                if (!entry.contains("bundle")) throw std::runtime_error("asset entry without a bundle");
                loc.bundle = bundleOf(entry["bundle"]);
            }
            if (auto d = entry.find("deps"); d != entry.end()) {
                if (!d->is_array()) throw std::runtime_error("entry deps is not an array");
                for (const auto& id : *d) loc.dependencies.push_back(bundleOf(id));
            }
            // The first key becomes the primary key of the copies stored under all the entry's
            // keys: with ["a","b"], looking up "b" gives a location whose primary key is "a". A
            // key used by several entries gathers their locations in file order, which decides the
            // one Locate returns.
            bool first = true;
            for (const auto& key : entry["keys"]) {
                if (!key.is_string() || key.get<std::string>().empty())
                    throw std::runtime_error("catalogue key is not a string");
                if (first) loc.primaryKey = key.get<std::string>();
                first = false;
                map->Locations()[key.get<std::string>()].push_back(loc);
            }
        }
    }
    return map;
}

}  // namespace Engine
