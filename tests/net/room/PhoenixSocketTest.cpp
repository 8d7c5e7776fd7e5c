// The Phoenix channels socket, its channels and pushes, against a scripted WebSocket on the
// world's frame clock, which the test makes its wait clock too (100 ms frames: a heartbeat
// period is 30 frames).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/loop/WaitClock.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "net/room/PhoenixChannels.h"
#include "net/room/ScriptedWebSocket.h"
#include "serialization/PythonMsgpack.h"

namespace {

using namespace PhoenixChannels;
using OvaniTest::ScriptedConnector;
using OvaniTest::ScriptedWebSocket;

class PhoenixSocketTest : public ::testing::Test {
protected:
    PhoenixSocketTest() : scope_(world_) {
        world_.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(0.1));
        world_.Get<Engine::WaitClock>().Set([this] { return world_.Get<Engine::FrameClock>().realtimeSinceStartup(); });
        world_.Provide<Engine::WebSocketConnector>(connector_);
        socket_ = std::make_shared<Socket>(world_, "ws://127.0.0.1:1/socket/websocket?token=secret", 3000, 3000, 3000, 4, 5000);
        socket_->OnOpen([this] { events_.push_back("open:" + std::to_string(conn().sent.size())); });
        socket_->OnClose([this](uint16_t code, const std::string& m) { events_.push_back("close:" + std::to_string(code) + ":" + m); });
        socket_->OnError([this](const SocketError& e) { events_.push_back("error:" + std::to_string(e.code)); });
        // What the socket manager does with each frame of a channel's topic.
        socket_->AddChannelEventHandler([](const std::shared_ptr<Channel>& c, const Socket::EventObject& e) {
            c->Trigger(e.Eve, e.Payload, e.Reference);
        });
    }
    ScriptedWebSocket& conn() { return connector_->last(); }
    void Seconds(double s) { world_.Get<Engine::PlayerLoop>().RunFor(s); }
    std::shared_ptr<Channel> Joined(const std::string& topic) {
        auto c = socket_->Chan(topic, Payload(std::vector<uint8_t>{0x80}), nullptr);
        c->Join();
        const std::string ref = *conn().FramesOf("phx_join").back().ref;
        conn().Reply(topic, ref, "ok");
        return c;
    }

    Engine::World world_;
    Engine::World::Scope scope_;
    std::shared_ptr<ScriptedConnector> connector_ = std::make_shared<ScriptedConnector>();
    std::shared_ptr<Socket> socket_;
    std::vector<std::string> events_;
};

TEST_F(PhoenixSocketTest, RefsAndFramesHeldBackUntilTheOpen) {
    socket_->Connect();
    auto channel = socket_->Chan("games:r1", Payload(std::vector<uint8_t>{0x80}), nullptr);
    channel->Join();                                            // ref 1, held back
    socket_->Push(Envelope{"games:r1", "custom", Payload(), socket_->MakeRef()});  // ref 2
    EXPECT_TRUE(conn().sent.empty());
    conn().Open();
    // Both went out in push order with their refs, before the open callbacks ran.
    ASSERT_EQ(events_, std::vector<std::string>{"open:2"});
    const auto frames = conn().Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(*frames[0].event, "phx_join");
    EXPECT_EQ(*frames[0].ref, "1");
    EXPECT_EQ(*frames[1].ref, "2");
    socket_->ContinueRefsAfter(2147483645);
    EXPECT_EQ(socket_->MakeRef(), "2147483646");
    EXPECT_EQ(socket_->MakeRef(), "0");
    EXPECT_EQ(socket_->MakeRef(), "1");

    // The heartbeat frame: four entries in order, payload the empty string, as python reads it.
    const auto first = EncodeFrame({"phoenix", "heartbeat", Payload(std::string()), "1"});
    EXPECT_EQ(OvaniTest::ToHex(first), "84a5746f706963a770686f656e6978a56576656e74a9686561727462656174a77061796c6f6164a0a3726566a131");
    EXPECT_EQ(OvaniTest::PythonDecode({first})[0], "{str:topic:str:phoenix,str:event:str:heartbeat,str:payload:str:,str:ref:str:1}");
    Seconds(3.05);
    const auto beats = conn().FramesOf("heartbeat");
    ASSERT_EQ(beats.size(), 1u);
    const std::string hex = OvaniTest::ToHex(conn().sent.back());
    EXPECT_EQ(hex, "84a5746f706963a770686f656e6978a56576656e74a9686561727462656174a77061796c6f6164a0a3726566a132");
    EXPECT_EQ(OvaniTest::PythonDecode({conn().sent.back()})[0],
              "{str:topic:str:phoenix,str:event:str:heartbeat,str:payload:str:,str:ref:str:2}");
}

