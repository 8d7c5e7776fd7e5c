#pragma once
// The wire of the game API, shared by the client and the stand-in server (docs/protocol.md
// describes it in words). Requests are POSTs of a MessagePack body to the API base + "/api" +
// the request's path; replies are one MessagePack envelope map.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Ovani::Network::Protocol {

inline constexpr std::string_view kApiPrefix = "/api";
inline constexpr std::string_view kContentType = "application/x-msgpack";

// Request headers.
inline constexpr std::string_view kHeaderAppVersion = "X-Korva-App-Version";
inline constexpr std::string_view kHeaderPlatform = "X-Korva-Platform";
inline constexpr std::string_view kHeaderDataVersion = "X-Korva-Data-Version";  // left out while 0
inline constexpr std::string_view kHeaderToken = "X-Korva-Token";               // left out while empty
inline constexpr std::string_view kHeaderRequestId = "X-Korva-Request-Id";      // same on every resend
inline constexpr std::string_view kHeaderTimestamp = "X-Korva-Timestamp";       // Unix seconds
inline constexpr std::string_view kHeaderHash = "X-Korva-Hash";
// Reply header: Unix seconds of the next maintenance.
inline constexpr std::string_view kHeaderMaintenanceAt = "X-Korva-Maintenance-At";

// Envelope keys.
inline constexpr std::string_view kKeyStatus = "status";
inline constexpr std::string_view kKeyData = "data";
inline constexpr std::string_view kKeyNotifies = "notifies";
inline constexpr std::string_view kKeyRedirectUrl = "redirect_url";
inline constexpr std::string_view kKeyMessage = "message";

// The build's default request-hash key. A key shipped inside every client is no secret: the hash
// only detects a body or header changed in transit; the token the server issues is the authority.
inline constexpr std::string_view kDefaultRequestHashKey = "ovani-api-request-hash-1";

// The largest reply of a game API request; a longer one fails as a transport error (TooLarge),
// refused by its announced length before its body is read. The biggest reply, the sign-in's whole
// user data, stays far below it.
inline constexpr uint64_t kMaxReplyBytes = 8ull << 20;

// Redirects followed for one request before it counts as failed.
inline constexpr int kMaxRedirects = 3;
// A request first sent this long ago is not retried any more.
inline constexpr double kRetryWindowSeconds = 180.0;

// Lower-case hex HMAC-SHA256 under `key` of: path "\n" timestamp "\n" token "\n" body.
// `path` is the request's own path without "/api" ("/system/time"), also when a redirect sent the
// request to another address.
std::string RequestHash(std::string_view key, std::string_view path, std::string_view timestamp,
                        std::string_view token, std::span<const uint8_t> body);

// RequestHash with the key set up once, for a client that signs every request under the same key.
class RequestSigner {
public:
    explicit RequestSigner(std::string_view key);
    ~RequestSigner();
    RequestSigner(const RequestSigner&) = delete;
    RequestSigner& operator=(const RequestSigner&) = delete;

    const std::string& key() const { return key_; }
    std::string Sign(std::string_view path, std::string_view timestamp, std::string_view token,
                     std::span<const uint8_t> body);

private:
    struct Mac;
    std::string key_;
    std::unique_ptr<Mac> mac_;
};

// Request ids: 32 lower-case hex digits each, from the system's secure random source, drawn a
// batch at a time.
class RequestIdSource {
public:
    std::string Next();
    // Whether the text has the form of an id (one kept in a save is checked before it is sent).
    static bool IsRequestId(std::string_view id);

private:
    static constexpr size_t kIdBytes = 16;
    std::array<unsigned char, kIdBytes * 64> pool_{};
    size_t used_ = pool_.size();
};

}  // namespace Ovani::Network::Protocol
