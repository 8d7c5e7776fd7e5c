#pragma once
// The two deep-link routes, "friend" and "room". An arriving link becomes the user data's pending
// deep link: a link that arrives while the application is in the background leads, after the
// player confirms, back to the title (the application object), and the home screen acts on it
// once the server has confirmed the user code or the room it names. A link is outside input: its
// parameters are checked before they are kept and never written to the log.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Ovani {

class SchemeController {
public:
    // Registers the routes once per process (world) and starts receiving links.
    static void Initialize();

    // The routes themselves (what the registry calls).
    static void OnFriend(const std::string& url, std::map<std::string, std::string> parameters);
    static void OnRoom(const std::string& url, std::map<std::string, std::string> parameters);

    // A room id as a link may carry one: 1 to 64 letters, digits, '-' or '_'.
    static bool IsValidIdentifier(const std::string& value);
    // A user code as a link carries it: decimal digits of a non-zero unsigned 64-bit number.
    static std::optional<uint64_t> ParseUserCode(const std::string& value);
    // Percent-escapes decoded; false for a broken escape.
    static bool TryUnescape(const std::string& text, std::string& out);
};

}  // namespace Ovani
