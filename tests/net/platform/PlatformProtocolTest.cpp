// The platform wire's building blocks against independent tools: Base64url, the S256 challenge
// and the call signature checked with the openssl command; the token check's refusals.
#include <gtest/gtest.h>

#include <set>

#include "serialization/ExternalTool.h"
#include "net/platform/PlatformProtocol.h"

namespace {

namespace P = KOrva::KorvaPlatform::Protocol;

// Builds the string from the iterator pair, so a zero byte in decoded data is kept and does not
// cut the comparison short.
std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }
std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Base64url of the file's bytes by openssl (standard base64, then the URL alphabet, no '=').
std::string OpensslB64Url(const std::string& command) {
    // The -A switch keeps the base64 on one line; wrapped output would leave newlines in the
    // middle, which the trimming below, working from the end, would not remove.
    std::string out = OvaniTest::RunCommand(command + " | openssl base64 -A | tr '+/' '-_' | tr -d '='");
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

TEST(PlatformProtocol, Base64UrlMatchesOpensslAndRefusesOtherAlphabets) {
    // Lengths 0 to 3 cover the possible remainders modulo three. The bytes fb ff bf split into the
    // six-bit values 62, 63, 62, 63, so they must come out as "-_-_" where standard base64 has
    // "+/+/".
    for (const std::string& sample : {std::string(""), std::string("f"), std::string("fo"), std::string("foo"),
                                     std::string("\xfb\xff\xbf", 3), std::string("ボール?>>")}) {
        SCOPED_TRACE(sample);
        // The sample goes to openssl through a file, so raw bytes and characters such as '?' and
        // '>' need no shell quoting.
        OvaniTest::TempFile file;
        file.WriteText(sample);
        const std::string ours = P::Base64UrlEncode(Bytes(sample));
        EXPECT_EQ(ours, OpensslB64Url("cat " + file.path()));
        const auto back = P::Base64UrlDecode(ours);
        // Stops the test here on a failed decode, since the next line dereferences the optional.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(Text(*back), sample);
    }
    // In order: the standard alphabet, padding, a lone fifth character whose six bits make no
    // byte, and a space. "Zh" is 011001 100001: eight bits give 'f' and 0001 is left over, where
    // the canonical "Zg" leaves 0000.
    for (const char* bad : {"+/8", "Zm9v=", "Zm9vY", "Zm9 v", "Zh"}) {  // "Zh": non-zero spare bits
        EXPECT_FALSE(P::Base64UrlDecode(bad).has_value()) << bad;
    }
}

TEST(PlatformProtocol, VerifierAndStateAreFreshAndTheChallengeIsS256) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string v = P::RandomToken(32);
        // 32 bytes are 256 bits, and 256 / 6 rounds up to 43 characters without padding.
        EXPECT_EQ(v.size(), 43u);
        EXPECT_TRUE(P::IsValidVerifier(v));
        EXPECT_TRUE(seen.insert(v).second);
    }
    // A fresh verifier's challenge against openssl.
    const std::string v = P::RandomToken(32);
    // printf '%s' adds no newline, which would change the digest, and -binary passes on the raw
    // hash instead of its hex text.
    EXPECT_EQ(P::CodeChallengeS256(v), OpensslB64Url("printf '%s' '" + v + "' | openssl dgst -sha256 -binary"));
    // One character below the length accepted above; the next check has the right length but a
    // character outside the alphabet.
    EXPECT_FALSE(P::IsValidVerifier(std::string(42, 'a')));
    EXPECT_FALSE(P::IsValidVerifier(std::string(43, '+')));
}

TEST(PlatformProtocol, SignedTokenChecksWithOpenssl) {
    // The expiry lies 60 seconds after the time handed to VerifyJwt below.
    const std::string claims = R"({"aud":"korva-platform","exp":1767225660,"path":"/v1/backup/start"})";
    const std::string token = P::SignJwt(claims, "k3y");
    // The signature covers the header and the claims with the dot between them, so the split is at
    // the last dot.
    const size_t dot = token.rfind('.');
    const std::string input = token.substr(0, dot);
    EXPECT_EQ(token.substr(dot + 1), OpensslB64Url("printf '%s' '" + input + "' | openssl dgst -sha256 -hmac k3y -binary"));
    const auto header = P::Base64UrlDecode(input.substr(0, input.find('.')));
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(Text(*header), R"({"alg":"HS256","typ":"JWT"})");

    const P::JwtCheck ok = P::VerifyJwt(token, "k3y", 1767225600, "korva-platform");
    EXPECT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(ok.claimsJson, claims);
}

