/*
 * Calls the factory registered under "Sprite" directly with JSON text, checking the size and color
 * of the picture it makes and that unusable data throws.
 */
#include <gtest/gtest.h>

#include "app/system/loading/SpriteAsset.h"
#include "engine/ui/Graphic.h"

namespace {

TEST(SpriteAssetTest, MakesAPictureOfTheGivenSizeAndRefusesBadData) {
    Engine::DataAssetFactories factories;
    Ovani::RegisterSpriteAssets(factories);
    const Engine::DataAssetFactories::Factory* make = factories.Find("Sprite");
    ASSERT_NE(make, nullptr);

    // The factory returns the general asset type, so the cast gives null if another kind of asset
    // was made.
    auto asset = std::dynamic_pointer_cast<Ovani::SpriteAsset>((*make)("tips1", R"({"width": 4, "height": 2, "color": [1, 0, 0, 1]})"));
    ASSERT_NE(asset, nullptr);
    ASSERT_NE(asset->sprite(), nullptr);
    EXPECT_EQ(asset->sprite()->rect().width, 4.0f);
    EXPECT_EQ(asset->sprite()->rect().height, 2.0f);
    Engine::Color color;
    ASSERT_TRUE(Engine::SpriteColor(*asset->sprite(), color));
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_EQ(color.g, 0.0f);

    // Each of these fails the load (the asset service turns the throw into a failed handle).
    for (const char* bad : {R"({"width": 0, "height": 2})", R"({"width": 4})", R"({"width": 4, "height": 2, "color": [1, 0]})",
                            R"({"width": 4, "height": 2, "color": "red"})", R"({"width": "4", "height": 2})", "not json"}) {
        EXPECT_ANY_THROW((*make)("bad", bad)) << bad;
    }
}

}  // namespace
