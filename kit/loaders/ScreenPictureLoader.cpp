/*
 * Turns numeric ids into asset addresses, starts one sprite load per new key and files each
 * arriving sprite under that key. The kinds hold the keys and sprites, while the loader they enrol
 * with holds the handles of them all, so a single IsLoading or Dispose covers every kind of a
 * screen. The address functions at the end supply the path format of each kind.
 */
#include "kit/loaders/ScreenPictureLoader.h"

#include <algorithm>

#include "assets/assetsystem/AssetManager.h"
#include "engine/core/Debug.h"

namespace Ovani {

// Pads on the left and never cuts: Padded(42, 5) gives "00042", Padded(1234567, 5) stays
// "1234567". The length test also guards the unsigned subtraction, which would wrap to a huge
// count for a longer key.
std::string Padded(uint32_t key, int digits) {
    std::string s = std::to_string(key);
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
    return s;
}

PictureKind::PictureKind(ScreenPictureLoader& owner, Address address, const char* keyName, bool checkExists)
    : owner_(owner), address_(address), keyName_(keyName), checkExists_(checkExists) {
    // The loader keeps this raw address for Dispose, so a kind has to stay in place while its
    // loader is in use; being a member of a loader that cannot be copied ensures that. The base
    // part, with kinds_, is built before the derived loader's members.
    owner_.kinds_.push_back(this);
}

void PictureKind::Request(uint32_t key) {
    if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) return;
    AssetSystem::AssetManager* assets = AssetSystem::AssetManager::Instance();
    // Nothing is recorded without an asset manager, so the same key can be requested again later.
    if (!assets) return;
    const std::string address = address_(key);
    if (checkExists_ && !assets->IsExist(address)) {
        Engine::Debug::LogWarning("画像がありません " + address);
        return;
    }
    // The callback writes through the captured this, so the kind must still exist when a sprite
    // arrives.
    auto handle = assets->LoadAsync<std::shared_ptr<Engine::Sprite>>(
        address, [this, key](std::shared_ptr<Engine::Sprite> sprite, AssetSystem::Handle&) {
            sprites_[key] = std::move(sprite);
        });
    // The key counts as requested from here on, even if its load fails; only Clear lets it be
    // started again.
    keys_.push_back(key);
    owner_.requestHandles_.push_back(std::move(handle));
}

std::shared_ptr<Engine::Sprite> PictureKind::Get(uint32_t key) const {
    auto it = sprites_.find(key);
    if (it != sprites_.end()) return it->second;
    Engine::Debug::LogWarning(std::string("読み込みがリクエストされていません => ") + keyName_ + ": " + std::to_string(key));
    return nullptr;
}

void PictureKind::Clear() {
    keys_.clear();
    sprites_.clear();
}

bool ScreenPictureLoader::IsLoading() const {
    return std::any_of(requestHandles_.begin(), requestHandles_.end(),
                       [](const AssetSystem::HandlePtr& h) { return h && !h->IsDone(); });
}

void ScreenPictureLoader::ReleaseHandles() {
    for (auto& h : requestHandles_)
        if (h) h->Dispose();
    requestHandles_.clear();
}

void ScreenPictureLoader::Dispose() {
    // The loads are dropped before the maps are emptied, so none of them can refill a map that was
    // just cleared.
    ReleaseHandles();
    for (PictureKind* kind : kinds_) kind->Clear();
}

// Id 12 gives "GachaBanners/BigBanners/gch00012/banner_gacha_big00012.png"; the folder and the
// file name both carry the padded id.
std::string GachaResourceLoader::MainTextureAddress(uint32_t id) {
    return "GachaBanners/BigBanners/gch" + Padded(id, 5) + "/banner_gacha_big" + Padded(id, 5) + ".png";
}
std::string GachaResourceLoader::PopTextureAddress(uint32_t id) {
    return "GachaBanners/Pops/gch" + Padded(id, 5) + "/still_gacha_set" + Padded(id, 5) + ".png";
}
std::string GachaResourceLoader::SelectBannerAddress(uint32_t id) {
    return "GachaBanners/SelectBanners/gch" + Padded(id, 5) + "/banner_gacha_set" + Padded(id, 5) + ".png";
}
std::string GachaResourceLoader::TradeShopBannerAddress(uint32_t id) {
    return "GachaBanners/TradeShopBanners/gch" + Padded(id, 5) + "/banner_trade_set" + Padded(id, 5) + ".png";
}
std::string ShopResourceLoader::ShopTradeBannerAddress(uint32_t id) {
    return "Shop_Trade/Banners/banner_trade_btn" + Padded(id, 5) + ".png";
}
// Both titles of a bonus share a folder and differ in the suffix, _1 for the upper and _2 for the
// lower: id 7 gives "LoginBonus/lgb000007/tit_lgb000007_1.png".
std::string LoginBonusResourceLoader::UpperTitleAddress(uint32_t id) {
    return "LoginBonus/lgb" + Padded(id, 6) + "/tit_lgb" + Padded(id, 6) + "_1.png";
}
std::string LoginBonusResourceLoader::LowerTitleAddress(uint32_t id) {
    return "LoginBonus/lgb" + Padded(id, 6) + "/tit_lgb" + Padded(id, 6) + "_2.png";
}
std::string EmblemResourceLoader::EmblemAddress(uint32_t id) {
    return "Emblems/emb" + Padded(id, 7) + "/emb" + Padded(id, 7) + ".png";
}

}  // namespace Ovani
