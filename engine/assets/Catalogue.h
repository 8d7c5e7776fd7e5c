#pragma once
// Content catalogues: tables from keys to resource locations. The file is JSON:
//   {"version":1,
//    "bundles":{"<id>":{"url":"bundles/a.bundle","size":123,"sha256":"<64 hex>"}},
//    "entries":[{"keys":["ui/a.prefab","<guid>"],"type":"template","bundle":"<id>","path":"a",
//                "deps":["<id>"]},
//               {"keys":["Default$$DLTarget$$"],"type":"group","deps":["<id>","<id>"]}]}
// A bundle's url is relative to the catalogue's own folder (or address). An entry's bundles are
// its own bundle and its deps; a group entry has only deps. Sizes and hashes are checked when a
// bundle is fetched: a bundle whose bytes do not match never enters the cache.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

struct BundleInfo {
    std::string id;
    std::string url;     // absolute: a file path for packaged bundles, an address for remote ones
    int64_t size = 0;
    std::string sha256;  // lower-case hex
    bool local = false;  // packaged with the application: never downloaded, never cached
};

struct ResourceLocation {
    std::string primaryKey;
    std::string internalId;  // the asset's path inside its bundle
    std::string type;        // template, text, data, group
    std::shared_ptr<const BundleInfo> bundle;  // none for a group
    std::vector<std::shared_ptr<const BundleInfo>> dependencies;

    // Every bundle the location needs, its own first, without repeats.
    std::vector<std::shared_ptr<const BundleInfo>> AllBundles() const;
    // Visits those bundles in that order, without gathering them.
    template <class F>
    void ForEachBundle(F&& visit) const {
        if (bundle) visit(bundle);
        for (size_t i = 0; i < dependencies.size(); ++i) {
            const auto& d = dependencies[i];
            if (bundle && d == bundle) continue;
            if (std::find(dependencies.begin(), dependencies.begin() + static_cast<std::ptrdiff_t>(i), d) !=
                dependencies.begin() + static_cast<std::ptrdiff_t>(i))
                continue;
            visit(d);
        }
    }
};

// A catalogue's table, edited in place by the asset service.
class ResourceLocationMap {
public:
    explicit ResourceLocationMap(std::string locatorId) : locatorId_(std::move(locatorId)) {}

    const std::string& LocatorId() const { return locatorId_; }
    std::unordered_map<std::string, std::vector<ResourceLocation>>& Locations() { return locations_; }
    const std::unordered_map<std::string, std::vector<ResourceLocation>>& Locations() const { return locations_; }
    bool Locate(const std::string& key, const ResourceLocation*& out) const;
    size_t size() const { return locations_.size(); }

    // Parses a catalogue; bundle urls resolve against `base` (a folder path or an address that
    // ends with "/"). Throws std::runtime_error with the reason on bad input.
    static std::shared_ptr<ResourceLocationMap> Parse(std::string_view json, const std::string& base, bool local,
                                                      std::string locatorId);

private:
    std::string locatorId_;
    std::unordered_map<std::string, std::vector<ResourceLocation>> locations_;
};

}  // namespace Engine
