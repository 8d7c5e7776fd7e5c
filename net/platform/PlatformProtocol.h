#pragma once
// The wire of the account platform, shared by the client and the stand-in servers
// (docs/protocol.md describes it in words): OAuth2 authorization code with PKCE, calls signed
// as JSON Web Tokens (HS256), and the storage addresses the platform presigns.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KOrva::KorvaPlatform::Protocol {

inline constexpr std::string_view kAuthorizePath = "/oauth/authorize";
inline constexpr std::string_view kTokenPath = "/oauth/token";
inline constexpr std::string_view kBackupStartPath = "/v1/backup/start";
inline constexpr std::string_view kRestoreStartPath = "/v1/restore/start";
inline constexpr std::string_view kRestoreCompletePath = "/v1/restore/complete";

// The platform's name in the `iss` of its answers and the `aud` of the client's calls.
inline constexpr std::string_view kPlatformName = "korva-platform";
inline constexpr std::string_view kJwtContentType = "application/jwt";
inline constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";
// The only PKCE method either side accepts.
inline constexpr std::string_view kChallengeMethod = "S256";
// A signed call's lifetime.
inline constexpr uint64_t kCallLifetimeSeconds = 60;

// The build's defaults of the client settings. A key shipped inside every client is no secret:
// the call signature only shows that a call was not changed in transit; the access token the
// platform issues is the authority.
inline constexpr std::string_view kDefaultClientId = "ovani-client";
inline constexpr std::string_view kDefaultRedirectUri = "ovani-korva://oauth/callback";
inline constexpr std::string_view kDefaultSigningKey = "ovani-platform-signing-1";

// Base64 with the URL alphabet and no padding (RFC 4648 section 5).
std::string Base64UrlEncode(std::span<const uint8_t> bytes);
// None for a character outside the alphabet, padding, or an impossible length.
std::optional<std::vector<uint8_t>> Base64UrlDecode(std::string_view text);

// `bytes` bytes from OpenSSL's secure random source as Base64url (32 bytes give the 43
// characters of a PKCE verifier). Throws std::runtime_error when the source fails.
std::string RandomToken(size_t bytes = 32);
// BASE64URL(SHA-256(verifier)).
std::string CodeChallengeS256(std::string_view verifier);
// A verifier as RFC 7636 allows: 43 to 128 characters of A-Z a-z 0-9 - . _ ~.
bool IsValidVerifier(std::string_view verifier);

// application/x-www-form-urlencoded, in the order given.
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);
// A query string or form body (without '?'); the first of repeated names wins.
std::map<std::string, std::string> ParseForm(std::string_view text);
// The address without query and fragment, and its query alone.
std::string_view WithoutQuery(std::string_view url);
std::string_view QueryOf(std::string_view url);

// A compact JWS with the header {"alg":"HS256","typ":"JWT"} over the claims (JSON text).
std::string SignJwt(std::string_view claimsJson, std::string_view key);

struct JwtCheck {
    bool ok = false;
    std::string error;       // why it was refused, safe to log (holds nothing of the token)
    std::string claimsJson;  // the claims when ok
};
// Accepts only HS256 under `key`: any other "alg" ("none" included) is refused before the
// signature is looked at; the signature is compared in constant time; the claims must be a JSON
// object whose "exp" is a number later than `now` (Unix seconds); `audience`, when not empty,
// must equal its "aud".
JwtCheck VerifyJwt(std::string_view token, std::string_view key, uint64_t now, std::string_view audience = {});

// Lower-case hex HMAC-SHA256 (the storage's address signature).
std::string HmacSha256Hex(std::string_view key, std::string_view data);

}  // namespace KOrva::KorvaPlatform::Protocol
