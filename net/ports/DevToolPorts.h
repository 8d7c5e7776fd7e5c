#pragma once
// What the developer tools' comparison event needs of the battle: the local state it compares.
#include <cstdint>
#include <optional>
#include <string>

namespace Ovani::Network::Ports {

class IDebugCompareSource {
public:
    virtual ~IDebugCompareSource() = default;
    // The local enemy formation group of that index as JSON text, or none when there is none.
    virtual std::optional<std::string> EnemyPositionGroupJson(int32_t groupIndex) const = 0;
};

}  // namespace Ovani::Network::Ports
