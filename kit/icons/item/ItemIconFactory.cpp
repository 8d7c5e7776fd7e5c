/*
 * Turns an item into a sprite id, the id into a picture address, and serves it either as a pooled
 * icon or as a bare sprite. Icons go through the Get and Return of IconFactoryCore, which obtains
 * addresses from the two overrides here. Bare sprites go through LoadSide, which keeps thumbnails
 * and small icons in separate caches because both use the same ids. Stop empties these caches
 * before it stops the core.
 */
#include "kit/icons/item/ItemIconFactory.h"

#include <cstdio>
#include <limits>

#include "assets/assetsystem/AssetManager.h"
#include "engine/core/Debug.h"

namespace Ovani {

namespace {

// A key beyond the signed 32-bit range names no picture of the catalogue's form: the id-0
// picture stands in, said once per address made.
int64_t InRange(int64_t spriteId) {
    // Negative ids are replaced too. Category 21475 with item 0 gives 2147500000, above the limit
    // of 2147483647, and so becomes 0.
    if (spriteId >= 0 && spriteId <= std::numeric_limits<int32_t>::max()) return spriteId;
    Engine::Debug::LogWarning("ItemIconFactory: sprite id " + std::to_string(spriteId) +
                              " is out of range; the id-0 picture is shown");
    return 0;
}

}  // namespace

ItemIconFactory::ItemIconFactory()
    : IconFactoryCore(IconFamilyOf<ItemIconUtil, ItemIconPartsTemplateID>("ItemIconFactory", kItemIconPartBits)) {}

std::string ItemIconFactory::ItemSpriteAddress(int64_t spriteId, const char* kind) {
    const long long id = static_cast<long long>(InRange(spriteId));
    char buffer[96];
    // Seven digits is a minimum width: id 300042 with "tmb" gives
    // Items/itm0300042/tmb_itm0300042.png, while a ten-digit id is printed whole. With a
    // three-letter kind the longest address is 41 characters, well within the buffer.
    std::snprintf(buffer, sizeof buffer, "Items/itm%07lld/%s_itm%07lld.png", id, kind, id);
    return buffer;
}

std::string ItemIconFactory::PictureAddress(int64_t id) const { return ItemSpriteAddress(id, "tmb"); }
std::string ItemIconFactory::FallbackPictureAddress(int64_t) const { return ItemSpriteAddress(0, "tmb"); }

ItemIconView* ItemIconFactory::GetItemIcon(ItemIconType type, ItemCategory category, uint32_t itemId) {
    // All crystals share one picture on icons, and so do all profile titles.
    if (category == ItemCategory::Crystal || category == ItemCategory::ProfileTitle) itemId = 0;
    const ItemIconSetting& s = ItemIconUtil::Setting(type);
    const int64_t spriteId = SpriteIdOf(category, itemId);
    // The cast relies on RegisterTemplates building the base icon as an ItemIconView. The item is
    // set only after the null check, with the id already folded to 0 for shared pictures, so
    // ItemId() reads 0 for those.
    auto* icon = static_cast<ItemIconView*>(Get(ToMask(s.PartsFlag()), s.IconSize(), &spriteId));
    if (icon) icon->SetItemParam(category, itemId);
    return icon;
}

void ItemIconFactory::ReturnItemIcon(ItemIconView* icon) {
    if (icon) Return(*icon);
}

Engine::Task<std::shared_ptr<Engine::Sprite>> ItemIconFactory::GetItemIconSprite(ItemCategory category,
                                                                                 uint32_t itemId) {
    if (category == ItemCategory::Crystal || category == ItemCategory::ProfileTitle) itemId = 0;
    return LoadSide(thumbnails_, SpriteIdOf(category, itemId), "tmb");
}

Engine::Task<std::shared_ptr<Engine::Sprite>> ItemIconFactory::GetItemSprite(ItemCategory category, uint32_t itemId) {
    // Profile titles keep their own id here, unlike in GetItemIconSprite.
    if (category == ItemCategory::Crystal) itemId = 0;
    return LoadSide(icons_, SpriteIdOf(category, itemId), "ico");
}

// A coroutine that holds its cache by reference and kind as a bare pointer, so both must outlive
// the wait; the callers pass members and string literals.
Engine::Task<std::shared_ptr<Engine::Sprite>> ItemIconFactory::LoadSide(SideCache& cache, int64_t spriteId,
                                                                        const char* kind) {
    AssetSystem::HandlePtr handle;
    for (size_t i = 0; i < cache.ids.size(); ++i)
        if (cache.ids[i] == spriteId) handle = cache.handles[i];
    if (!handle) {
        AssetSystem::AssetManager* assets = AssetSystem::AssetManager::Instance();
        // Nothing is cached on this exit, so a later request tries again.
        if (!assets || !IsReady()) co_return nullptr;
        std::string address = ItemSpriteAddress(spriteId, kind);
        if (!assets->IsExist(address)) address = ItemSpriteAddress(0, kind);
        handle = assets->LoadAsync<std::shared_ptr<Engine::Sprite>>(address);
        // Stored before the wait, so a second request during the load finds this handle instead of
        // starting another. The key is the requested id even when the id-0 picture was loaded.
        cache.ids.push_back(spriteId);
        cache.handles.push_back(handle);
    }
    if (!handle->IsDone()) co_await handle;
    // Stop may dispose the handle while this waits, so it is checked again before the result is
    // read.
    if (handle->IsDisposed()) co_return nullptr;
    co_return handle->GetResult<std::shared_ptr<Engine::Sprite>>();
}

void ItemIconFactory::Stop() {
    for (SideCache* cache : {&thumbnails_, &icons_}) {
        for (auto& h : cache->handles)
            if (h) h->Dispose();
        // Handles and ids are paired by index and must be cleared together.
        cache->handles.clear();
        cache->ids.clear();
    }
    IconFactoryCore::Stop();
}

}  // namespace Ovani
