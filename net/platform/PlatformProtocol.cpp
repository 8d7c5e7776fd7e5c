/*
 * Builds and checks the texts that the platform login and its signed calls exchange: Base64url,
 * PKCE values, form fields, compact tokens and HMAC signatures. Base64url sits under much of the
 * rest, since random tokens, challenges and all three parts of a token go through it. SignJwt and
 * VerifyJwt are the two ends of one format and meet in the same Hmac helper. Nothing is kept
 * between calls except the encoded token header. Bad Base64url and bad tokens are reported in the
 * return value, while a failing HMAC or random source throws.
 */
#include "net/platform/PlatformProtocol.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/text/Text.h"

namespace KOrva::KorvaPlatform::Protocol {
namespace {

// A character's position is its 6-bit value, so AlphabetIndex must stay the exact inverse of this
// order.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int AlphabetIndex(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// Only a view: the text must outlive the span.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Throws instead of returning the zero-filled array, so a failed computation can't pass for a real
// signature.
std::array<unsigned char, 32> Hmac(std::string_view key, std::string_view data) {
    std::array<unsigned char, 32> mac{};
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
              data.size(), mac.data(), &length) ||
        length != mac.size()) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    return mac;
}

// The header every token of this platform carries.
const std::string& JwtHeader() {
    // Encoded once, on first use; its exact bytes are part of what SignJwt signs.
    static const std::string header = Base64UrlEncode(Bytes(R"({"alg":"HS256","typ":"JWT"})"));
    return header;
}

}  // namespace

std::string Base64UrlEncode(std::span<const uint8_t> bytes) {
    std::string out;
    // The exact unpadded length, rounded up: 1 byte gives 2 characters, 2 give 3, 32 give 43.
    out.reserve((bytes.size() * 4 + 2) / 3);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(v >> shift) & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left. They take the high end of the 24-bit group, so the last
        // character's spare low bits are zero, as Base64UrlDecode demands.
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2) v |= uint32_t(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        if (rest == 2) out.push_back(kAlphabet[(v >> 6) & 63]);
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64UrlDecode(std::string_view text) {
    // Four characters carry three bytes; a single one left over holds 6 bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const int v = AlphabetIndex(c);
        if (v < 0) return std::nullopt;
        // Older bits fall off the top of `acc` harmlessly, as at most 12 are pending. For "AB" the
        // 12 bits are 000000 000001: one zero byte comes out and the low four bits, 0001, remain,
        // so the text is refused, while "AA" decodes.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((acc >> bits) & 0xFF));
        }
    }
    // The unused low bits of the last character must be zero, or two texts would decode alike.
    if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

std::string RandomToken(size_t bytes) {
    std::vector<uint8_t> random(bytes);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
        throw std::runtime_error("the secure random source failed");
    }
    return Base64UrlEncode(random);
}

std::string CodeChallengeS256(std::string_view verifier) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    // The hash covers the verifier's characters as sent, not the random bytes they encode.
    SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest.data());
    return Base64UrlEncode(digest);
}

bool IsValidVerifier(std::string_view verifier) {
    if (verifier.size() < 43 || verifier.size() > 128) return false;
    for (char c : verifier) {
        // AlphabetIndex already accepts '-' and '_', which leaves only these two to add.
        if (AlphabetIndex(c) < 0 && c != '.' && c != '~') return false;
    }
    return true;
}

std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even a field with an empty name and value writes '=', so `out` is empty only before the
        // first field.
        if (!out.empty()) out.push_back('&');
        out += Engine::Strings::PercentEncode(name);
        out.push_back('=');
        out += Engine::Strings::PercentEncode(value);
    }
    return out;
}

std::map<std::string, std::string> ParseForm(std::string_view text) {
    std::map<std::string, std::string> out;
    while (!text.empty()) {
        const size_t amp = text.find('&');
        // Splitting comes before decoding, so an encoded '&' or '=' stays inside its name or
        // value. "a=1&&b" gives a="1" and b="", and "a=b=c" gives a="b=c".
        const std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        std::string name = Engine::Strings::PercentDecode(pair.substr(0, eq), true);
        std::string value =
            eq == std::string_view::npos ? std::string() : Engine::Strings::PercentDecode(pair.substr(eq + 1), true);
        // emplace leaves an existing entry alone, which is what makes the first of repeated names
        // win.
        out.emplace(std::move(name), std::move(value));
    }
    return out;
}

