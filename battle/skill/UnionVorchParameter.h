#pragma once
// UnionVorchParameter: the room's shared union gauge. Assists and broken supply items charge it;
// when it is full the turn player can start the union vorch, whose start empties it. Only the
// turn player's changes are sent; the other clients take them as they come.
#include <algorithm>
#include <cstdint>

namespace Ovani::Battle {

struct UnionVorchParameter {
    static constexpr int32_t kFullUpSound = 90000;

    int32_t ChargeNumber = 0;
    int32_t ChargeMaxNumber = 4;

    UnionVorchParameter() = default;
    explicit UnionVorchParameter(int32_t max) : ChargeMaxNumber(std::max(max, 0)) {}

    // Charges by `num` up to the capacity; true when the charge went past it (the full-up sound
    // plays then; reaching the capacity exactly is silent). A full gauge takes nothing.
    bool Add(int32_t num) {
        if (IsChargeMax()) return false;
        ChargeNumber += num;
        if (ChargeNumber <= ChargeMaxNumber) return false;
        ChargeNumber = ChargeMaxNumber;
        return true;
    }
    void Reset() { ChargeNumber = 0; }
    // A charge from the room stays within the gauge.
    void Set(int32_t num) { ChargeNumber = std::clamp(num, 0, ChargeMaxNumber); }
    void Max() { ChargeNumber = ChargeMaxNumber; }
    bool IsChargeMax() const { return ChargeNumber >= ChargeMaxNumber; }
};

}  // namespace Ovani::Battle
