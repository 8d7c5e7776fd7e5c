#pragma once
// A packaged catalogue written for one test: pictures (sprite data assets), data tables and
// templates (registered builders) under the addresses the test names, and an asset manager over
// it. The catalogue knows exactly those keys, so an address left out is one it does not have.
#include <openssl/evp.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/system/loading/SpriteAsset.h"
#include "assets/assetsystem/AssetManager.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/AssetTypes.h"
#include "engine/device/Application.h"
#include "engine/scene/Templates.h"
#include "battle/player/BattleWorld.h"

namespace OvaniTest {

class BattleAssetsTest : public BattleWorldTest {
protected:
    BattleAssetsTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-battle-assets-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        world_.Get<Engine::ApplicationState>().SetRoot(root_);
        Ovani::RegisterSpriteAssets(Engine::DataAssetFactories::Current());
    }
    ~BattleAssetsTest() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // A picture at an address; `shade` tells pictures apart (its red channel).
    void Picture(const std::string& address, float shade = 1.0f) {
        Data(address, "Sprite", {{"width", 8}, {"height", 8}, {"color", {shade, 0.0, 0.0, 1.0}}});
    }
    void Data(const std::string& address, const std::string& className, nlohmann::json value) {
        Add(address, {{"type", "data"}, {"class", className}, {"value", std::move(value)}}, "data");
    }
    // Binary bytes at an address, given as base64.
    void Bytes(const std::string& address, const std::string& base64) {
        Add(address, {{"type", "text"}, {"base64", base64}}, "text");
    }
    // A template at an address, built by `builder` (registered under the same name).
    void Template(const std::string& address, Engine::Templates::Builder builder) {
        const std::string key = Ovani::AssetSystem::AssetManager::PathToAddress(address);
        Engine::Templates::Current().Register("test/" + key, std::move(builder));
        Add(address, {{"type", "template"}, {"template", "test/" + key}}, "template");
    }

    // Writes the catalogue, starts the manager and waits until it is ready.
    Ovani::AssetSystem::AssetManager& StartAssets() {
        const std::string bundle = nlohmann::json{{"assets", assets_}}.dump();
        std::filesystem::create_directories(root_ / "aa" / "bundles");
        std::ofstream(root_ / "aa" / "bundles" / "test.bundle", std::ios::binary) << bundle;
        nlohmann::json catalogue = {{"version", 1},
                                    {"bundles", {{"test", {{"url", "bundles/test.bundle"}, {"size", bundle.size()}, {"sha256", Sha256(bundle)}}}}},
                                    {"entries", entries_}};
        std::ofstream(root_ / "aa" / "catalog.json") << catalogue.dump();
        world_.Get<Engine::AssetPackage>().SetPackagedCatalogue(root_ / "aa" / "catalog.json");
        auto* host = Make("AssetManager");
        assets_manager_ = host->AddComponent<Ovani::AssetSystem::AssetManager>();
        StepUntil([&] { return assets_manager_->IsInitialized(); });
        EXPECT_TRUE(assets_manager_->IsInitialized());
        return *assets_manager_;
    }

    template <class F>
    bool StepUntil(F done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    std::filesystem::path root_;
    Ovani::AssetSystem::AssetManager* assets_manager_ = nullptr;

private:
    void Add(const std::string& address, nlohmann::json asset, const std::string& type) {
        const std::string key = Ovani::AssetSystem::AssetManager::PathToAddress(address);
        const std::string path = "a" + std::to_string(entries_.size());
        assets_[path] = std::move(asset);
        entries_.push_back({{"keys", {key}}, {"type", type}, {"bundle", "test"}, {"path", path}});
    }
    static std::string Sha256(const std::string& bytes) {
        unsigned char digest[32];
        unsigned int length = 0;
        EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
        static const char* hex = "0123456789abcdef";
        std::string out;
        for (unsigned i = 0; i < length; ++i) {
            out += hex[digest[i] >> 4];
            out += hex[digest[i] & 15];
        }
        return out;
    }

    nlohmann::json assets_ = nlohmann::json::object();
    nlohmann::json entries_ = nlohmann::json::array();
};

}  // namespace OvaniTest
