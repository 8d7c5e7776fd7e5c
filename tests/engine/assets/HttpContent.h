#pragma once
// Content over real HTTP for the content tests: a loopback server serving fixture folders, the
// HTTP transport over the world's client, and a pacer that lets a frame wait (briefly) for the
// network while calls are in flight, so a bounded wait in frames stays a wait for events and
// does not race the server.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LoopbackServer.h"
#include "StaticFiles.h"
#include "TestCertificates.h"
#include "engine/assets/HttpContentTransport.h"
#include "engine/core/World.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/net/HttpClient.h"

namespace content_test {

// Where a content test gets its bytes: a folder read in-process, or a loopback server over
// plain HTTP or over TLS with a test CA.
enum class ContentKind { File, Http, Https };

inline std::string ContentKindName(const ::testing::TestParamInfo<ContentKind>& info) {
    switch (info.param) {
        case ContentKind::File: return "File";
        case ContentKind::Http: return "Http";
        case ContentKind::Https: return "Https";
    }
    return "Unknown";
}

inline std::optional<OvaniTest::TlsIdentity> IdentityOf(const OvaniTest::TestCertificates* certificates) {
    if (!certificates) return std::nullopt;
    return OvaniTest::TlsIdentity{certificates->serverCert(), certificates->serverKey()};
}

class HttpContent {
public:
    // With certificates the server speaks TLS and the world's client trusts their CA.
    HttpContent(Engine::World& world, std::vector<OvaniTest::StaticMount> mounts,
                const OvaniTest::TestCertificates* certificates = nullptr)
        : loop_(world.Get<Engine::PlayerLoop>()),
          client_(world.Get<Engine::HttpClient>()),
          channel_(world.Get<Engine::MainThreadQueue>().channel()),
          server_(IdentityOf(certificates)),
          transport_(std::make_shared<Engine::HttpContentTransport>(client_)) {
        if (certificates) {
            Engine::HttpClientSettings settings;
            settings.trustedCaFile = certificates->caFile();
            client_.Configure(settings);
        }
        OvaniTest::MountStaticFolders(server_, mounts);
        pacer_ = loop_.AddHandler(Engine::LoopPhase::EndOfFrame, [this] { WaitForNetwork(); });
    }
    ~HttpContent() { loop_.RemoveHandler(pacer_); }

    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>"
    std::string baseUrl() const { return server_.baseUrl(); }
    // Answers this request path with the status and no body from now on.
    void SetStatus(const std::string& path, int status) {
        server_.Route(path, [status](const OvaniTest::ServerRequest&) {
            OvaniTest::ServerReply reply;
            reply.status = status;
            return reply;
        });
    }
    // Serves the file of a mount at this request path only after a delay.
    void Delay(const OvaniTest::StaticMount& mount, const std::string& path, int64_t delayMs) {
        server_.Route(path, [mount, path, delayMs](const OvaniTest::ServerRequest&) {
            OvaniTest::ServerReply reply = OvaniTest::ServeStaticFile(mount, path);
            reply.delayMs = delayMs;
            return reply;
        });
    }
    const std::shared_ptr<Engine::HttpContentTransport>& transport() const { return transport_; }
    OvaniTest::LoopbackServer& server() { return server_; }

private:
    void WaitForNetwork() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (client_.active() + client_.queued() > 0 && channel_->pending() == 0 &&
               std::chrono::steady_clock::now() < limit) {
            client_.WaitForNetwork(std::chrono::microseconds(100));
        }
    }

    Engine::PlayerLoop& loop_;
    Engine::HttpClient& client_;
    std::shared_ptr<Engine::MainThreadChannel> channel_;
    OvaniTest::LoopbackServer server_;
    std::shared_ptr<Engine::HttpContentTransport> transport_;
    Engine::PlayerLoop::HandlerId pacer_ = 0;
};

}  // namespace content_test
