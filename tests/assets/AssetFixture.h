#pragma once
// A world with a 1/60 s loop, its folders under a fresh temporary root, the packaged catalogue
// and the content server of tests/fixtures/assets (read in-process, or over loopback HTTP or HTTPS), the
// fixture templates, and an AssetManager.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "assets/assetsystem/AssetManager.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/ContentTransport.h"
#include "engine/assets/FrameSteps.h"
#include "engine/assets/HttpContent.h"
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

using content_test::ContentKind;

class AssetTest : public ::testing::Test {
protected:
    explicit AssetTest(ContentKind kind = ContentKind::File) : scope_(world_) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-assets-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        world_.Get<Engine::ApplicationState>().SetRoot(root_);
        loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        const std::filesystem::path fixtures = std::filesystem::path(OVANI_FIXTURES_DIR) / "assets";
        if (kind == ContentKind::File) {
            transport_ = std::make_shared<Engine::FileTransport>(loop(), kContentBase, fixtures);
            package().SetTransport(transport_);
        } else {
            const OvaniTest::StaticMount good{"/content/remote/Android/", fixtures / "remote/Android"};
            if (kind == ContentKind::Https) certificates_ = std::make_unique<OvaniTest::TestCertificates>();
            http_ = std::make_unique<content_test::HttpContent>(
                world_,
                std::vector<OvaniTest::StaticMount>{good,
                                                    {"/content/remote-bad/Android/", fixtures / "remote-bad/Android"}},
                certificates_.get());
            // The larger bundle comes later, so a download is seen part-way as it is in the field.
            http_->Delay(good, good.prefix + "bundles/pool.bundle", 50);
            host_ = http_->baseUrl() + "/content/remote/Android";
            badHost_ = http_->baseUrl() + "/content/remote-bad/Android";
            package().SetTransport(http_->transport());
        }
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

    // The content hosts of the good and the tampered remote catalogue.
    const std::string& host() const { return host_; }
    const std::string& badHost() const { return badHost_; }

    Engine::PlayerLoop& loop() { return world_.Get<Engine::PlayerLoop>(); }
    Engine::AssetPackage& package() { return world_.Get<Engine::AssetPackage>(); }

    Engine::World world_;
    Engine::World::Scope scope_;
    std::filesystem::path root_;
    std::shared_ptr<Engine::FileTransport> transport_;  // File only
    std::unique_ptr<OvaniTest::TestCertificates> certificates_;  // Https only
    std::unique_ptr<content_test::HttpContent> http_;             // Http and Https
    std::string host_ = kHost, badHost_ = kBadHost;
    Ovani::AssetSystem::AssetManager* manager_ = nullptr;
};

}  // namespace asset_test
