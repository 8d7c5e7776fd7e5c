#pragma once
// The out-game test world: the client's packaged content (system UI, loading overlays and the
// out-game's templates and resource table), the back key, the system dialogs and the loading
// overlays as the root scene sets them up, the out-game scene registered with the stand-ins,
// assets that arrive a few frames late, and helpers to enter the out-game and read its counts.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../app/system/SystemUiFixture.h"
#include "app/SystemTimeManager.h"
#include "app/system/loading/LoadingRootTemplate.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "app/system/loading/SpriteAsset.h"
#include "app/system/touch/TouchEffectManager.h"
#include "data/user/UserDataManager.h"
#include "engine/scene/SceneManager.h"
#include "kit/icons/charm/CharmIconFactory.h"
#include "kit/icons/deck/DeckIconFactory.h"
#include "outgame/standin/OutGameStandInParts.h"
#include "outgame/standin/OutGameStandInScreens.h"
#include "outgame/window/OutGameScene.h"
#include "outgame/window/OutGameUIFooterPresenter.h"
#include "outgame/window/OutGameUIHeaderPresenter.h"
#include "outgame/window/OutGameUIManager.h"

namespace outgame_test {

class OutGameTest : public system_ui_test::SystemUiTest {
protected:
    OutGameTest() {
        package().SetPackagedCatalogue(std::filesystem::path(OVANI_FIXTURES_DIR) / "client/packaged/catalog.json");
        Ovani::RegisterSpriteAssets(world_.Get<Engine::DataAssetFactories>());
        Ovani::LoadingRootTemplate::Register(Engine::Templates::Current());
        Ovani::TouchEffectTemplate::Register(Engine::Templates::Current());
        Ovani::OutGame::RegisterOutGameScene(world_);
        Ovani::OutGame::ProvideOutGameStandIns(world_);
        Ovani::CharmIconFactory::RegisterTemplates(Engine::Templates::Current());
        Ovani::DeckIconFactory::RegisterTemplates(Engine::Templates::Current());
    }

    // The services the out-game runs over, up; the asset loads then finish a few frames late.
    void StartServices() {
        StartAll();
        loading = Ovani::LoadingWindowManager::Create(Engine::SceneObject::Create("LoadingWindowManager"),
                                                     Engine::AssetReference("loading-root"));
        ASSERT_TRUE(StepUntil([&] { return loading->IsInitialized(); }));
        Ovani::AssetSystem::AssetManager::Instance()->LoadDelayTime = 2.0f / 60.0f;
    }

    // Builds the out-game scene over the services (as its scene load would) and waits for its
    // first frame change to end.
    Ovani::OutGame::OutGameUIManager& Enter() {
        {
            Engine::SceneManager::ActivationScope wake(world_.Get<Engine::SceneManager>());
            Ovani::OutGame::BuildOutGameScene(scene());
        }
        EXPECT_TRUE(StepUntil([] {
            auto* m = Ovani::OutGame::OutGameUIManager::Instance();
            return m && (m->IsStarted() || m->startTask().IsFaulted());
        }, 1200));
        manager = Ovani::OutGame::OutGameUIManager::Instance();
        return *manager;
    }

    template <class T>
    T Run(Engine::Task<T> task, int maxFrames = 600) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }, maxFrames));
        EXPECT_FALSE(task.IsFaulted());
        if constexpr (!std::is_void_v<T>) return task.Result();
    }

    // Loads the window and shows it, as an opener does on its first use.
    template <class P>
    void Open(const std::shared_ptr<P>& presenter) {
        Run(presenter->LoadWindow());
        Run(presenter->Show(true));
    }

    // The counts every case ends with at 0.
    int BackKeyBlocks() const { return backKey ? backKey->invalidCount() : -1; }
    int Loading() const { return loading ? loading->loadingCount() : -1; }

    Ovani::OutGame::OutGameStandInState& state() { return Ovani::OutGame::StandInState(); }
    std::vector<std::string>& calls() { return state().calls; }
    Ovani::Utility::UserDataManager& user() { return Ovani::Utility::UserDataManager::Instance(); }
    Ovani::OutGame::StandInFrameFactory& frames() {
        return static_cast<Ovani::OutGame::StandInFrameFactory&>(*world_.Find<Ovani::OutGame::IOutGameFrameFactory>());
    }
    // The bars the manager made.
    Ovani::OutGame::OutGameUIHeaderPresenter* header() const {
        return manager ? dynamic_cast<Ovani::OutGame::OutGameUIHeaderPresenter*>(manager->headerPresenter.get()) : nullptr;
    }
    Ovani::OutGame::OutGameUIFooterPresenter* footer() const {
        return manager ? dynamic_cast<Ovani::OutGame::OutGameUIFooterPresenter*>(manager->footerPresenter.get()) : nullptr;
    }
    // The server clock at this hour of a day (UTC+9).
    void SetHour(int hour, int minute) {
        // 2026-01-05 00:00 UTC+9 is 2026-01-04 15:00 UTC.
        const uint64_t midnight = 1767538800ull;
        Ovani::SystemTimeManager::Instance().SetSystemTime(midnight + static_cast<uint64_t>(hour * 3600 + minute * 60));
    }

    Ovani::LoadingWindowManager* loading = nullptr;
    Ovani::OutGame::OutGameUIManager* manager = nullptr;
};

// The services up at noon; every case ends with no back-key block and no loading indicator left.
class OutGameServicesTest : public OutGameTest {
protected:
    void SetUp() override {
        StartServices();
        SetHour(12, 0);
    }
    void TearDown() override {
        EXPECT_EQ(BackKeyBlocks(), 0);
        EXPECT_EQ(Loading(), 0);
    }
};

}  // namespace outgame_test
