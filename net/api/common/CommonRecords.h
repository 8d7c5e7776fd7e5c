#pragma once
// Reply records shared by many requests: an item stack, a first-time acquisition, and one
// granted reward.
#include <cstdint>
#include <memory>
#include <string>

#include "data/user/UserRecords.h"
#include "pipeline/SharedEnums.h"
#include "serialization/Packable.h"

namespace Ovani::Api::Common {

struct Item : Framework::IPackable, Framework::IUnpackable<Item> {
    OVANI_PACKABLE(Item, (1, Ovani::ItemCategory, ItemCategory), (2, uint32_t, ItemId), (3, uint64_t, Count),
                   (4, uint32_t, Grade))
};

struct NewItemInfo : Framework::IPackable, Framework::IUnpackable<NewItemInfo> {
    OVANI_PACKABLE(NewItemInfo, (1, Ovani::ItemCategory, ItemCategory), (2, uint32_t, ItemId))
};

// A map with one key that tells the kind: "1" a card, "2" an item stack, "3" a charm.
struct AcquiredItem : Framework::IPackable, Framework::IUnpackable<AcquiredItem> {
    OVANI_PACKABLE(AcquiredItem, (1, std::shared_ptr<Ovani::Utility::UserCard>, UserCard),
                   (2, std::shared_ptr<Ovani::Api::Common::Item>, Item), (3, std::shared_ptr<Ovani::Utility::UserCharm>, UserCharm))

    // "1", "2" or "3"; "" when the reward names no kind or more than one, which the screens then
    // leave out rather than guess.
    std::string FieldId() const;
};

}  // namespace Ovani::Api::Common
