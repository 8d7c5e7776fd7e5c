#pragma once
// The players' shared deck HP as it stands now, for what weighs itself by it (the special balls'
// deck-HP strikes and the life drain). Provided by the director.
#include <cstdint>

namespace Ovani::BattlePorts {

class IDeckHp {
public:
    virtual ~IDeckHp() = default;
    virtual int32_t CurrentDeckHp() const = 0;
    virtual int32_t CurrentDeckHpMax() const = 0;
};

}  // namespace Ovani::BattlePorts
