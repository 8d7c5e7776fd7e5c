#pragma once
// Builds every card icon of the game: a base icon and the parts its usage needs, pooled per
// kind, with the card's thumbnail from a cache filled on first need. Started by the title (500
// per pool) and destroyed by the reboot.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/icons/IconFactoryCore.h"
#include "kit/icons/IconFactorySingleton.h"
#include "kit/icons/card/CardIconView.h"

namespace Engine {
class Templates;
}

namespace Ovani {

class CardIconFactory final : public IconFactorySingleton<CardIconFactory>, public IconFactoryCore {
public:
    static constexpr int DefaultCacheCapacity = 500;

    CardIconFactory();

    // Cards/cad<9 digits>/tmb_cad<9 digits>.png
    static std::string CardIconSpriteAddress(uint32_t cardId);
    // Registers the base icon's and the part kinds' templates under their catalogue addresses.
    static void RegisterTemplates(Engine::Templates& templates);

    // None (logged) while the factory is not ready.
    CardIconView* GetCardIcon(CardIconType type, uint32_t cardId);
    // The usage's size and parts, no card and no picture: a recycled list cell.
    CardIconView* GetReusableCardIcon(CardIconType type);
    void UpdateReusableCardIcon(CardIconView*& icon, uint32_t cardId, CardIconType type);
    void ReturnCardIcon(CardIconView* icon);
    void UnloadIconSprites() { UnloadPictures(); }
    Engine::Task<void> LoadIconSprits(std::vector<uint32_t> cardIds);

protected:
    std::string PictureAddress(int64_t id) const override;
    std::string FallbackPictureAddress(int64_t id) const override;
};

}  // namespace Ovani
