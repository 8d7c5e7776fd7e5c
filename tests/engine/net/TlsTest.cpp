// TLS against a loopback server whose certificate comes from a CA made for the test: trusted
// only through the setting, and refused cleanly for an unknown CA or a wrong host name.
#include <gtest/gtest.h>

#include <optional>

#include "LoopbackServer.h"
#include "TestCertificates.h"
#include "engine/loop/LoopFixture.h"
#include "engine/net/HttpClient.h"

using namespace Engine;

namespace {

// Makes HTTPS calls through the world's HttpClient to a loopback server, with certificates
// generated by pki_. Which CA is trusted is chosen for each call.
class TlsTest : public loop_test::LoopTest {
protected:
    // Sends one request and steps the loop until its answer arrives. The client is configured anew
    // each time, so calls on one world can trust different CAs. The callback writes to a local
    // variable, so the wait must finish before returning.
    HttpResponse Get(const std::string& url, const std::string& caFile) {
        HttpClient& client = world_.Get<HttpClient>();
        client.Configure({.maxConcurrent = 4, .trustedCaFile = caFile});
        std::optional<HttpResponse> got;
        HttpRequest get;
        get.url = url;
        client.Send(get, [&](HttpResponse r) { got = std::move(r); });
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that has one to return. If the wait fails, the caller gets a default response.
        EXPECT_TRUE(loop_test::StepUntil(loop(), [&] { return got.has_value(); }));
        return got.value_or(HttpResponse{});
    }
    static OvaniTest::ServerReply Hello(const OvaniTest::ServerRequest&) {
        OvaniTest::ServerReply out;
        out.body = {'h', 'i'};
        return out;
    }
    OvaniTest::TestCertificates pki_;
};

TEST_F(TlsTest, TrustedOnlyThroughTheSettingAndVerifiedByHostName) {
    OvaniTest::LoopbackServer server(OvaniTest::TlsIdentity{pki_.serverCert(), pki_.serverKey()});
    server.Route("/hello", Hello);
    const std::string port = std::to_string(server.port());
    struct Case {
        std::string url;
        std::string ca;
        HttpError expected;
        std::string says = "";  // how the failure reads, for a person to mend it
    };
    // The first two cases show that one certificate covers both the address and the name. The last
    // two fail alike, whether no CA file is set or the wrong one is.
    const std::vector<Case> cases = {
        {"https://127.0.0.1:" + port + "/hello", pki_.caFile(), HttpError::None},
        {"https://localhost:" + port + "/hello", pki_.caFile(), HttpError::None},
        {"https://127.0.0.1:" + port + "/hello", "", HttpError::Tls, "certificate not trusted"},  // system CAs
        {"https://127.0.0.1:" + port + "/hello", pki_.otherCaFile(), HttpError::Tls, "certificate not trusted"},
    };
    for (const Case& c : cases) {
        HttpResponse r = Get(c.url, c.ca);
        EXPECT_EQ(r.error, c.expected) << c.url << " ca=" << c.ca << ": " << r.errorMessage;
        if (c.expected == HttpError::None) {
            EXPECT_EQ(r.status, 200);
            EXPECT_EQ(r.body, (std::vector<uint8_t>{'h', 'i'}));
        } else {
            EXPECT_TRUE(r.body.empty());
            // rfind with position 0 matches only at the start, so the message must begin with the
            // expected words and may go on with details.
            EXPECT_EQ(r.errorMessage.rfind(c.says, 0), 0u) << r.errorMessage;
        }
    }

    OvaniTest::LoopbackServer wrongHost(OvaniTest::TlsIdentity{pki_.wrongHostCert(), pki_.wrongHostKey()});
    wrongHost.Route("/hello", Hello);
    // The right CA is given here, so the chain is trusted and the host name alone causes the
    // failure, with its own message.
    HttpResponse r = Get(wrongHost.baseUrl() + "/hello", pki_.caFile());
    EXPECT_EQ(r.error, HttpError::Tls) << r.errorMessage;
    EXPECT_EQ(r.errorMessage.rfind("certificate not valid for this host", 0), 0u) << r.errorMessage;
}

TEST_F(TlsTest, TheObserverSeesEachCallWithoutItsQuery) {
    OvaniTest::LoopbackServer server(OvaniTest::TlsIdentity{pki_.serverCert(), pki_.serverKey()});
    server.Route("/hello", Hello);
    std::vector<HttpCallRecord> seen;
    // Set once, before the first call. It keeps working although each Get configures the client
    // again.
    world_.Get<HttpClient>().SetObserver([&](const HttpCallRecord& r) { seen.push_back(r); });
    Get(server.baseUrl() + "/hello?token=secret", pki_.caFile());
    Get(server.baseUrl() + "/hello?token=secret", "");
    // Even a call that fails on its URL is reported, so three calls give three records.
    Get("not a url", "");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].url, server.baseUrl() + "/hello");
    EXPECT_EQ(seen[0].host, "127.0.0.1");
    EXPECT_EQ(seen[0].status, 200);
    EXPECT_EQ(seen[0].bytes, 2u);
    EXPECT_EQ(seen[1].error, HttpError::Tls);
    EXPECT_EQ(seen[1].errorMessage.rfind("certificate not trusted", 0), 0u) << seen[1].errorMessage;
    EXPECT_EQ(seen[2].error, HttpError::InvalidUrl);
    // Checked on the failed calls too, since a query could leak through an error path as easily as
    // through a success.
    for (const auto& r : seen) EXPECT_EQ(r.url.find("secret"), std::string::npos) << r.url;
}

}  // namespace
