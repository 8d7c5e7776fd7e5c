// The codecs of the charm master records, instantiated here only.
#include "data/master/CharmRecords.h"

namespace Ovani::Master {

OVANI_PACKABLE_DEFINE(Charm)
OVANI_PACKABLE_DEFINE(CharmAbilitySet)
OVANI_PACKABLE_DEFINE(CharmGrade)
OVANI_PACKABLE_DEFINE(CharmAddGradeTrade)
OVANI_PACKABLE_DEFINE(CharmAddGradeCostItemSet)
OVANI_PACKABLE_DEFINE(CharmSellTrade)
OVANI_PACKABLE_DEFINE(CharmSellTradeItemSet)

}  // namespace Ovani::Master
