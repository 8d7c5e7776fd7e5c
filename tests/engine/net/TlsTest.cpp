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

class TlsTest : public loop_test::LoopTest {
protected:
    HttpResponse Get(const std::string& url, const std::string& caFile) {
        HttpClient& client = world_.Get<HttpClient>();
        client.Configure({.maxConcurrent = 4, .trustedCaFile = caFile});
        std::optional<HttpResponse> got;
        HttpRequest get;
        get.url = url;
        client.Send(get, [&](HttpResponse r) { got = std::move(r); });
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
    };
    const std::vector<Case> cases = {
        {"https://127.0.0.1:" + port + "/hello", pki_.caFile(), HttpError::None},
        {"https://localhost:" + port + "/hello", pki_.caFile(), HttpError::None},
        {"https://127.0.0.1:" + port + "/hello", "", HttpError::Tls},                   // system CAs only
        {"https://127.0.0.1:" + port + "/hello", pki_.otherCaFile(), HttpError::Tls},  // unknown CA
    };
    for (const Case& c : cases) {
        HttpResponse r = Get(c.url, c.ca);
        EXPECT_EQ(r.error, c.expected) << c.url << " ca=" << c.ca << ": " << r.errorMessage;
        if (c.expected == HttpError::None) {
            EXPECT_EQ(r.status, 200);
            EXPECT_EQ(r.body, (std::vector<uint8_t>{'h', 'i'}));
        } else {
            EXPECT_TRUE(r.body.empty());
        }
    }

    OvaniTest::LoopbackServer wrongHost(OvaniTest::TlsIdentity{pki_.wrongHostCert(), pki_.wrongHostKey()});
    wrongHost.Route("/hello", Hello);
    HttpResponse r = Get(wrongHost.baseUrl() + "/hello", pki_.caFile());
    EXPECT_EQ(r.error, HttpError::Tls) << r.errorMessage;
}

}  // namespace
