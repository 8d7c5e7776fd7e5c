// Table URLs resolved against the list's endpoint, the transport rule, and the base64 of bodies.
#include <gtest/gtest.h>

#include "data/master/MasterBody.h"
#include "data/master/MasterRegistry.h"

namespace {

using namespace Ovani::Master;

TEST(MasterUrlTest, PathsResolveAgainstTheEndpointAsUriReferences) {
    struct Case {
        const char* endpoint;
        const char* path;
        const char* url;
    };
    // An endpoint without a final slash loses its last segment, so `v1` and `v1/` lead to
    // different folders. In the `../v2` row the dots climb out of `v1/`, and the path's own query
    // is kept.
    const Case cases[] = {
        {"https://cdn.test/master/v1", "cards.bin", "https://cdn.test/master/cards.bin"},  // last segment replaced
        {"https://cdn.test/master/v1/", "cards.bin", "https://cdn.test/master/v1/cards.bin"},
        {"https://cdn.test/master/v1/", "../v2/cards.bin?x=1", "https://cdn.test/master/v2/cards.bin?x=1"},
        {"https://cdn.test/master/v1/", "/root/cards.bin", "https://cdn.test/root/cards.bin"},
        {"https://cdn.test/master/v1/", "//other.test/cards.bin", "https://other.test/cards.bin"},
        {"https://cdn.test/master/v1/", "https://other.test/a/./b/../cards.bin", "https://other.test/a/cards.bin"},
        {"https://cdn.test", "cards.bin", "https://cdn.test/cards.bin"},
        {"https://cdn.test/m/?sig=1", "", "https://cdn.test/m/?sig=1"},
        {"https://cdn.test/m/a", "#f", "https://cdn.test/m/a#f"},
    };
    // An empty path returns the endpoint with its query, and a lone fragment is appended to the
    // whole endpoint.
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveUriReference(ParseAbsoluteUri(c.endpoint), c.path).ToString(), c.url) << c.endpoint << " + " << c.path;
    }
    // Without a scheme there is no absolute base to resolve against, so parsing itself throws.
    EXPECT_THROW(ParseAbsoluteUri("cdn.test/master"), MasterDataError);
    EXPECT_THROW(ParseAbsoluteUri("/master"), MasterDataError);
}

TEST(MasterUrlTest, OnlyHttpsOrPlainHttpFromThisMachine) {
    // The scheme is matched without regard to case, and plain http passes for loopback hosts,
    // whatever the port.
    for (const char* ok : {"https://cdn.test/a", "HTTPS://CDN.test/a", "http://127.0.0.1:8080/a", "http://localhost/a",
                           "http://[::1]:9000/a"}) {
        EXPECT_NO_THROW(RequireSecureTransport(ParseAbsoluteUri(ok))) << ok;
    }
    // `127.cdn.test` and `localhost.test` only begin like a loopback host, so the host must be
    // compared whole and not by prefix. `https:cards.bin` has the right scheme but no host.
    for (const char* bad : {"http://cdn.test/a", "http://127.cdn.test/a", "http://user@localhost.test/a", "ftp://cdn.test/a",
                            "file:///etc/passwd", "https:cards.bin", "javascript:alert(1)"}) {
        EXPECT_THROW(RequireSecureTransport(ParseAbsoluteUri(bad)), MasterDataError) << bad;
    }
}

TEST(MasterBase64Test, DecodesStandardBase64IgnoringWhiteSpaceAndRefusesTheRest) {
    auto decode = [](std::string text) {
        std::vector<uint8_t> b(text.begin(), text.end());
        auto out = Base64Decode(b);
        return std::string(out.begin(), out.end());
    };
    EXPECT_EQ(decode("aGVsbG8="), "hello");
    EXPECT_EQ(decode(" aGVs\r\nbG8h "), "hello!");
    EXPECT_EQ(decode("aGk="), "hi");
    EXPECT_EQ(decode("aA=="), "h");
    EXPECT_EQ(decode(""), "");
    // In turn: padding left out, a foreign character, a single character (6 bits, less than a
    // byte), data after padding twice, and the `-` of the URL alphabet.
    for (const char* bad : {"aGVsbG8", "aGV*bG8=", "a===", "aA==aA==", "aGVsbG8=x", "aGVs-G8="}) {
        EXPECT_THROW(decode(bad), MasterDataError) << bad;
    }
    const std::vector<uint8_t> all = {0, 1, 2, 250, 251, 252, 253, 254, 255};
    // Lengths 0 to 9 meet every remainder by 3, and so outputs with no, one and two padding
    // characters.
    for (size_t n = 0; n <= all.size(); ++n) {
        std::vector<uint8_t> part(all.begin(), all.begin() + n);
        std::string text = Base64Encode(part);
        EXPECT_EQ(Base64Decode(std::vector<uint8_t>(text.begin(), text.end())), part);
    }
}

}  // namespace
