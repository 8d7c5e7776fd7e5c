/*
 * Supplies deck icons on top of the shared icon factory core. GetDeckIcon turns a usage into a
 * part mask, gets an icon from the core with the card id as picture id, then sets the attribute
 * badge from master data and the attribute table. The core obtains picture addresses through the
 * two overrides, and icons go back through ReturnDeckIcon.
 */
#include "kit/icons/deck/DeckIconFactory.h"

#include <cstdio>

#include "data/master/CardRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "kit/ports/CardAttributeTable.h"

namespace Ovani {

DeckIconFactory::DeckIconFactory()
    : IconFactoryCore(IconFamilyOf<DeckIconUtil, DeckIconPartsTemplateID>("DeckIconFactory", kDeckIconPartBits)) {}

std::string DeckIconFactory::DeckIconSpriteAddress(uint32_t cardId) {
    char buffer[64];
    // Card 1234 gives Cards/cad000001234/dck_cad000001234.png. Nine digits is a minimum width; a
    // ten-digit id makes 41 characters, which still fits the buffer with its terminator.
    std::snprintf(buffer, sizeof buffer, "Cards/cad%09u/dck_cad%09u.png", cardId, cardId);
    return buffer;
}

std::string DeckIconFactory::PictureAddress(int64_t id) const {
    return DeckIconSpriteAddress(static_cast<uint32_t>(id));
}
// A card without a deck picture shows card 0's, cached under the card's own id.
std::string DeckIconFactory::FallbackPictureAddress(int64_t) const { return DeckIconSpriteAddress(0); }

DeckIconView* DeckIconFactory::GetDeckIcon(DeckIconType type, uint32_t id) {
    const DeckIconSetting& s = DeckIconUtil::Setting(type);
    const int64_t pictureId = id;
    // The cast relies on the base template being built as a DeckIconView. A null result skips the
    // badge and goes to the caller, who must check for it.
    auto* icon = static_cast<DeckIconView*>(Get(ToMask(s.PartsFlag()), IconFactoryCore::kTemplateSize, &pictureId));
    if (icon) SetAttributeBadge(*icon, id);
    return icon;
}

void DeckIconFactory::SetAttributeBadge(DeckIconView& icon, uint32_t cardId) const {
    Engine::Image* badge = icon.AttributeImage();
    if (!badge) return;
    // Cleared before the lookups so that a reused icon can't keep the last card's badge when one
    // of the returns below is taken.
    badge->set_sprite(nullptr);
    // A card the master lacks, or an attribute the table has no row for, shows no badge.
    auto* master = Master::MasterDataManager::Instance();
    Master::Rec<Master::Card> card = master ? master->GetCard(cardId) : nullptr;
    if (!card) {
        Engine::Debug::LogWarning("DeckIconFactory: card " + std::to_string(cardId) +
                                  " is not in the master data; its icon shows no attribute badge");
        return;
    }
    const auto* table = Engine::World::Current().Find<ICardAttributeTable>();
    std::shared_ptr<Engine::Sprite> sprite;
    // A missing table and a missing row end the same way, with a warning and an empty badge.
    if (!table || !table->FindAttributeSprite(static_cast<int32_t>(card->Attribute), sprite)) {
        Engine::Debug::LogWarning("DeckIconFactory: no attribute row " + std::to_string(static_cast<int>(card->Attribute)) +
                                  " for card " + std::to_string(cardId) + "; its icon shows no attribute badge");
        return;
    }
    badge->set_sprite(std::move(sprite));
}

void DeckIconFactory::ReturnDeckIcon(DeckIconView* baseView) {
    if (baseView) Return(*baseView);
}

}  // namespace Ovani
