/*
 * Judges an address by its scheme first: socket schemes are turned into their HTTP twins, store
 * schemes are looked up in a list, and what remains goes to the engine's URL check.
 */
#include "net/api/system/ServerAddresses.h"

#include <algorithm>

#include "engine/net/Url.h"

namespace Ovani::Api::System {

bool IsAllowedAddress(std::string_view url, AddressKind kind, const std::vector<std::string>& storeSchemes) {
    const auto colon = url.find(':');
    // Without a colon, or with nothing before it, there is no scheme to judge.
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::string rest(url.substr(colon));
    if (kind == AddressKind::Socket) {
        // The socket schemes follow the same rule as their HTTP twins.
        if (scheme == "wss") scheme = "https";
        else if (scheme == "ws") scheme = "http";
        else return false;
    } else if (kind == AddressKind::Store && scheme != "http" && scheme != "https") {
        // The scheme is lower case by now, so the entries of storeSchemes must be too. rest still
        // begins with the colon, so "market:" alone is refused.
        return std::find(storeSchemes.begin(), storeSchemes.end(), scheme) != storeSchemes.end() && rest.size() > 1;
    }
    const auto parsed = Engine::ParseUrl(scheme + rest);
    return parsed && Engine::IsAllowedUrl(*parsed);
}

}  // namespace Ovani::Api::System
