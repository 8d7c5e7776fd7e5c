#pragma once
// The pictures one screen shows, fetched by id and held until the screen's presenter disposes
// its loader: a loader is a few picture kinds, each an address format over a key, a list of the
// keys requested and the pictures that arrived. A presenter requests every picture it will
// show, waits until IsLoading is false and reads them by key.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/assetsystem/Handle.h"
#include "engine/render/Texture2D.h"

namespace Ovani {

class ScreenPictureLoader;

class PictureKind {
public:
    using Address = std::string (*)(uint32_t key);
    // `keyName` names the key in the not-requested warning; with `checkExists` an address the
    // catalogue lacks is logged ("画像がありません ") and not loaded, so a later request looks again.
    PictureKind(ScreenPictureLoader& owner, Address address, const char* keyName, bool checkExists);

    // A key already requested starts nothing.
    void Request(uint32_t key);
    template <class Keys>
    void Request(const Keys& keys) {
        for (uint32_t key : keys) Request(key);
    }
    // The picture of a requested key that has arrived (none for a failed load); a key not
    // requested, or not arrived yet, is warned of and gives none.
    std::shared_ptr<Engine::Sprite> Get(uint32_t key) const;
    void Clear();

private:
    ScreenPictureLoader& owner_;
    Address address_;
    const char* keyName_;
    bool checkExists_;
    std::vector<uint32_t> keys_;
    std::map<uint32_t, std::shared_ptr<Engine::Sprite>> sprites_;
};

class ScreenPictureLoader {
public:
    ScreenPictureLoader() = default;
    // Releases the pictures; the kinds, members of the loader, are gone by then.
    virtual ~ScreenPictureLoader() { ReleaseHandles(); }
    ScreenPictureLoader(const ScreenPictureLoader&) = delete;
    ScreenPictureLoader& operator=(const ScreenPictureLoader&) = delete;

    // True while a load is running; false when nothing was requested.
    bool IsLoading() const;
    // Releases every picture (loads still running are dropped) and forgets every key; the
    // loader can be used again.
    void Dispose();

private:
    friend class PictureKind;
    void ReleaseHandles();
    std::vector<AssetSystem::HandlePtr> requestHandles_;
    std::vector<PictureKind*> kinds_;
};

// "{0:D<digits>}": the key in decimal with at least `digits` digits.
std::string Padded(uint32_t key, int digits);

class GachaResourceLoader final : public ScreenPictureLoader {
public:
    PictureKind mainTextures{*this, &MainTextureAddress, "gachaGroupId", false};
    PictureKind popTextures{*this, &PopTextureAddress, "gachaGroupId", false};
    PictureKind selectBanners{*this, &SelectBannerAddress, "gachaGroupId", false};
    PictureKind tradeShopBanners{*this, &TradeShopBannerAddress, "shopCategoryId", false};

    static std::string MainTextureAddress(uint32_t gachaGroupId);
    static std::string PopTextureAddress(uint32_t gachaGroupId);
    static std::string SelectBannerAddress(uint32_t gachaGroupId);
    static std::string TradeShopBannerAddress(uint32_t shopCategoryId);

    void RequestLoadGachaMainTexture(uint32_t id) { mainTextures.Request(id); }
    void RequestLoadGachaMainTextures(const std::vector<uint32_t>& ids) { mainTextures.Request(ids); }
    void RequestLoadGachaPopTexture(uint32_t id) { popTextures.Request(id); }
    void RequestLoadGachaPopTextures(const std::vector<uint32_t>& ids) { popTextures.Request(ids); }
    void RequestLoadGachaSelectBanner(uint32_t id) { selectBanners.Request(id); }
    void RequestLoadGachaSelectBanners(const std::vector<uint32_t>& ids) { selectBanners.Request(ids); }
    void RequestLoadGachaTradeShopBanner(uint32_t id) { tradeShopBanners.Request(id); }
    void RequestLoadGachaTradeShopBanners(const std::vector<uint32_t>& ids) { tradeShopBanners.Request(ids); }
    std::shared_ptr<Engine::Sprite> GetGachaMainTextureSprite(uint32_t id) const { return mainTextures.Get(id); }
    std::shared_ptr<Engine::Sprite> GetGachaSubTextureSprite(uint32_t id) const { return popTextures.Get(id); }
    std::shared_ptr<Engine::Sprite> GetGachaSelectBannerSprite(uint32_t id) const { return selectBanners.Get(id); }
    std::shared_ptr<Engine::Sprite> GetGachaTradeShopBannerSprite(uint32_t id) const { return tradeShopBanners.Get(id); }
};

class ShopResourceLoader final : public ScreenPictureLoader {
public:
    PictureKind tradeBanners{*this, &ShopTradeBannerAddress, "shopCategoryId", true};
    static std::string ShopTradeBannerAddress(uint32_t shopCategoryId);
    void RequestLoadShopTradeBanner(uint32_t id) { tradeBanners.Request(id); }
    void RequestLoadShopTradeBanners(const std::vector<uint32_t>& ids) { tradeBanners.Request(ids); }
    std::shared_ptr<Engine::Sprite> GetShopTradeBannerSprite(uint32_t id) const { return tradeBanners.Get(id); }
};

class LoginBonusResourceLoader final : public ScreenPictureLoader {
public:
    PictureKind upperTitles{*this, &UpperTitleAddress, "loginBonusId", false};
    PictureKind lowerTitles{*this, &LowerTitleAddress, "loginBonusId", false};
    static std::string UpperTitleAddress(uint32_t loginBonusId);
    static std::string LowerTitleAddress(uint32_t loginBonusId);
    // Both titles, the upper first.
    void RequestLoadLoginBonusTexture(uint32_t id) {
        upperTitles.Request(id);
        lowerTitles.Request(id);
    }
    void RequestLoadLoginBonusTextures(const std::vector<uint32_t>& ids) {
        for (uint32_t id : ids) RequestLoadLoginBonusTexture(id);
    }
    std::shared_ptr<Engine::Sprite> GetLoginBonusUpperTitleTextureSprite(uint32_t id) const { return upperTitles.Get(id); }
    std::shared_ptr<Engine::Sprite> GetLoginBonusLowerTitleTextureSprite(uint32_t id) const { return lowerTitles.Get(id); }
};

class EmblemResourceLoader final : public ScreenPictureLoader {
public:
    PictureKind emblems{*this, &EmblemAddress, "id", true};
    static std::string EmblemAddress(uint32_t emblemId);
    void RequestLoadEmblem(uint32_t id) { emblems.Request(id); }
    void RequestLoadEmblems(const std::vector<uint32_t>& ids) { emblems.Request(ids); }
    std::shared_ptr<Engine::Sprite> GetEmblemSprite(uint32_t id) const { return emblems.Get(id); }
};

}  // namespace Ovani
