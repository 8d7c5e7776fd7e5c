#pragma once
// The asset test world with the packaged catalogue of tests/fixtures/services and its table
// readers registered, and an asset manager that is up.
#include "../../assets/AssetFixture.h"
#include "app/tables/TextTables.h"
#include "engine/loop/Task.h"

namespace services_test {

class ServicesTest : public asset_test::AssetTest {
protected:
    ServicesTest() {
        package().SetPackagedCatalogue(std::filesystem::path(OVANI_FIXTURES_DIR) / "services/packaged/catalog.json");
        Ovani::RegisterTextAndColorTables(world_.Get<Engine::DataAssetFactories>());
        Engine::Templates::Current().Register("fixture/pooled", [](Engine::Scene& scene) {
            return scene.CreateObject("pooled");
        });
    }
    template <class T>
    T Run(Engine::Task<T> task, int maxFrames = 600) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }, maxFrames));
        if constexpr (!std::is_void_v<T>) return task.Result();
    }
};

}  // namespace services_test
