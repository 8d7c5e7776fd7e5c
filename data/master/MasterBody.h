#pragma once
// The pieces of a downloaded table body and of the table URL: base64 text, its digest, and
// URI reference resolution against the list's endpoint.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ovani::Master {

// Standard base64 with "=" padding; white space anywhere is ignored. Throws MasterDataError on
// any other character, a misplaced pad or a length that is not whole quads.
std::vector<uint8_t> Base64Decode(std::span<const uint8_t> text);
std::string Base64Encode(std::span<const uint8_t> bytes);

// Lower-case hex of the SHA-256 of the bytes; of the MD5 of the text (the cache's file names).
std::string Sha256Hex(std::span<const uint8_t> bytes);
std::string Md5Hex(std::string_view text);

// An absolute URI split into its parts (RFC 3986 section 3).
struct UriParts {
    std::string scheme, authority, path, query, fragment;
    bool hasAuthority = false, hasQuery = false, hasFragment = false;
    std::string host() const;  // the authority's host, without user info and port, lower case
    std::string ToString() const;
};

// Throws MasterDataError when the text is not an absolute URI.
UriParts ParseAbsoluteUri(std::string_view text);
// The reference resolved against the base (RFC 3986 section 5.2), in absolute form.
UriParts ResolveUriReference(const UriParts& base, std::string_view reference);
// Table files come only over https, or plain http from this machine (the local stand-ins).
// Throws MasterDataError for anything else.
void RequireSecureTransport(const UriParts& uri);

}  // namespace Ovani::Master