// The result points into `url`, so it must not outlive that text; without '?' or '#' it is the
// whole address.
std::string_view WithoutQuery(std::string_view url) { return url.substr(0, url.find_first_of("?#")); }

std::string_view QueryOf(std::string_view url) {
    const size_t q = url.find('?');
    if (q == std::string_view::npos) return {};
    std::string_view query = url.substr(q + 1);
    return query.substr(0, query.find('#'));
}

std::string SignJwt(std::string_view claimsJson, std::string_view key) {
    std::string signingInput = JwtHeader() + "." + Base64UrlEncode(Bytes(claimsJson));
    const auto mac = Hmac(key, signingInput);
    return signingInput + "." + Base64UrlEncode(mac);
}

// Every early return leaves `ok` false and `claimsJson` empty. The claims are parsed only once the
// signature matches.
JwtCheck VerifyJwt(std::string_view token, std::string_view key, uint64_t now, std::string_view audience) {
    JwtCheck result;
    const size_t dot1 = token.find('.');
    const size_t dot2 = dot1 == std::string_view::npos ? dot1 : token.find('.', dot1 + 1);
    // Exactly two dots are required; a missing first dot carries over into `dot2`.
    if (dot2 == std::string_view::npos || token.find('.', dot2 + 1) != std::string_view::npos) {
        result.error = "not a compact token";
        return result;
    }
    const auto headerBytes = Base64UrlDecode(token.substr(0, dot1));
    const auto claimBytes = Base64UrlDecode(token.substr(dot1 + 1, dot2 - dot1 - 1));
    const auto signature = Base64UrlDecode(token.substr(dot2 + 1));
    if (!headerBytes || !claimBytes || !signature) {
        result.error = "bad base64url";
        return result;
    }
    // The algorithm is pinned: the header's own "alg" never chooses how the token is checked.
    const auto header = nlohmann::json::parse(headerBytes->begin(), headerBytes->end(), nullptr, false);
    // Parsing without exceptions gives a discarded value for broken JSON, and that is not an
    // object either.
    if (!header.is_object() || !header.contains("alg") || !header["alg"].is_string()) {
        result.error = "bad header";
        return result;
    }
    if (header["alg"].get<std::string>() != "HS256") {
        result.error = "algorithm not allowed";
        return result;
    }
    // Computed over the received text, not a re-encoding, so the sender's JSON spacing and key
    // order don't matter.
    const auto expected = Hmac(key, token.substr(0, dot2));
    // The size check must come first, because the comparison reads 32 bytes from both sides.
    if (signature->size() != expected.size() || CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0) {
        result.error = "bad signature";
        return result;
    }
    const auto claims = nlohmann::json::parse(claimBytes->begin(), claimBytes->end(), nullptr, false);
    if (!claims.is_object()) {
        result.error = "bad claims";
        return result;
    }
    // A negative, fractional or quoted "exp" counts as missing.
    if (!claims.contains("exp") || !claims["exp"].is_number_unsigned()) {
        result.error = "no expiry";
        return result;
    }
    // The expiry second itself is too late: with "exp" 1000 the token passes at 999 and fails at
    // 1000.
    if (claims["exp"].get<uint64_t>() <= now) {
        result.error = "expired";
        return result;
    }
    if (!audience.empty() &&
        (!claims.contains("aud") || !claims["aud"].is_string() || claims["aud"].get<std::string>() != audience)) {
        result.error = "wrong audience";
        return result;
    }
    result.ok = true;
    result.claimsJson.assign(claimBytes->begin(), claimBytes->end());
    return result;
}

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
    static const char* digits = "0123456789abcdef";
    const auto mac = Hmac(key, data);
    std::string out;
    for (unsigned char b : mac) {
        // High half first, so 0xAF becomes "af"; the result has 64 characters.
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

}  // namespace KOrva::KorvaPlatform::Protocol
