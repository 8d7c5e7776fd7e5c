/*
 * Answers the kit's attribute sprite lookups from the battle's card manager. The provider
 * registered in the world keeps no data: each lookup asks the manager afresh, so registering it
 * does not need the manager to exist yet.
 */
#include "outgame/window/OutGameCardAttributeTable.h"

#include <memory>

#include "battle/player/CardManager.h"
#include "engine/core/World.h"
#include "kit/ports/CardAttributeTable.h"

namespace Ovani::OutGame {

namespace {

class CardManagerAttributeTable final : public ICardAttributeTable {
public:
    // False means no manager or no row, and leaves the caller's sprite untouched.
    bool FindAttributeSprite(int32_t attribute, std::shared_ptr<Engine::Sprite>& sprite) const override {
        auto* cards = Battle::CardManager::Instance();
        const Battle::UICardAttributeTableEntity* row =
            cards ? cards->GetUICardAttributeTableEntity(static_cast<CardAttribute>(attribute)) : nullptr;
        if (!row) return false;
        sprite = row->AttributeSprite;
        return true;
    }
};

}  // namespace

void ProvideCardAttributeTable(Engine::World& world) {
    world.Provide<ICardAttributeTable>(std::make_shared<CardManagerAttributeTable>());
}

}  // namespace Ovani::OutGame
