#pragma once
// A world with a 1/60 s loop, its folders under a fresh temporary root, the packaged catalogue
// and the content server of tests/fixtures/assets, the fixture templates, and an AssetManager.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "assets/AssetSystem/AssetManager.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/ContentTransport.h"
#include "engine/assets/FrameSteps.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"

namespace asset_test {

inline const std::string kContentBase = "http://content.test/";
inline const std::string kHost = "http://content.test/remote/Android";
inline const std::string kBadHost = "http://content.test/remote-bad/Android";

class AssetTest : public ::testing::Test {
protected:
    AssetTest() : scope_(world_) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-assets-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        world_.Get<Engine::ApplicationState>().SetRoot(root_);
        loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        const std::filesystem::path fixtures = std::filesystem::path(OVANI_FIXTURES_DIR) / "assets";
        transport_ = std::make_shared<Engine::FileTransport>(loop(), kContentBase, fixtures);
        package().SetTransport(transport_);
        package().SetPackagedCatalogue(fixtures / "packaged/aa/catalog.json");
        for (const char* name : {"dialog_local", "dialog_remote", "enemy", "bullet", "effect", "bulletpart"}) {
            const std::string objectName = name;
            Engine::Templates::Current().Register("fixture/" + objectName, [objectName](Engine::Scene& scene) {
                return scene.CreateObject(objectName);
            });
        }
    }
    ~AssetTest() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Makes the manager and waits until it is ready.
    Ovani::AssetSystem::AssetManager& StartManager() {
        auto* host = Engine::SceneObject::Create("AssetManager");
        manager_ = host->AddComponent<Ovani::AssetSystem::AssetManager>();
        EXPECT_TRUE(StepUntil([&] { return manager_->IsInitialized(); }));
        return *manager_;
    }

    template <class F>
    bool StepUntil(F done, int maxFrames = 600) {
        return frame_steps::StepUntil(loop(), done, maxFrames);
    }
    void Frames(int n) { frame_steps::Frames(loop(), n); }

    // Operations made and not released, besides the initialisation the manager keeps.
    size_t LiveOps() { return package().liveOperationCount() - 1; }

    Engine::PlayerLoop& loop() { return world_.Get<Engine::PlayerLoop>(); }
    Engine::AssetPackage& package() { return world_.Get<Engine::AssetPackage>(); }

    Engine::World world_;
    Engine::World::Scope scope_;
    std::filesystem::path root_;
    std::shared_ptr<Engine::FileTransport> transport_;
    Ovani::AssetSystem::AssetManager* manager_ = nullptr;
};

}  // namespace asset_test
