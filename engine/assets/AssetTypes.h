#pragma once
// What a load of the asset package yields. Object assets are templates: loading one gives a
// PrefabAsset naming a registered builder, and instantiating it runs the builder. Text assets
// carry their bytes. Data assets (editor-made tables and the like) are made from their JSON by
// a factory registered under the class name the bundle gives; a bundle can name no other class,
// so downloaded data never selects code beyond what the program registered.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Object.h"

namespace Engine {

class PrefabAsset : public Object {
public:
    PrefabAsset(std::string name, std::string templateAddress)
        : Object(std::move(name)), templateAddress_(std::move(templateAddress)) {}
    // Names and addresses that outlive the asset (Engine::KeptNames), read in place.
    enum KeptTag { kKept };
    PrefabAsset(const std::string& keptName, const std::string& keptAddress, KeptTag) : keptAddress_(&keptAddress) {
        set_kept_name(keptName);
    }
    const std::string& templateAddress() const { return keptAddress_ ? *keptAddress_ : templateAddress_; }

private:
    std::string templateAddress_;
    const std::string* keptAddress_ = nullptr;
};

class TextAsset : public Object {
public:
    TextAsset(std::string name, std::string bytes) : Object(std::move(name)), bytes_(std::move(bytes)) {}
    const std::string& text() const { return bytes_; }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Base of data assets; a factory fills a subclass from JSON.
class DataAsset : public Object {
public:
    using Object::Object;
};

class DataAssetFactories {
public:
    // From the asset's JSON text; throwing or returning null fails the load.
    using Factory = std::function<std::shared_ptr<DataAsset>(std::string_view name, std::string_view json)>;

    void Register(std::string className, Factory factory) { factories_[std::move(className)] = std::move(factory); }
    const Factory* Find(std::string_view className) const {
        auto it = factories_.find(std::string(className));
        return it == factories_.end() ? nullptr : &it->second;
    }
    // The current world's factories.
    static DataAssetFactories& Current();

private:
    std::unordered_map<std::string, Factory> factories_;
};

}  // namespace Engine
