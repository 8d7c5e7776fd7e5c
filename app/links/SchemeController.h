#pragma once
// The two deep-link routes, "friend" and "room". An arriving link only becomes the pending deep
// link: the home screen acts on it later, and only after the server has confirmed the user code
// or the room it names. A link is outside input: its parameters are checked before they are kept
// and never written to the log.
#include <cstdint>
#include <map>
#include <string>

namespace Ovani {

enum class SchemeMethodType : int32_t { None = 0, Room = 1, Friend = 2 };
enum class DeepLinkTrackTag : int32_t { Unknown = 0, Qr = 1, Line = 2, Twitter = 3, CopiedLink = 4 };

// The pending deep link as the user data keeps it.
struct PendingDeepLink {
    SchemeMethodType type = SchemeMethodType::None;
    std::string address;
    std::string userCode;
    std::string roomId;
    // Any integer is kept as it came.
    DeepLinkTrackTag trackTag = DeepLinkTrackTag::Unknown;
};

// Where the pending deep link lives: one per world, until the user data takes it over.
struct PendingDeepLinkStore {
    PendingDeepLink link;
    static PendingDeepLinkStore& Current();
};

class SchemeController {
public:
    // Registers the routes once per process (world) and starts receiving links.
    static void Initialize();

    // The routes themselves (what the registry calls).
    static void OnFriend(const std::string& url, std::map<std::string, std::string> parameters);
    static void OnRoom(const std::string& url, std::map<std::string, std::string> parameters);

    // A user code or room id as a link may carry one: 1 to 64 letters, digits, '-' or '_'.
    static bool IsValidIdentifier(const std::string& value);
    // Percent-escapes decoded; false for a broken escape.
    static bool TryUnescape(const std::string& text, std::string& out);
};

}  // namespace Ovani
