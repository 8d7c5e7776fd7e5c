#pragma once
// The asset test world with the icons' catalogue of tests/fixtures/icons (the card, item, charm
// and deck icon templates and the fixture pictures), those templates registered, a 1080 x 1920
// screen with one canvas, and an asset manager that is up. Loads can be made late, failed or hung per address
// through the package's faults, and its live operations counted.
#include <string>

#include "../../assets/AssetFixture.h"
#include "app/ui/UiKit.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiDriver.h"
#include "kit/icons/card/CardIconFactory.h"
#include "kit/icons/IconSpriteLoader.h"
#include "kit/icons/charm/CharmIconFactory.h"
#include "kit/icons/deck/DeckIconFactory.h"
#include "kit/icons/item/ItemIconFactory.h"

namespace icon_test {

class IconTest : public asset_test::AssetTest {
protected:
    IconTest() : ui(world_) {
        package().SetPackagedCatalogue(std::filesystem::path(OVANI_FIXTURES_DIR) / "icons/packaged/catalog.json");
        Ovani::CardIconFactory::RegisterTemplates(Engine::Templates::Current());
        Ovani::ItemIconFactory::RegisterTemplates(Engine::Templates::Current());
        Ovani::CharmIconFactory::RegisterTemplates(Engine::Templates::Current());
        Ovani::DeckIconFactory::RegisterTemplates(Engine::Templates::Current());
        world_.Get<Engine::ScreenState>().SetResolution(1080, 1920);
        StartManager();
        canvas = Ovani::Ui::ScreenCanvas(scene(), "Canvas");
    }
    ~IconTest() override {
        Ovani::CardIconFactory::Destory();
        Ovani::ItemIconFactory::Destory();
        Ovani::CharmIconFactory::Destory();
        Ovani::DeckIconFactory::Destory();
        Ovani::IconSpriteLoader::Destory();
    }

    Engine::Scene& scene() { return world_.Get<Engine::SceneManager>().GetActiveScene(); }

    // The catalogue key of an address, as faults name it.
    static std::string Key(const std::string& address) {
        return Ovani::AssetSystem::AssetManager::PathToAddress(address);
    }
    void Fault(const std::string& address, Engine::AssetFault fault, int frames = 0) {
        package().SetFault(Key(address), fault, frames);
    }
    static std::string PartAddress(Ovani::CardIconPartsTemplateFlag kind) {
        return std::string(Ovani::CardIconUtil::PartsLoadPath(
            Ovani::CardIconUtil::SlotOfBit(Ovani::SingleBit(Ovani::ToMask(kind)))));
    }
    static std::string BaseAddress() {
        return std::string(Ovani::CardIconUtil::PartsLoadPath(Ovani::CardIconPartsTemplateID::IconBase));
    }

    // The started card icon factory.
    Ovani::CardIconFactory& StartCards(int capacity = Ovani::CardIconFactory::DefaultCacheCapacity) {
        return Start<Ovani::CardIconFactory>(capacity);
    }
    // A started factory of a kind (card, item, charm, deck).
    template <class Factory>
    Factory& Start(int capacity = Factory::DefaultCacheCapacity) {
        auto init = Factory::Init(capacity);
        EXPECT_TRUE(StepUntil([&] { return init.IsCompleted(); }));
        EXPECT_TRUE(init.Result());
        return *Factory::Instance();
    }
    // The pixel at (0, 0) of an icon's picture: red carries the fixture picture's seed % 251.
    static int Seed(const Ovani::BaseIconView* icon) { return Seed(icon ? icon->sprite() : nullptr); }
    static int Seed(const std::shared_ptr<Engine::Sprite>& sprite) {
        if (!sprite || !sprite->texture()) return -1;
        return sprite->texture()->GetPixel32(0, 0).r;
    }

    Engine::UiDriver ui;
    Engine::SceneObject* canvas = nullptr;
};

}  // namespace icon_test
