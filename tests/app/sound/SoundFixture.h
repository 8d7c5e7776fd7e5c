/*
 * Builds the chain in its constructor: world, root folder, fixed clock, transport, then the two
 * components. Just one of transport_ and http_ is set; SetStatus picks between them and base()
 * hides the difference, so a case can run unchanged on both. Time moves through StepUntil, Frames
 * and Reach, which run the loop.
 */
#pragma once
// A world with a 1/60 s loop, its folders under a fresh temporary root, the sound server of
// tests/fixtures/sound (read in-process, or over loopback HTTP), and a sound asset manager and
// controller.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/sound/CueSoundController.h"
#include "app/sound/SoundAssetManager.h"
#include "engine/assets/ContentTransport.h"
#include "engine/assets/FrameSteps.h"
#include "engine/assets/HttpContent.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneObject.h"

namespace sound_test {

inline const std::string kBase = "http://sound.test/";

using content_test::ContentKind;

class SoundTest : public ::testing::Test {
protected:
    explicit SoundTest(ContentKind kind = ContentKind::File) : scope_(world_) {
        // mkdtemp writes the final name over the X characters, so it needs a modifiable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-sound-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        world_.Get<Engine::ApplicationState>().SetRoot(root_);
        loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        fixtures_ = std::filesystem::path(OVANI_FIXTURES_DIR) / "sound";
        std::shared_ptr<Engine::ContentTransport> transport;
        if (kind == ContentKind::File) {
            transport_ = std::make_shared<Engine::FileTransport>(loop(), kBase, fixtures_);
            // The typed pointer is kept for SetStatus and requests(); the manager gets the general
            // one.
            transport = transport_;
        } else {
            std::vector<OvaniTest::StaticMount> mounts;
            // Over HTTP only these folders are served. A new fixture folder must be added here,
            // while the in-process transport sees it at once.
            for (const char* folder : {"server", "server-bad", "server-unsafe"}) {
                mounts.push_back({std::string("/sound/") + folder + "/", fixtures_ / folder});
            }
            http_ = std::make_unique<content_test::HttpContent>(world_, std::move(mounts));
            base_ = http_->baseUrl() + "/sound/";
            transport = http_->transport();
        }
        auto* host = Engine::SceneObject::Create("Sound");
        assets_ = host->AddComponent<Framework::Sound::SoundAssetManager>();
        // SoundFolder() builds on this path, so the two must change together.
        assets_->installTargetPath = root_ / "install";
        assets_->streamingAssetsPath = fixtures_ / "packaged";
        assets_->transport = transport;
        controller_ = host->AddComponent<Framework::Sound::CueSoundController>();
    }
    ~SoundTest() override {
        // With an error code remove_all reports failure without throwing, which in a destructor
        // would end the process.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // The URL the fixture folders hang under ("<base>server/", "<base>server-bad/", ...).
    const std::string& base() const { return base_; }
    // Answers the file (relative to base()) with this status and no body.
    void SetStatus(const std::string& relativePath, int status) {
        // "server/a.acb" is passed on as it is in-process and becomes "/sound/server/a.acb" over
        // HTTP.
        if (transport_) {
            transport_->SetStatus(relativePath, status);
        } else {
            http_->SetStatus("/sound/" + relativePath, status);
        }
    }

    std::filesystem::path SoundFolder() const { return root_ / "install" / "RemoteSoundAssets"; }
    // A file that cannot be opened reads as an empty string.
    std::string ReadFile(const std::filesystem::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Creates missing folders and replaces old content; the stream is closed before the method
    // returns.
    void WriteFile(const std::filesystem::path& p, const std::string& text) const {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // 600 frames of 1/60 s are 10 s of loop time.
    template <class F>
    bool StepUntil(F done, int maxFrames = 600) {
        return frame_steps::StepUntil(loop(), done, maxFrames);
    }
    void Frames(int n) { frame_steps::Frames(loop(), n); }
    using Status = Framework::Sound::SoundAssetManager::Status;
    // Compares for equality, so it returns false when the manager settles in another status, such
    // as Error.
    bool Reach(Status s) {
        return StepUntil([&] { return assets_->status() == s; });
    }

    Engine::PlayerLoop& loop() { return world_.Get<Engine::PlayerLoop>(); }
    Engine::AudioEngine& audio() { return world_.Get<Engine::AudioEngine>(); }

    Engine::World world_;
    // Declared after world_, so it is built after the world and ends before it.
    Engine::World::Scope scope_;
    std::filesystem::path root_, fixtures_;
    std::shared_ptr<Engine::FileTransport> transport_;  // File only
    std::unique_ptr<content_test::HttpContent> http_;    // Http only
    std::string base_ = kBase;
    Framework::Sound::SoundAssetManager* assets_ = nullptr;
    Framework::Sound::CueSoundController* controller_ = nullptr;
};

}  // namespace sound_test
