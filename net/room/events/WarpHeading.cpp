/*
 * Turns a heading into three comma-separated numbers and back, refusing a missing number, a space
 * or a trailing character.
 */
#include "net/room/events/WarpHeading.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace Ovani {

// Nine significant digits are enough to bring back any finite float exactly.
std::string WarpHeadingText(const Engine::Vector3& heading) {
    return fmt::format("{:.9g},{:.9g},{:.9g}", heading.x, heading.y, heading.z);
}

std::optional<Engine::Vector3> ParseWarpHeading(std::string_view text) {
    float v[3] = {};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at == end || *at != ',') return std::nullopt;
            ++at;
        }
        // from_chars ignores the locale but accepts "inf" and "nan", hence the finite check.
        const auto r = std::from_chars(at, end, v[i]);
        if (r.ec != std::errc() || !std::isfinite(v[i])) return std::nullopt;
        at = r.ptr;
    }
    if (at != end) return std::nullopt;
    return Engine::Vector3(v[0], v[1], v[2]);
}

}  // namespace Ovani
