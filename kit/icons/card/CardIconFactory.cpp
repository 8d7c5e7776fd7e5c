/*
 * Turns a card usage into a part mask and an icon size, and has IconFactoryCore supply, retarget
 * or take back the icon. The usage's row in CardIconUtil decides both values, so callers name a
 * usage and not parts. The card id travels by pointer: null asks for an icon without a card, which
 * leaves 0 usable as an ordinary id.
 */
#include "kit/icons/card/CardIconFactory.h"

#include <cstdio>

#include "kit/icons/IconTemplates.h"

namespace Ovani {

CardIconFactory::CardIconFactory()
    : IconFactoryCore(
          IconFamilyOf<CardIconUtil, CardIconPartsTemplateID>("CardIconFactory", PartedIconView::kPartBits)) {}

std::string CardIconFactory::CardIconSpriteAddress(uint32_t cardId) {
    char buffer[64];
    // Card 123 gives Cards/cad000000123/tmb_cad000000123.png, 39 characters; the largest ten-digit
    // id needs 41, still within the buffer.
    std::snprintf(buffer, sizeof buffer, "Cards/cad%09u/tmb_cad%09u.png", cardId, cardId);
    return buffer;
}

std::string CardIconFactory::PictureAddress(int64_t id) const {
    return CardIconSpriteAddress(static_cast<uint32_t>(id));
}
// A card without a picture shows card 0's.
std::string CardIconFactory::FallbackPictureAddress(int64_t) const { return CardIconSpriteAddress(0); }

CardIconView* CardIconFactory::GetCardIcon(CardIconType type, uint32_t cardId) {
    const CardIconSetting& s = CardIconUtil::Setting(type);
    const int64_t id = cardId;
    return static_cast<CardIconView*>(Get(ToMask(s.PartsFlag()), s.IconSize(), &id));
}

CardIconView* CardIconFactory::GetReusableCardIcon(CardIconType type) {
    const CardIconSetting& s = CardIconUtil::Setting(type);
    return static_cast<CardIconView*>(Get(ToMask(s.PartsFlag()), s.IconSize(), nullptr));
}

void CardIconFactory::UpdateReusableCardIcon(CardIconView*& icon, uint32_t cardId, CardIconType type) {
    if (!icon) return;
    const CardIconSetting& s = CardIconUtil::Setting(type);
    const int64_t id = cardId;
    Retarget(*icon, ToMask(s.PartsFlag()), s.IconSize(), &id);
}

void CardIconFactory::ReturnCardIcon(CardIconView* icon) {
    if (icon) Return(*icon);
}

Engine::Task<void> CardIconFactory::LoadIconSprits(std::vector<uint32_t> cardIds) {
    std::vector<int64_t> ids(cardIds.begin(), cardIds.end());
    return LoadPictures(std::move(ids));
}

}  // namespace Ovani
