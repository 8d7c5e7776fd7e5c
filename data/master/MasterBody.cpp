/*
 * Provides the text and byte helpers for handling master data: Base64 in both directions, hex
 * digests, and splitting, resolving and checking URIs. The functions keep no state between calls,
 * and malformed input is reported by throwing MasterDataError. A base address goes through
 * ParseAbsoluteUri, references are then resolved against it by ResolveUriReference, and both rely
 * on Split to cut the text into parts. Neither of them looks at which scheme or host comes out, so
 * RequireSecureTransport has to be called on the final, resolved URI.
 */
#include "data/master/MasterBody.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

#include "data/master/MasterRegistry.h"

namespace Ovani::Master {

namespace {

// Gives the six-bit value of a Base64 character, such as 26 for 'a' and 52 for '0', or -1 for one
// outside the alphabet. The '-' and '_' of the URL variant count as outside.
int Sextet(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char may hold for non-ASCII bytes.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string input) {
    // Moves segments from input to output until input is empty; each branch shortens input, so the
    // loop ends. For "/a/b/../c" the output grows to "/a/b", falls back to "/a" at the "..", and
    // ends as "/a/c".
    std::string output;
    while (!input.empty()) {
        if (input.rfind("../", 0) == 0) {
            input.erase(0, 3);
        } else if (input.rfind("./", 0) == 0) {
            input.erase(0, 2);
        } else if (input.rfind("/./", 0) == 0) {
            input.erase(0, 2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.rfind("/../", 0) == 0 || input == "/..") {
            // Keeps the slash that begins the next segment and takes the last segment off the
            // output. With nothing left to take off, the ".." is simply dropped, so "/../x"
            // becomes "/x".
            input = input == "/.." ? "/" : input.substr(3);
            auto slash = output.rfind('/');
            output.erase(slash == std::string::npos ? 0 : slash);
        } else if (input == "." || input == "..") {
            input.clear();
        } else {
            // The search starts after a leading slash; otherwise it would find that slash, move
            // nothing and loop forever.
            size_t start = input[0] == '/' ? 1 : 0;
            size_t next = input.find('/', start);
            if (next == std::string::npos) next = input.size();
            output += input.substr(0, next);
            input.erase(0, next);
        }
    }
    return output;
}

// Splits a URI reference; scheme stays empty for a relative reference.
UriParts Split(std::string_view text) {
    UriParts u;
    std::string_view rest = text;
    // scheme: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    auto colon = rest.find(':');
    auto firstDelim = rest.find_first_of("/?#");
    // A colon counts as the end of a scheme only before the first '/', '?' or '#', so "a/b:c"
    // stays a relative path. Note that "localhost:8080/x" does parse, with the scheme "localhost".
    if (colon != std::string_view::npos && colon > 0 && (firstDelim == std::string_view::npos || colon < firstDelim) &&
        std::isalpha(static_cast<unsigned char>(rest[0]))) {
        bool ok = std::all_of(rest.begin(), rest.begin() + colon, [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
        if (ok) {
            u.scheme = Lower(std::string(rest.substr(0, colon)));
            rest.remove_prefix(colon + 1);
        }
    }
    // The fragment is cut off before the query because it may itself contain '?': "a#b?c" has the
    // fragment "b?c" and no query. The flags record that a delimiter was present, which keeps "a?"
    // distinct from "a".
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        u.hasFragment = true;
        u.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        u.hasQuery = true;
        u.query = std::string(rest.substr(q + 1));
        rest = rest.substr(0, q);
    }
    if (rest.rfind("//", 0) == 0) {
        u.hasAuthority = true;
        rest.remove_prefix(2);
        // Searching for '/' alone is enough to end the authority, since the query and fragment are
        // already gone.
        auto slash = rest.find('/');
        u.authority = std::string(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    u.path = std::string(rest);
    return u;
}

// Replaces what follows the last slash of the base path: "/a/b" with "c" gives "/a/c". Dot
// segments remain for the caller to remove.
std::string Merge(const UriParts& base, const std::string& path) {
    if (base.hasAuthority && base.path.empty()) return "/" + path;
    auto slash = base.path.rfind('/');
    if (slash == std::string::npos) return path;
    return base.path.substr(0, slash + 1) + path;
}

}  // namespace

// Gathers four characters into 24 bits and emits up to three bytes. White space is skipped
// anywhere, and empty text gives no bytes.
std::vector<uint8_t> Base64Decode(std::span<const uint8_t> text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t quad = 0;
    int filled = 0, pads = 0;
    for (uint8_t c : text) {
        if (IsSpace(c)) continue;
        if (c == '=') {
            // One character carries only six bits, less than a byte, so padding needs at least two
            // before it in the quad.
            if (filled < 2) throw MasterDataError("base64: misplaced padding");
            ++pads;
            // Padding shifts in zero bits so that the real bytes land in their usual places:
            // "TWE=" fills the quad to 0x4D6100 and yields 0x4D and 0x61, while "TQ==" yields 0x4D
            // alone.
            quad <<= 6;
            if (++filled == 4) {
                out.push_back(static_cast<uint8_t>(quad >> 16));
                if (pads == 1) out.push_back(static_cast<uint8_t>(quad >> 8));
                filled = 0;
                quad = 0;
            }
            continue;
        }
        // The pad count is never reset, so a padded quad must be the last one.
        if (pads > 0) throw MasterDataError("base64: data after padding");
        int v = Sextet(c);
        if (v < 0) throw MasterDataError("base64: a character outside the alphabet");
        quad = (quad << 6) | static_cast<uint32_t>(v);
        if (++filled == 4) {
            out.push_back(static_cast<uint8_t>(quad >> 16));
            out.push_back(static_cast<uint8_t>(quad >> 8));
            out.push_back(static_cast<uint8_t>(quad));
            filled = 0;
            quad = 0;
        }
    }
    // Padding is therefore required: "TWE" without its '=' is refused.
    if (filled != 0) throw MasterDataError("base64: the text does not end on a whole quad");
    return out;
}

std::string Base64Encode(std::span<const uint8_t> bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes. The one or two bytes left over are padded with '=' below.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += alphabet[(n >> s) & 63];
    }
    if (i + 1 == bytes.size()) {
        uint32_t n = bytes[i] << 16;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

namespace {
// Writes the high half of each byte first, in lowercase, so a digest to compare with must be
// lowercase too. SHA-256 gives 64 characters and MD5 gives 32.
std::string DigestHex(const EVP_MD* md, const void* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data, size, digest, &length, md, nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}
}  // namespace

std::string Sha256Hex(std::span<const uint8_t> bytes) { return DigestHex(EVP_sha256(), bytes.data(), bytes.size()); }

std::string Md5Hex(std::string_view text) { return DigestHex(EVP_md5(), text.data(), text.size()); }

// Peels the authority from the outside in: user part first, since it may contain a colon, then
// brackets or port. "me@Host:8443" gives "host".
std::string UriParts::host() const {
    std::string h = authority;
    if (auto at = h.rfind('@'); at != std::string::npos) h = h.substr(at + 1);
    // An IPv6 host contains colons itself, so it is taken from its brackets before the port
    // search: "[::1]:8080" gives "::1".
    if (!h.empty() && h[0] == '[') {
        auto close = h.find(']');
        return Lower(h.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    }
    if (auto colon = h.rfind(':'); colon != std::string::npos) h = h.substr(0, colon);
    return Lower(h);
}

std::string UriParts::ToString() const {
    std::string s;
    if (!scheme.empty()) s += scheme + ":";
    if (hasAuthority) s += "//" + authority;
    s += path;
    if (hasQuery) s += "?" + query;
    if (hasFragment) s += "#" + fragment;
    return s;
}

// Requires only a scheme; a missing authority passes here.
UriParts ParseAbsoluteUri(std::string_view text) {
    UriParts u = Split(text);
    if (u.scheme.empty()) throw MasterDataError("not an absolute URI: " + std::string(text));
    return u;
}

UriParts ResolveUriReference(const UriParts& base, std::string_view reference) {
    UriParts r = Split(reference);
    UriParts t;
    if (!r.scheme.empty()) {
        t = r;
        t.path = RemoveDotSegments(r.path);
        return t;
    }
    t.scheme = base.scheme;
    if (r.hasAuthority) {
        t.hasAuthority = true;
        t.authority = r.authority;
        t.path = RemoveDotSegments(r.path);
        t.hasQuery = r.hasQuery;
        t.query = r.query;
    } else {
        t.hasAuthority = base.hasAuthority;
        t.authority = base.authority;
        // Only a reference with no path can inherit the base's query, and its own query wins if it
        // has one.
        if (r.path.empty()) {
            t.path = base.path;
            t.hasQuery = r.hasQuery || base.hasQuery;
            t.query = r.hasQuery ? r.query : base.query;
        } else {
            t.path = RemoveDotSegments(r.path[0] == '/' ? r.path : Merge(base, r.path));
            t.hasQuery = r.hasQuery;
            t.query = r.query;
        }
    }
    // The fragment comes from the reference alone, even when everything else is the base's.
    t.hasFragment = r.hasFragment;
    t.fragment = r.fragment;
    return t;
}

// Returns quietly if the URI is allowed and throws otherwise. The scheme is compared in lowercase,
// the form Split produces.
void RequireSecureTransport(const UriParts& uri) {
    if (uri.scheme == "https" && uri.hasAuthority && !uri.host().empty()) return;
    if (uri.scheme == "http" && uri.hasAuthority) {
        const std::string h = uri.host();
        // Digits and dots are demanded as well as the "127." prefix, because a host name may also
        // begin that way and resolve to another machine.
        const bool dotted = !h.empty() && std::all_of(h.begin(), h.end(), [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
        if (h == "localhost" || h == "::1" || (dotted && h.rfind("127.", 0) == 0)) return;
    }
    throw MasterDataError("master data is fetched only over https (plain http only from this machine): " +
                          uri.scheme + "://" + uri.host());
}

}  // namespace Ovani::Master
