// The codecs of the shop master records, instantiated here only.
#include "data/master/ShopRecords.h"

namespace Ovani::Master {

OVANI_PACKABLE_DEFINE(Item)
OVANI_PACKABLE_DEFINE(SpecialBox)
OVANI_PACKABLE_DEFINE(SpecialBoxItemGroup)
OVANI_PACKABLE_DEFINE(SpecialBoxItem)

}  // namespace Ovani::Master