TEST_F(PhoenixSocketTest, HeartbeatLossAfterThreeWarnings) {
    Engine::LogCapture log;
    socket_->Connect();
    conn().Open();
    Seconds(3.05);  // first heartbeat: unanswered from here on
    Seconds(9.0);   // three more, warned 1, 2, 3
    EXPECT_TRUE(log.Contains("[WS] SendHeartbeat alreadyCount: 1"));
    EXPECT_TRUE(log.Contains("[WS] SendHeartbeat alreadyCount: 3"));
    EXPECT_FALSE(log.Contains("[WS] NoHeartbeat"));
    EXPECT_TRUE(socket_->IsConnected());
    Seconds(3.0);  // the fourth period sends nothing and declares the loss
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[WS] NoHeartbeat"));
    EXPECT_EQ(conn().FramesOf("heartbeat").size(), 4u);
    EXPECT_EQ(events_.back(), "error:10058");
    EXPECT_FALSE(socket_->IsConnected());
    EXPECT_TRUE(socket_->IsOpen()) << "the connection itself stays open";
    // Frames are held back now.
    socket_->Push(Envelope{"t", "e", Payload(), socket_->MakeRef()});
    EXPECT_EQ(socket_->heldBack(), 1u);
    Seconds(6.0);
    EXPECT_EQ(conn().FramesOf("heartbeat").size(), 4u) << "the timer stopped";
}

