/*
 * Defines the shared reply records and works out a reward's kind by counting which of its three
 * pointers are set.
 */
#include "net/api/common/CommonRecords.h"

OVANI_PACKABLE_DEFINE(Ovani::Api::Common::Item)
OVANI_PACKABLE_DEFINE(Ovani::Api::Common::NewItemInfo)
OVANI_PACKABLE_DEFINE(Ovani::Api::Common::AcquiredItem)

namespace Ovani::Api::Common {

std::string AcquiredItem::FieldId() const {
    const int kinds = (UserCard ? 1 : 0) + (Item ? 1 : 0) + (UserCharm ? 1 : 0);
    // A card and an item together give 2, nothing set gives 0, and both end here.
    if (kinds != 1) return "";
    return UserCard ? "1" : Item ? "2" : "3";
}

}  // namespace Ovani::Api::Common
