#pragma once
// Builds the deck icons of the deck form and the start check: pooled like the card icons, with
// the card's deck picture from a cache keyed by the card id and the badge of the card's
// attribute. The out-game UI manager starts it (50 per pool) and destroys it when it is
// disposed; pictures are released only then.
#include <cstdint>
#include <string>

#include "kit/icons/IconFactoryCore.h"
#include "kit/icons/IconFactorySingleton.h"
#include "kit/icons/deck/DeckIconView.h"

namespace Engine {
class Templates;
}

namespace Ovani {

class DeckIconFactory final : public IconFactorySingleton<DeckIconFactory>, public IconFactoryCore {
public:
    static constexpr int DefaultCacheCapacity = 50;

    DeckIconFactory();

    // Cards/cad<9 digits>/dck_cad<9 digits>.png
    static std::string DeckIconSpriteAddress(uint32_t cardId);
    static void RegisterTemplates(Engine::Templates& templates);

    // An icon of the card laid out for the usage, at its template's size. None (logged) while
    // the factory is not ready.
    DeckIconView* GetDeckIcon(DeckIconType type, uint32_t id);
    void ReturnDeckIcon(DeckIconView* baseView);

protected:
    std::string PictureAddress(int64_t id) const override;
    std::string FallbackPictureAddress(int64_t id) const override;

private:
    void SetAttributeBadge(DeckIconView& icon, uint32_t cardId) const;
};

}  // namespace Ovani
