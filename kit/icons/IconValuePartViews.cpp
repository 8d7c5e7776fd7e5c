/*
 * Formats a float by rounding to whole tenths, then splitting them.
 */
#include "kit/icons/IconValuePartViews.h"

#include <cmath>
#include <cstdlib>

namespace Ovani {

std::string FormatOneDecimal(float value) {
    const double tenths = std::round(static_cast<double>(value) * 10.0);
    const long long whole = static_cast<long long>(tenths / 10.0);
    const long long decimal = std::llabs(static_cast<long long>(tenths) % 10);
    // Truncation loses the sign between -1 and 0: -0.5 gives tenths -5, whole 0, so "-0" then
    // ".5".
    std::string out = (tenths < 0 && whole == 0) ? "-0" : std::to_string(whole);
    if (decimal != 0) out += "." + std::to_string(decimal);
    return out;
}

}  // namespace Ovani
