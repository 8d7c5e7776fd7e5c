#pragma once
// The asset test world with the catalogue of tests/fixtures/loading (overlay root, ripple and tip
// pictures), the templates and the picture class registered, and an asset manager that is up.
#include "../../../assets/AssetFixture.h"
#include "app/system/loading/LoadingRootTemplate.h"
#include "app/system/loading/SpriteAsset.h"
#include "app/system/touch/TouchEffectManager.h"
#include "engine/loop/Task.h"

namespace loading_test {

class LoadingTest : public asset_test::AssetTest {
protected:
    LoadingTest() {
        package().SetPackagedCatalogue(std::filesystem::path(OVANI_FIXTURES_DIR) / "loading/packaged/catalog.json");
        Ovani::RegisterSpriteAssets(world_.Get<Engine::DataAssetFactories>());
        Ovani::LoadingRootTemplate::Register(Engine::Templates::Current());
        Ovani::TouchEffectTemplate::Register(Engine::Templates::Current());
    }
    template <class T>
    T Run(Engine::Task<T> task, int maxFrames = 600) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }, maxFrames));
        if constexpr (!std::is_void_v<T>) return task.Result();
    }
};

}  // namespace loading_test
