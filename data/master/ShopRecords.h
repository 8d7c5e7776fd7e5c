#pragma once
// Master records of items and the special box.
#include <cstdint>
#include <string>

#include "data/master/MasterEnums.h"
#include "serialization/Packable.h"

namespace Ovani::Master {

// Name, description and rarity of every item that the game shows (table "items").
struct Item : Framework::IPackable, Framework::IUnpackable<Item> {
    OVANI_PACKABLE(Item,
        (1, uint32_t, Id),
        (2, ::Ovani::Master::ItemCategory, ItemCategory),
        (3, uint32_t, ItemId),
        (4, std::string, Name),
        (5, std::string, Description),
        (6, uint32_t, Rarity))
};

// A special box that the player fills with points from battles and then opens (table "special_boxes").
struct SpecialBox : Framework::IPackable, Framework::IUnpackable<SpecialBox> {
    OVANI_PACKABLE(SpecialBox,
        (1, uint32_t, Id),
        (2, uint32_t, Rarity),
        (3, uint32_t, Cooltime),
        (4, uint32_t, RequiredPoint),
        (5, uint32_t, ResourceId),
        (6, uint32_t, GroupId),
        (7, std::string, Name))
};

// A group of possible contents of a special box (table "special_box_item_groups").
struct SpecialBoxItemGroup : Framework::IPackable, Framework::IUnpackable<SpecialBoxItemGroup> {
    OVANI_PACKABLE(SpecialBoxItemGroup,
        (1, uint32_t, Id),
        (2, uint32_t, SpecialBoxId))
};

// One possible content of a special box (table "special_box_items").
struct SpecialBoxItem : Framework::IPackable, Framework::IUnpackable<SpecialBoxItem> {
    OVANI_PACKABLE(SpecialBoxItem,
        (1, uint32_t, Id),
        (2, uint32_t, ItemGroupId),
        (3, ::Ovani::Master::ItemCategory, ItemCategory),
        (4, uint32_t, ItemId))
};

}  // namespace Ovani::Master
