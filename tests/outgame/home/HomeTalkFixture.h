#pragma once
// A world for the talk scenes and the home 3D scene: the client's packaged content (the home
// fixtures' settings and templates), the home content registered, the asset service up, the
// sound service up with the built-in cue sheet (so voices last their cue lengths), a screen canvas
// whose "AdventureRoot" shows the frames and a 3D locator for the buddy; 1/60 s frames and a
// seeded local random source.
#include <filesystem>
#include <string>
#include <vector>

#include "../../assets/AssetFixture.h"
#include "app/AppSoundManager.h"
#include "app/sound/CueSoundController.h"
#include "app/sound/SoundAssetManager.h"
#include "app/ui/UiKit.h"
#include "engine/device/Screen.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneManager.h"
#include "outgame/home/OutGameHomeAdventureManager.h"
#include "outgame/home/OutGameHomeTalkContent.h"

namespace home_test {

class HomeTalkTest : public asset_test::AssetTest {
protected:
    using Manager = Ovani::OutGame::OutGameHomeAdventureManager;

    HomeTalkTest() {
        package().SetPackagedCatalogue(std::filesystem::path(OVANI_FIXTURES_DIR) / "client/packaged/catalog.json");
        Ovani::OutGame::RegisterHomeTalkContent(world_);
        world_.Get<Engine::ScreenState>().SetResolution(1080, 1920);
        Engine::PresentationRandom::Current().InitState(49);
        StartManager();
        auto* host = Engine::SceneObject::Create("Sound");
        sounds_ = host->AddComponent<Framework::Sound::SoundAssetManager>();
        sounds_->installTargetPath = root_ / "install";
        sounds_->streamingAssetsPath = std::filesystem::path(OVANI_FIXTURES_DIR) / "sound/packaged";
        controller_ = host->AddComponent<Framework::Sound::CueSoundController>();
        sound_ = host->AddComponent<Ovani::AppSoundManager>();
        sound_->soundController = Engine::Ref<Framework::Sound::CueSoundController>(controller_);
        controller_->DecrypterKey = "1234567890123456";
        Ovani::AppSoundManager::Initialize();
        sounds_->Initialize(false);
        EXPECT_TRUE(StepUntil([&] { return sounds_->GetCueInfo("vo_home_0070_01") != nullptr; }));
        canvas = Ovani::Ui::ScreenCanvas(scene(), "Canvas");
        showRoot = Ovani::Ui::Node(canvas, "AdventureRoot");
        locator3d = Engine::SceneObject::Create("HomeAdv3dLocator");
    }
    ~HomeTalkTest() override { Manager::Destory(); }

    Engine::Scene& scene() { return world_.Get<Engine::SceneManager>().GetActiveScene(); }

    // The manager with these scenes loaded.
    Manager& Load(std::vector<uint32_t> ids) {
        Manager::Init(showRoot, locator3d);
        auto load = Manager::Instance()->LoadResource(std::move(ids));
        EXPECT_TRUE(StepUntil([&] { return load.IsCompleted(); }, 600));
        EXPECT_FALSE(load.IsFaulted());
        return *Manager::Instance();
    }

    // Plays the scene and steps until its in clip is over (the faces are shown).
    Manager& PlayToEvents(Manager& m, uint32_t id) {
        EXPECT_TRUE(m.Play(id, false));
        EXPECT_TRUE(StepUntil([&] {
            auto* f = m.currentFrame();
            return f && f->FaceCanvasGroup()->alpha() == 1.0f;
        }, 120));
        return m;
    }

    float Seconds(int frames) const { return static_cast<float>(frames) / 60.0f; }
    // Frames until the scene ends.
    int FramesUntilIdle(Manager& m, int maxFrames = 1200) {
        int n = 0;
        while (m.IsPlay() && n < maxFrames) {
            Frames(1);
            ++n;
        }
        return n;
    }

    Framework::Sound::SoundAssetManager* sounds_ = nullptr;
    Framework::Sound::CueSoundController* controller_ = nullptr;
    Ovani::AppSoundManager* sound_ = nullptr;
    Engine::SceneObject* canvas = nullptr;
    Engine::SceneObject* showRoot = nullptr;
    Engine::SceneObject* locator3d = nullptr;
};

}  // namespace home_test
