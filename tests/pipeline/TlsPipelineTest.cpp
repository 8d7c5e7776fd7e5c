// The whole pipeline over loopback TLS with the test CA set as the client's extra trust.
#include <gtest/gtest.h>

#include "GameApiServer.h"
#include "PipelineFixture.h"
#include "TestCertificates.h"

using namespace pipeline_test;

namespace {

// One server and two passes that differ only in the CA file given to the client, so the outcome
// depends on the certificate check alone.
TEST(TlsPipelineTest, RequestsGoOverVerifiedTlsAndAnUnknownCaFailsCleanly) {
    OvaniTest::TestCertificates pki;
    OvaniTest::GameApiServer server(OvaniTest::TlsIdentity{pki.serverCert(), pki.serverKey()});
    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "trusted" : "unknown CA");
        // A fresh world for each pass keeps connections and trust settings of the first out of the
        // second.
        Engine::World world;
        Engine::World::Scope scope(world);
        world.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(0.0));
        world.Get<Engine::HttpClient>().Configure({.maxConcurrent = 4, .trustedCaFile = trusted ? pki.caFile() : pki.otherCaFile()});
        auto& manager = world.Get<Ovani::Network::HttpConnectionManager>();
        auto dialogs = std::make_shared<Ovani::Network::RecordingConnectionDialogs>();
        world.Provide<Ovani::Network::IConnectionDialogs>(dialogs);
        manager.settings().apiBaseUrl = server.baseUrl();
        ASSERT_EQ(server.baseUrl().rfind("https://", 0), 0u);
        auto r = std::make_shared<SystemTimeRequest>();
        // The loop below waits for completion only, so the failing pass must complete without a
        // dialog button being pressed.
        r->ErrorHandle = Ovani::ErrorHandleType::Nothing;
        r->Send();
        auto& loop = world.Get<Engine::PlayerLoop>();
        // Bounded at 20000 turns of at least 100 microseconds, about two seconds or more, so a
        // stuck request fails the test instead of hanging it.
        for (int i = 0; i < 20000 && !r->IsCompleted(); ++i) {
            loop.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        ASSERT_TRUE(r->IsCompleted());
        EXPECT_EQ(r->IsSucceeded(), trusted);
        EXPECT_EQ(r->ResponseData.Time, trusted ? 1767225600u : 0u);
        // With an unknown CA no reply may be accepted, so there must be no status to read.
        EXPECT_FALSE(r->Status.has_value() && !trusted);
        manager.Cleanup();
    }
}

}  // namespace
