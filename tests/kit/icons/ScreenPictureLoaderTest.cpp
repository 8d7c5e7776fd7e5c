// The screen picture loaders: one load per key, pictures by key once loading ends, the missing
// emblem warned of at request and at get, and the addresses made from ids staying catalogue keys.
#include <string>

#include "IconFixture.h"
#include "engine/core/Debug.h"
#include "kit/loaders/ScreenPictureLoader.h"

using namespace Ovani;

namespace {

class ScreenPictureLoaderTest : public icon_test::IconTest {
protected:
    template <class L>
    bool Loaded(L& loader) {
        return StepUntil([&] { return !loader.IsLoading(); }, 30);
    }
    static int SeedOf(const std::shared_ptr<Engine::Sprite>& s) {
        return s && s->texture() ? s->texture()->GetPixel32(0, 0).r : -1;
    }
};

TEST_F(ScreenPictureLoaderTest, EachLoaderShowsItsPictureByKeyAndTheSameKeyLoadsOnce) {
    EXPECT_EQ(GachaResourceLoader::MainTextureAddress(12), "GachaBanners/BigBanners/gch00012/banner_gacha_big00012.png");
    EXPECT_EQ(EmblemResourceLoader::EmblemAddress(3), "Emblems/emb0000003/emb0000003.png");
    GachaResourceLoader gacha;
    EXPECT_FALSE(gacha.IsLoading());
    const size_t before = manager_->liveHandleCount();
    gacha.RequestLoadGachaMainTextures({12, 12, 40});
    EXPECT_EQ(manager_->liveHandleCount(), before + 2);
    ShopResourceLoader shop;
    shop.RequestLoadShopTradeBanner(1);
    LoginBonusResourceLoader login;
    login.RequestLoadLoginBonusTexture(1);
    EmblemResourceLoader emblems;
    emblems.RequestLoadEmblem(3);
    ASSERT_TRUE(Loaded(gacha) && Loaded(shop) && Loaded(login) && Loaded(emblems));
    EXPECT_EQ(SeedOf(gacha.GetGachaMainTextureSprite(12)), 201);
    EXPECT_FALSE(gacha.GetGachaMainTextureSprite(40));  // no such banner: none, no warning of the loader
    EXPECT_EQ(SeedOf(shop.GetShopTradeBannerSprite(1)), 202);
    EXPECT_EQ(SeedOf(login.GetLoginBonusUpperTitleTextureSprite(1)), 203);
    EXPECT_EQ(SeedOf(login.GetLoginBonusLowerTitleTextureSprite(1)), 205);
    EXPECT_EQ(SeedOf(emblems.GetEmblemSprite(3)), 204);
    // Disposing releases everything; the next request loads again.
    gacha.Dispose();
    EXPECT_FALSE(gacha.IsLoading());
    Engine::LogCapture log;
    EXPECT_FALSE(gacha.GetGachaMainTextureSprite(12));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "読み込みがリクエストされていません => gachaGroupId: 12"));
    gacha.RequestLoadGachaMainTexture(12);
    ASSERT_TRUE(Loaded(gacha));
    EXPECT_EQ(SeedOf(gacha.GetGachaMainTextureSprite(12)), 201);
}

TEST_F(ScreenPictureLoaderTest, AMissingEmblemIsWarnedOfAtRequestAndAtGet) {
    EmblemResourceLoader emblems;
    Engine::LogCapture log;
    emblems.RequestLoadEmblem(99);
    EXPECT_FALSE(emblems.IsLoading());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "画像がありません Emblems/emb0000099/emb0000099.png"));
    EXPECT_FALSE(emblems.GetEmblemSprite(99));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "読み込みがリクエストされていません => id: 99"));
}

TEST_F(ScreenPictureLoaderTest, AnAddressMadeFromOutsideInputIsACatalogueKeyOnly) {
    // A name with "../" finds no asset: it is looked up as a key and never opened as a path.
    const std::string address = "Stamps/../../../etc/passwd";
    EXPECT_FALSE(manager_->IsExist(address));
    auto handle = manager_->LoadAsync<std::shared_ptr<Engine::Sprite>>(address);
    ASSERT_TRUE(StepUntil([&] { return handle->IsDone(); }, 30));
    EXPECT_FALSE(handle->GetResult<std::shared_ptr<Engine::Sprite>>());
    EXPECT_EQ(handle->Error(), AssetSystem::ErrorCode::IsNotExistFile);
    handle->Dispose();
}

}  // namespace