TEST(PlatformProtocol, TokenCheckRefusesOtherAlgorithmsExpiryAndTampering) {
    const uint64_t now = 1767225600;
    // Builds a token whose signature openssl makes over whatever header and claims it is given. A
    // row with an odd header or odd claims is thus correctly signed, and is refused for its
    // content rather than for its signature.
    auto forge = [](const std::string& headerJson, const std::string& claimsJson, const std::string& key) {
        const std::string input = P::Base64UrlEncode(Bytes(headerJson)) + "." + P::Base64UrlEncode(Bytes(claimsJson));
        const std::string mac = OvaniTest::RunCommand("printf '%s' '" + input + "' | openssl dgst -sha256 -hmac '" + key +
                                                      "' -binary | openssl base64 -A | tr '+/' '-_' | tr -d '='");
        return input + "." + mac;
    };
    const std::string good = R"({"aud":"a","exp":1767225601})";
    const std::string hs = R"({"alg":"HS256","typ":"JWT"})";
    struct Row {
        const char* name;
        std::string token;
        const char* error;
    };
    std::string flipped = P::SignJwt(good, "key");
    // Swaps the middle character for one sure to differ. With a 36-character header and 38
    // characters of claims, index 119 / 2 = 59 falls inside the claims.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    // An empty error text means that the refusal is checked but not its wording: the flipped
    // character may spoil the JSON as well as the signature. "expires now" has exp equal to now,
    // so a token is already refused in the second it names.
    const Row rows[] = {
        {"alg none", P::Base64UrlEncode(Bytes(R"({"alg":"none"})")) + "." + P::Base64UrlEncode(Bytes(good)) + ".",
         "algorithm not allowed"},
        {"alg HS512", forge(R"({"alg":"HS512"})", good, "key"), "algorithm not allowed"},
        {"alg lower case", forge(R"({"alg":"hs256"})", good, "key"), "algorithm not allowed"},
        {"no alg", forge(R"({"typ":"JWT"})", good, "key"), "bad header"},
        {"other key", forge(hs, good, "other"), "bad signature"},
        {"tampered", flipped, ""},
        {"expires now", forge(hs, R"({"aud":"a","exp":1767225600})", "key"), "expired"},
        {"no exp", forge(hs, R"({"aud":"a"})", "key"), "no expiry"},
        {"exp as text", forge(hs, R"({"aud":"a","exp":"9999999999"})", "key"), "no expiry"},
        {"other audience", forge(hs, R"({"aud":"b","exp":1767225601})", "key"), "wrong audience"},
        {"claims not an object", forge(hs, "[1]", "key"), "bad claims"},
        {"two parts", "abc.def", "not a compact token"},
        {"four parts", "a.b.c.d", "not a compact token"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const P::JwtCheck check = P::VerifyJwt(row.token, "key", now, "a");
        EXPECT_FALSE(check.ok);
        if (*row.error) {
            EXPECT_EQ(check.error, row.error);
        }
        // A refused token must not hand its claims to the caller.
        EXPECT_TRUE(check.claimsJson.empty());
    }
    // The control for the table: the same forge with unaltered values passes, even with one second
    // left, so the rows above fail because of what they change.
    EXPECT_TRUE(P::VerifyJwt(forge(hs, good, "key"), "key", now, "a").ok);
}

TEST(PlatformProtocol, FormsRoundTripAndQueriesSplit) {
    const std::string form = P::FormEncode({{"redirect_uri", "ovani-korva://oauth/callback"}, {"state", "a b&c=d"}});
    EXPECT_EQ(form, "redirect_uri=ovani-korva%3A%2F%2Foauth%2Fcallback&state=a%20b%26c%3Dd");
    const auto back = P::ParseForm(form);
    EXPECT_EQ(back.at("redirect_uri"), "ovani-korva://oauth/callback");
    EXPECT_EQ(back.at("state"), "a b&c=d");
    // The first value of a repeated key wins, and a key without '=' does not upset the parse.
    EXPECT_EQ(P::ParseForm("a=1&a=2&b").at("a"), "1");
    EXPECT_EQ(P::WithoutQuery("x://h/p?q=1#f"), "x://h/p");
    EXPECT_EQ(P::QueryOf("x://h/p?q=1#f"), "q=1");
    EXPECT_EQ(P::QueryOf("x://h/p"), "");
}

}  // namespace
