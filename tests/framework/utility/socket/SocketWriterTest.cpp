/*
 * Drives a SocketWriter over real loopback TCP. Each test makes a LoopbackServer whose port is
 * known before it listens, so the test decides whether the writer is refused, connected but
 * unread, or read from. Texts go from Send into a bounded queue that a worker thread empties into
 * the socket. Terminate, or destroying the parent object, must stop that worker in whichever of
 * these states it is.
 */
#include "framework/utility/socket/SocketWriter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/scene/SceneObject.h"
#include "engine/core/World.h"

using Framework::Utility::Socket::SocketWriter;

namespace {

// A loopback endpoint bound to a free port; it accepts only once Listen is called, so until
// then connections are refused.
class LoopbackServer {
public:
    LoopbackServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 makes the kernel pick a free port; getsockname below reads back which one, so no
        // fixed number can clash with another process.
        address.sin_port = 0;
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        socklen_t length = sizeof(address);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackServer() {
        if (client_ >= 0) close(client_);
        close(fd_);
    }
    int port() const { return port_; }
    void Listen() { ASSERT_EQ(listen(fd_, 4), 0); }

    // A small receive window, fixed before listening so that accepted connections inherit it.
    void LimitReceiveBuffer(int bytes) { setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes)); }

    // Accepts the writer's connection (within five seconds) without reading from it.
    bool Accept() {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 5000) != 1) return false;
        client_ = accept(fd_, nullptr, nullptr);
        return client_ >= 0;
    }

    // Bytes that have arrived and wait unread.
    int Unread() const {
        int n = 0;
        if (client_ >= 0) ioctl(client_, FIONREAD, &n);
        return n;
    }

    void Disconnect() {
        if (client_ >= 0) close(client_);
        // Back to -1 so that the destructor does not close the same descriptor a second time.
        client_ = -1;
    }

    // Reads until `bytes` have arrived or five seconds have passed.
    std::string Read(size_t bytes) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Accepts on first use, so a test that only reads need not call Accept.
        if (client_ < 0) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 5000) != 1) return {};
            client_ = accept(fd_, nullptr, nullptr);
        }
        std::string out;
        char buffer[4096];
        while (out.size() < bytes && std::chrono::steady_clock::now() < deadline) {
            // Waits in slices of 100 ms so that the loop gets back to its deadline check even when
            // nothing arrives.
            pollfd p{client_, POLLIN, 0};
            if (poll(&p, 1, 100) != 1) continue;
            const ssize_t n = recv(client_, buffer, sizeof(buffer), 0);
            // Zero means the writer closed the connection and a negative value is an error. Either
            // way the bytes read so far are returned, and the caller's comparison shows what is
            // lacking.
            if (n <= 0) break;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }

private:
    int fd_ = -1;
    int client_ = -1;
    int port_ = 0;
};

class SocketWriterTest : public ::testing::Test {
protected:
    // The order matters: the scope refers to the world, and the parent is created while that scope
    // is open. Members are destroyed in reverse, so the scope ends before its world.
    Engine::World world;
    Engine::World::Scope scope{world};
    Engine::SceneObject* parent = Engine::SceneObject::Create("Log");
};

TEST_F(SocketWriterTest, StreamsQueuedTextsAsTheyAre) {
    LoopbackServer server;
    server.Listen();
    SocketWriter* writer = SocketWriter::Create(parent, "127.0.0.1", server.port());
    EXPECT_EQ(writer->hostname, "127.0.0.1");
    EXPECT_EQ(writer->portno, server.port());
    writer->Send("hello ");
    writer->Send("ワールド");
    // The count is in bytes: 6 for "hello " and 3 for each of the four kana, 18 in all. Nothing is
    // put between the two texts.
    EXPECT_EQ(server.Read(std::string("hello ワールド").size()), "hello ワールド");
    writer->Terminate();
    EXPECT_FALSE(writer->isRunning());
}

TEST_F(SocketWriterTest, AtMostFiveHundredTextsWaitAndTheOldestAreDropped) {
    LoopbackServer server;  // refuses connections for now
    SocketWriter* writer = SocketWriter::Create(parent, "127.0.0.1", server.port());
    std::string expected;
    for (int i = 0; i < 600; ++i) {
        char text[8];
        // Texts run from "000;" to "599;", four characters each. With room for 500, the first 100
        // are pushed out, so what should arrive starts at "100;" and is 2000 bytes long.
        std::snprintf(text, sizeof(text), "%03d;", i);
        writer->Send(text);
        if (i >= 100) expected += text;
    }
    EXPECT_EQ(writer->pendingCount(), SocketWriter::kMaxPooled);
    // Listening starts only after the count is checked, as a connected worker would already be
    // emptying the queue. The writer has to keep its texts through refused attempts and try again.
    server.Listen();
    EXPECT_EQ(server.Read(expected.size()), expected);
    writer->Terminate();
}

TEST_F(SocketWriterTest, TerminatedWriterIgnoresSends) {
    LoopbackServer server;
    SocketWriter* writer = SocketWriter::Create(parent, "127.0.0.1", server.port());
    writer->Terminate();
    writer->Send("late");
    EXPECT_EQ(writer->pendingCount(), 0u);
    EXPECT_FALSE(writer->isRunning());
}

TEST_F(SocketWriterTest, ANameInsteadOfAnAddressIsRefused) {
    Engine::LogCapture log;
    SocketWriter* writer = SocketWriter::Create(parent, "localhost", 9);
    writer->Terminate();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[SocketWriter] invalid endpoint localhost:9"));
}

TEST_F(SocketWriterTest, TerminateCutsOffASendToAPeerThatNeverReads) {
    LoopbackServer server;
    server.LimitReceiveBuffer(4096);
    server.Listen();
    SocketWriter* writer = SocketWriter::Create(parent, "127.0.0.1", server.port());
    ASSERT_TRUE(server.Accept());
    // Far more than the kernel holds for an unread connection, so the worker stays inside send.
    writer->Send(std::string(32u << 20, 'x'));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // An empty queue shows that the worker has taken the text, and unread bytes show that send has
    // begun. Without both, Terminate could run before the worker blocks and the test would prove
    // nothing.
    while ((writer->pendingCount() != 0 || server.Unread() == 0) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(writer->pendingCount(), 0u);
    ASSERT_GT(server.Unread(), 0);

    // Terminate runs on another thread so that this one can give up waiting after five seconds.
    auto stopped = std::async(std::launch::async, [writer] { writer->Terminate(); });
    const bool returned = stopped.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Closing our end releases a worker that is still stuck, so a failure does not hang the run.
    if (!returned) server.Disconnect();
    stopped.get();
    EXPECT_TRUE(returned) << "Terminate waited on a blocked send";
    EXPECT_FALSE(writer->isRunning());
}

TEST_F(SocketWriterTest, DestroyingTheObjectStopsTheWorker) {
    LoopbackServer server;
    SocketWriter::Create(parent, "127.0.0.1", server.port());
    // The server never listens, so the worker is stopped while it has no connection. There is no
    // value to compare: a worker left running would show as a hang or a crash.
    Engine::DestroyImmediate(parent);  // joins the worker
    SUCCEED();
}

}  // namespace