TEST_F(PhoenixSocketTest, AStalledFrameSendsOneHeartbeatNotOnePerMissedPeriod) {
    // The server answers every heartbeat; the main thread then stalls for six periods. The frame
    // after it sends one heartbeat and counts no loss.
    Engine::LogCapture log;
    auto stall = std::make_shared<double>(0.0);
    world_.Get<Engine::WaitClock>().Set([this, stall] { return world_.Get<Engine::FrameClock>().realtimeSinceStartup() + *stall; });
    socket_->Connect();
    conn().Open();
    Seconds(3.05);
    ASSERT_EQ(conn().FramesOf("heartbeat").size(), 1u);
    conn().Reply("phoenix", *conn().FramesOf("heartbeat").back().ref, "ok");
    Seconds(0.1);
    *stall = 20.0;
    world_.Get<Engine::PlayerLoop>().Step();
    EXPECT_EQ(conn().FramesOf("heartbeat").size(), 2u);
    EXPECT_FALSE(log.Contains("alreadyCount"));
    EXPECT_FALSE(log.Contains("[WS] NoHeartbeat"));
    EXPECT_TRUE(socket_->IsConnected());
    // The next period counts from that heartbeat: unanswered from here, the loss comes four
    // periods later.
    Seconds(3.05);
    EXPECT_EQ(conn().FramesOf("heartbeat").size(), 3u);
    EXPECT_TRUE(log.Contains("[WS] SendHeartbeat alreadyCount: 1"));
    Seconds(9.0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[WS] NoHeartbeat"));
    EXPECT_FALSE(socket_->IsConnected());
}

TEST_F(PhoenixSocketTest, HeartbeatRepliesAndIgnoredLoss) {
    Engine::LogCapture log;
    socket_->Connect();
    conn().Open();
    Seconds(3.05);
    // An "error" reply resets nothing (and uses up that heartbeat's reply); an "ok" reply to any
    // outstanding heartbeat resets the count.
    conn().Reply("phoenix", *conn().FramesOf("heartbeat").back().ref, "error");
    Seconds(3.0);
    EXPECT_TRUE(log.Contains("[WS] SendHeartbeat alreadyCount: 1"));
    conn().Reply("phoenix", *conn().FramesOf("heartbeat").back().ref, "ok");
    log.Clear();
    Seconds(3.0);
    EXPECT_FALSE(log.Contains("alreadyCount")) << "the count was reset";

    socket_->IgnoreAsystole(true);
    EXPECT_TRUE(log.Contains("[WS] IgnoreAsystole True"));
    Seconds(15.0);
    EXPECT_TRUE(log.Contains("[WS] NoHeartbeat"));
    EXPECT_TRUE(socket_->IsConnected()) << "an ignored loss only logs";
    EXPECT_TRUE(events_.size() == 1u);  // only the open
    socket_->IgnoreAsystole(false);
    Seconds(3.0);
    EXPECT_EQ(events_.back(), "error:10058");
}

TEST_F(PhoenixSocketTest, ClosesErrorsAndAborts) {
    socket_->Connect();
    ScriptedWebSocket* first = &conn();
    first->Open();
    auto channel = Joined("games:r1");
    EXPECT_EQ(channel->state(), ChannelState::Joined);

    // A second Connect closes the old connection without a code and hears nothing more of it.
    socket_->Connect();
    ASSERT_EQ(connector_->made.size(), 2u);
    EXPECT_EQ(connector_->journal->back(), "close#1 without code");
    ScriptedWebSocket* second = &conn();
    second->Open();
    events_.clear();

    // An abort is one close with 1000 "Aborted!"; a later one of the same connection is not.
    second->Fail(Engine::WebSocketError::Aborted, "torn down");
    second->Fail(Engine::WebSocketError::Aborted, "torn down");
    EXPECT_EQ(events_, std::vector<std::string>{"close:1000:Aborted!"});
    EXPECT_EQ(channel->state(), ChannelState::Closed);
    // Each connection reports its own abort.
    socket_->Connect();
    conn().Open();
    conn().Fail(Engine::WebSocketError::Aborted, "again");
    EXPECT_EQ(events_.back(), "close:1000:Aborted!");

    // A failed send on an open connection is a connection error, not a silently lost frame.
    socket_->Connect();
    conn().Open();
    auto channel2 = Joined("games:r2");
    events_.clear();
    conn().failSends = true;
    channel2->PushEvent("game_event_binary", Payload(std::vector<uint8_t>{0xc0}), nullptr);
    EXPECT_EQ(events_, std::vector<std::string>{"error:0"});
    EXPECT_EQ(channel2->state(), ChannelState::Errored);

    // A server close reaches the close callbacks with its code; other errors the error callbacks.
    socket_->Connect();
    conn().Open();
    events_.clear();
    conn().ServerClose(4001, "kicked");
    EXPECT_EQ(events_, std::vector<std::string>{"close:4001:kicked"});
    socket_->Connect();
    conn().Fail(Engine::WebSocketError::Connect, "refused ?token=secret");
    EXPECT_EQ(events_.back(), "error:0");
}

TEST_F(PhoenixSocketTest, ChannelJoinRepliesAndRejoin) {
    socket_->Connect();
    conn().Open();
    auto channel = socket_->Chan("games:r1", Payload(std::vector<uint8_t>{0x80}), nullptr);
    int joined = 0;
    channel->AddOnJoinSucceeded([&](const std::optional<Payload>&) { ++joined; });
    std::vector<std::string> seen;
    channel->On("notification:x", [&](const Payload&, const Ref& ref) { seen.push_back(ref.value_or("nil")); });
    EXPECT_THROW(channel->PushEvent("e", Payload(), nullptr), std::logic_error) << "push before join";
    channel->Join();
    EXPECT_THROW(channel->Join(), std::logic_error);
    EXPECT_EQ(channel->state(), ChannelState::Joining);

    // An error reply with a callback that allows it: rejoin after 5 s, again every 5 s while down.
    conn().Reply("games:r1", *conn().FramesOf("phx_join").back().ref, "error");
    EXPECT_EQ(channel->state(), ChannelState::Errored);
    EXPECT_TRUE(channel->rejoinPending());
    Seconds(4.5);
    EXPECT_EQ(conn().FramesOf("phx_join").size(), 1u);
    Seconds(0.7);
    ASSERT_EQ(conn().FramesOf("phx_join").size(), 2u);
    EXPECT_NE(*conn().FramesOf("phx_join")[0].ref, *conn().FramesOf("phx_join")[1].ref) << "a new ref per send";
    conn().Reply("games:r1", *conn().FramesOf("phx_join").back().ref, "ok");
    EXPECT_EQ(channel->state(), ChannelState::Joined);
    EXPECT_EQ(joined, 1);

    // Replies go to the push of their ref only, by status; a reply for no push is ignored.
    std::vector<std::string> replies;
    Channel::ReceiveMap receive{{"ok", [&](const std::optional<Payload>& r) { replies.push_back(r ? "ok+map" : "ok"); }},
                                {"error", [&](const std::optional<Payload>&) { replies.push_back("error"); }}};
    auto a = channel->PushEvent("a", Payload(), &receive);
    auto b = channel->PushEvent("b", Payload(), &receive);
    conn().Reply("games:r1", "999", "ok");
    conn().Reply("games:r1", b->reference(), "error");
    conn().Reply("games:r1", a->reference(), "ok");
    conn().Reply("games:r1", a->reference(), "ok");  // the binding is gone after the first
    EXPECT_EQ(replies, (std::vector<std::string>{"error", "ok+map"}));
    EXPECT_FALSE(channel->HasBinding(Channel::ReplyEventName(a->reference())));

    // Frames of the topic reach every channel of it; "phx_close" removes them all.
    auto twin = socket_->Chan("games:r1", Payload(), nullptr);
    twin->On("notification:x", [&](const Payload&, const Ref&) { seen.push_back("twin"); });
    conn().DeliverFrame("games:r1", "notification:x", Payload(), std::nullopt);
    EXPECT_EQ(seen, (std::vector<std::string>{"nil", "twin"}));
    conn().DeliverFrame("games:r1", "phx_close", Payload(), std::nullopt);
    EXPECT_TRUE(socket_->channels().empty());
    conn().DeliverFrame("games:r1", "notification:x", Payload(), std::nullopt);
    EXPECT_EQ(seen.size(), 2u);

    // A join-error callback that answers false: no rejoin. Leave on a channel that cannot push
    // sends nothing.
    auto refused = socket_->Chan("games:r2", Payload(), [](const std::optional<Payload>&) { return false; });
    refused->Join();
    conn().Reply("games:r2", *conn().FramesOf("phx_join").back().ref, "error");
    EXPECT_FALSE(refused->rejoinPending());
    const size_t before = conn().sent.size();
    refused->Leave();
    EXPECT_EQ(conn().sent.size(), before);
    // A rejoin timer stops with its channel.
    auto stopped = socket_->Chan("games:r3", Payload(), nullptr);
    stopped->Join();
    conn().Reply("games:r3", *conn().FramesOf("phx_join").back().ref, "error");
    stopped->StopRejoin();
    const size_t joins = conn().FramesOf("phx_join").size();
    Seconds(11.0);
    EXPECT_EQ(conn().FramesOf("phx_join").size(), joins);
}

TEST_F(PhoenixSocketTest, MalformedFramesAreDropped) {
    socket_->Connect();
    conn().Open();
    auto channel = Joined("games:r1");
    int seen = 0;
    channel->On("e", [&](const Payload&, const Ref&) { ++seen; });
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {0x93, 0x01, 0x02, 0x03},                                  // not a map
        {0x81, 0xa5, 't', 'o', 'p', 'i', 'c', 0xa1, 'x'},         // lacks keys
        {0xdf, 0xff, 0xff, 0xff, 0xff},                            // a count the bytes cannot hold
        {0xc1},
    };
    for (const auto& b : bad) conn().Deliver(b);
    EXPECT_EQ(seen, 0);
    conn().DeliverFrame("games:r1", "e", Payload(), std::nullopt);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(RedactQueries("wss://h/socket/websocket?token=abc%2B failed"), "wss://h/socket/websocket failed");
}

}  // namespace
