/*
 * Turns an arriving "friend" or "room" link into the single pending deep link held by the user
 * data. Initialize registers both routes, whose handlers differ only in the type and parameter key
 * they pass to Store. Store checks the id first and only then replaces the pending link, choosing
 * the address to keep and reading the track tag on the way. A rejected link leaves the user data
 * as it was.
 */
#include "app/links/SchemeController.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "framework/deeplink/DeepLinkManager.h"

namespace Ovani {

namespace {

struct SchemeState {
    bool initialized = false;
};

// "scheme://host" of an address, or empty.
std::string Origin(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0) return {};
    // The search starts after the separator, whose own slashes would otherwise end the host at
    // once: with a three-letter scheme "://" is at index 3 and the search begins at 6.
    const size_t hostEnd = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, hostEnd == std::string::npos ? url.size() : hostEnd);
}

// The address to keep: a forwarded inner link only when it is one of this app's own links (same
// scheme and host as the one that arrived); anything else could send the player elsewhere.
std::string AddressToKeep(const std::string& url, const std::map<std::string, std::string>& parameters) {
    auto it = parameters.find("af_dp");
    if (it == parameters.end()) return url;
    std::string inner;
    // The order matters: a failed unescape leaves only part of the text in inner, and two
    // addresses without an origin would compare equal, so both cases are ruled out before the
    // comparison. That comparison is exact, including upper and lower case.
    if (!SchemeController::TryUnescape(it->second, inner) || Origin(inner).empty() || Origin(inner) != Origin(url)) {
        Engine::Debug::LogWarning("[DeepLink] af_dp is not a link of this app; the link itself is kept.");
        return url;
    }
    return inner;
}

using Utility::DeepLinkTrackTag;
using Utility::SchemeMethodType;
using Utility::UserDataManager;

DeepLinkTrackTag TagOf(const std::map<std::string, std::string>& parameters) {
    auto it = parameters.find("_tr");
    if (it == parameters.end()) return DeepLinkTrackTag::Unknown;
    int32_t value = 0;
    const char* begin = it->second.data();
    const char* end = begin + it->second.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole value must be a number that fits in 32 bits: "12" gives 12, while "12a" stops
    // before the end and an empty value does not parse, so both give Unknown.
    if (ec != std::errc() || ptr != end) return DeepLinkTrackTag::Unknown;
    return static_cast<DeepLinkTrackTag>(value);
}

// Keeps the link as the user data's pending deep link, in place of any earlier one; a link whose
// id is missing or malformed changes nothing.
void Store(SchemeMethodType type, const char* key, const std::string& url,
           const std::map<std::string, std::string>& parameters) {
    auto it = parameters.find(key);
    std::optional<uint64_t> userCode;
    bool valid = it != parameters.end();
    if (valid && type == SchemeMethodType::Friend) {
        userCode = SchemeController::ParseUserCode(it->second);
        valid = userCode.has_value();
    } else if (valid) {
        valid = SchemeController::IsValidIdentifier(it->second);
    }
    if (!valid) {
        // The value itself stays out of the log: it names a player or a room.
        Engine::Debug::LogWarning(std::string("[DeepLink] ") + key + " is missing or malformed; the link is ignored.");
        return;
    }
    UserDataManager& user = UserDataManager::Instance();
    // Comes after the checks, so a bad link cannot wipe a good pending one, and before the
    // assignments, because only one of user code and room id is written below.
    user.ResetSchemeParam();
    user.schemeType = type;
    if (type == SchemeMethodType::Friend) {
        user.schemeParamUserCode = userCode;
    } else {
        user.schemeParamRoomId = it->second;
    }
    user.schemeURI = AddressToKeep(url, parameters);
    user.schemeTrackTag = TagOf(parameters);
}

}  // namespace

void SchemeController::Initialize() {
    SchemeState& state = Engine::World::Current().Get<SchemeState>();
    Engine::Debug::Log(std::string("SchemeController.Initialize. ") + (state.initialized ? "True" : "False"));
    if (state.initialized) return;
    state.initialized = true;
    Framework::DeepLinkManager::RegisterMethod("friend", &SchemeController::OnFriend, "OnFriend");
    Framework::DeepLinkManager::RegisterMethod("room", &SchemeController::OnRoom, "OnRoom");
    // Receiving starts last, so that both routes are already registered when a link is delivered.
    Framework::DeepLinkManager::StartReceive();
}

void SchemeController::OnFriend(const std::string& url, std::map<std::string, std::string> parameters) {
    Store(SchemeMethodType::Friend, "usercode", url, parameters);
}

void SchemeController::OnRoom(const std::string& url, std::map<std::string, std::string> parameters) {
    Store(SchemeMethodType::Room, "roomid", url, parameters);
}

bool SchemeController::IsValidIdentifier(const std::string& value) {
    if (value.empty() || value.size() > 64) return false;
    // Read as unsigned char because isalnum is undefined for negative values, which bytes above
    // 0x7f would give where char is signed.
    for (unsigned char c : value) {
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    }
    return true;
}

std::optional<uint64_t> SchemeController::ParseUserCode(const std::string& value) {
    uint64_t code = 0;
    const char* end = value.data() + value.size();
    // For an unsigned type from_chars accepts neither a sign nor leading spaces.
    // 18446744073709551616, one past the largest value, is reported as out of range, while "007"
    // parses as 7.
    auto [ptr, ec] = std::from_chars(value.data(), end, code);
    // Digits only, and never 0: that is "no account".
    if (ec != std::errc() || ptr != end || code == 0) return std::nullopt;
    return code;
}

// On false, out holds what was decoded before the broken escape, so callers must not use it. A '+'
// is copied unchanged.
bool SchemeController::TryUnescape(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two hex digits must follow the '%': "%4" fails at i = 0 because 2 >= 2, while "%41"
        // passes. Testing both digits first also keeps stoi from throwing or from accepting a sign
        // or a space.
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            return false;
        }
        // "%2F" becomes 47, which is '/'. The index then moves over the two digits and the loop
        // steps past the last one.
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return true;
}

}  // namespace Ovani
