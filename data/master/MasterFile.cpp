/*
 * Defines the serialization members that OVANI_PACKABLE declares for the list entry.
 */
#include "data/master/MasterFile.h"

namespace Ovani::Master {
OVANI_PACKABLE_DEFINE(Master)
}  // namespace Ovani::Master
