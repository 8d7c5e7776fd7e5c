#pragma once
// The entry of the master list: one downloadable table with the hash of its current file.
#include <cstdint>
#include <string>
#include <vector>

#include "serialization/Packable.h"

namespace Ovani::Master {

struct Master : Framework::IPackable, Framework::IUnpackable<Master> {
    OVANI_PACKABLE(Master, (1, std::string, Name), (2, std::string, Hash), (3, std::string, Path), (4, uint32_t, Size))
};

// What the list reply gives the cycle.
struct MasterListReply {
    std::vector<Master> Masters;
    std::string MasterEndpoint;
};

}  // namespace Ovani::Master
