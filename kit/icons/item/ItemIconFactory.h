#pragma once
// Builds the item icons of the out-game and the battle screen, pooled per kind like the card
// icons, and hands out item pictures to screens that show an item without an icon. An item's
// picture is keyed by its sprite id (category x 100000 + item id); crystals share one picture,
// and so do profile titles on icons.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/icons/IconFactoryCore.h"
#include "kit/icons/IconFactorySingleton.h"
#include "kit/icons/item/ItemIconView.h"

namespace Engine {
class Templates;
}

namespace Ovani {

class ItemIconFactory final : public IconFactorySingleton<ItemIconFactory>, public IconFactoryCore {
public:
    static constexpr int DefaultCacheCapacity = 500;

    ItemIconFactory();

    // Items/itm<7 digits>/<kind>_itm<7 digits>.png, kind "tmb" (thumbnail) or "ico" (small icon).
    static std::string ItemSpriteAddress(int64_t spriteId, const char* kind);
    static void RegisterTemplates(Engine::Templates& templates);

    ItemIconView* GetItemIcon(ItemIconType type, ItemCategory category, uint32_t itemId);
    void ReturnItemIcon(ItemIconView* icon);
    // The thumbnail and the small icon picture, each from its own cache or loaded once.
    Engine::Task<std::shared_ptr<Engine::Sprite>> GetItemIconSprite(ItemCategory category, uint32_t itemId);
    Engine::Task<std::shared_ptr<Engine::Sprite>> GetItemSprite(ItemCategory category, uint32_t itemId);
    void UnloadIconSprites() { UnloadPictures(); }

    void Stop() override;

protected:
    std::string PictureAddress(int64_t id) const override;
    std::string FallbackPictureAddress(int64_t id) const override;

private:
    struct SideCache {
        std::vector<int64_t> ids;
        std::vector<AssetSystem::HandlePtr> handles;
    };
    Engine::Task<std::shared_ptr<Engine::Sprite>> LoadSide(SideCache& cache, int64_t spriteId, const char* kind);
    SideCache thumbnails_, icons_;
};

}  // namespace Ovani
