#pragma once
// KindFlags: the bit set a kind keeps its own state in, over an enum of single bits. Each kind
// names its set after itself and gives one `Is...` property per bit; the four operations test
// (true only when every given bit is set), set, clear, and set or clear by a flag.
#include <cstdint>

namespace Ovani::Battle {

template <class Bits>
struct KindFlags {
    int32_t value = 0;
    static constexpr int32_t Of(Bits b) { return static_cast<int32_t>(b); }
    bool Is(Bits b) const { return (value & Of(b)) == Of(b); }
    void Set(Bits b) { value |= Of(b); }
    void Clear(Bits b) { value &= ~Of(b); }
    void Setting(Bits b, bool on) { on ? Set(b) : Clear(b); }
};

}  // namespace Ovani::Battle
