// The main-thread command queue, the socket manager and the user socket: close codes routed
// apart, held-back pushes sent one per frame, wait objects that end, error statuses in their
// encodings, the user socket's URL, its address rotation and maintenance answer.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/loop/WaitClock.h"
#include "net/room/CommandHandler.h"
#include "net/room/GameChannel.h"
#include "net/room/RoomHarness.h"
#include "net/room/ScriptedWebSocket.h"
#include "net/room/SocketManager.h"
#include "net/room/UserSocket.h"

namespace {

using Ovani::Network::ChannelBase;
using Ovani::Network::ErrorStatusEventArgs;
using Ovani::Network::EventWaitObject;
using Ovani::Network::SocketManager;
using OvaniTest::RoomHarness;
using OvaniTest::ScriptedConnector;
using PhoenixChannels::Payload;
using SocketType = SocketManager::SocketType;

TEST(CommandHandlerTest, OneCommandPerFrameInPushOrder) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto& handler = world.Get<Ovani::CommandHandler>();
    auto& loop = world.Get<Engine::PlayerLoop>();
    std::vector<std::string> ran;
    int finished = 0;
    handler.AddOnFinish([&] { ++finished; });
    handler.PushCommand([&] { ran.push_back("1:" + std::to_string(world.Get<Engine::FrameClock>().frameCount())); });
    handler.PushCommand([&] {
        ran.push_back("2:" + std::to_string(world.Get<Engine::FrameClock>().frameCount()));
        handler.PushCommand([&] { ran.push_back("nested:" + std::to_string(world.Get<Engine::FrameClock>().frameCount())); });
    });
    handler.PushCommand([&] { throw std::runtime_error("boom"); });
    handler.PushCommand([&] { ran.push_back("4:" + std::to_string(world.Get<Engine::FrameClock>().frameCount())); });
    Engine::LogCapture log;
    // Five commands run in six frames. The nested one is pushed during frame 2 and queues behind
    // the throwing command and command 4, so it runs in frame 5. Frame 3 leaves no entry in the
    // list, and the empty sixth frame does not raise the finish count.
    loop.Run(6);
    EXPECT_EQ(ran, (std::vector<std::string>{"1:1", "2:2", "4:4", "nested:5"}));
    EXPECT_EQ(finished, 4) << "not after the command that threw";
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "boom"));

    // Pushes from another thread while the frames drain: none lost, none run twice.
    std::atomic<int> count{0};
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) handler.PushCommand([&] { ++count; });
    });
    // At one command a frame these steps run at most 100 of the 200 pushes, and fewer if the
    // worker starts late. The loop after the join drains the rest; only then can an empty queue be
    // taken as the end, since nobody pushes any more.
    for (int i = 0; i < 100; ++i) loop.Step();
    worker.join();
    while (handler.pending() > 0) loop.Step();
    EXPECT_EQ(count.load(), 200);
}

TEST(UserSocketTest, UrlRotationAndMaintenance) {
    OvaniTest::FakeSocketEndpoints endpoints;
    endpoints.urls = {"wss://a.example", "wss://b.example"};
    Ovani::Network::UserSocket socket(endpoints, "tok+D/=");
    // The token is escaped before it enters the query: "+", "/" and "=" become %2B, %2F and %3D.
    EXPECT_EQ(socket.CreateUrl(), "wss://a.example/socket/websocket?token=tok%2BD%2F%3D");
    // Escaping works on UTF-8 bytes, so the one letter "é" gives two escapes, while the hyphen,
    // underscore, period and tilde pass unchanged.
    EXPECT_EQ(Ovani::Network::EscapeDataString("a-Z_9.~ é"), "a-Z_9.~%20%C3%A9");

    // Errors move to the next address and back; maintenance (400 + {"status": 2040 as int 32})
    // answers false, any other body true.
    struct Case {
        int status;
        std::vector<uint8_t> body;
        bool answer;
        // A null log means that the text is not checked, not that nothing is logged.
        const char* log;
    };
    const std::vector<Case> cases = {
        {0, {}, true, nullptr},
        {400, {0x81, 0xa6, 's', 't', 'a', 't', 'u', 's', 0xd2, 0x00, 0x00, 0x07, 0xf8}, false, "StatusCode:400"},
        {400, {0x81, 0xa6, 's', 't', 'a', 't', 'u', 's', 0xd2, 0x00, 0x00, 0x08, 0x02}, true, "StatusCode:400"},
        {400, {0x81, 0xa6, 's', 't', 'a', 't', 'u', 's', 0xcd, 0x07, 0xf8}, true, nullptr},  // not int 32
        {400, {'n', 'o', 'p', 'e'}, true, "UserSocket.OnError response unpack is failed: nope"},
        {500, {0x80}, true, "StatusCode:500"},
    };
    size_t expectedIndex = 0;
    for (const Case& c : cases) {
        Engine::LogCapture log;
        OvaniTest::ScriptedWebSocket conn({});
        // This connection was not passed through Connect and has no handlers, so Fail merely
        // stores the status and body. The test then calls the error hook itself and hands it the
        // connection to read them from.
        conn.Fail(Engine::WebSocketError::Upgrade, "refused", c.status, c.body);
        EXPECT_EQ(socket.OnError(0, &conn, {}), c.answer) << c.status;
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log)) << c.log;
        }
        // With two addresses the expected index runs 1, 0, 1, 0, 1, 0 over the six cases. The
        // maintenance case rotates like the others, although its answer is false.
        expectedIndex = (expectedIndex + 1) % 2;
        EXPECT_EQ(endpoints.index, expectedIndex);
    }
    EXPECT_TRUE(socket.OnError(0, nullptr, {})) << "no response at all: only the rotation";
}

// Time here is counted in frames: each lasts a fixed 0.1 s and the wait clock reads the frame
// clock, so a 10 s time-out takes about 100 frames and no real waiting. The manager's leave
// reports are collected in a list that the tests count, and the scripted connector supplies the
// connections.
class SocketManagerTest : public ::testing::Test {
protected:
    SocketManagerTest() : scope_(world_) {
        world_.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(0.1));
        world_.Get<Engine::WaitClock>().Set([this] { return world_.Get<Engine::FrameClock>().realtimeSinceStartup(); });
        world_.Provide<Engine::WebSocketConnector>(connector_);
        // Two addresses that differ in the port let a test see from a connection's URL which one
        // was chosen.
        fakes_.endpoints->urls = {"ws://127.0.0.1:4000", "ws://127.0.0.1:4001"};
        fakes_.user->token = "tokA";
        fakes_.Install(world_);
        manager_ = &world_.Get<SocketManager>();
        manager_->SetRoomLeaveHandler([this] { leaves_.push_back(world_.Get<Engine::FrameClock>().frameCount()); });
    }
    // Members are destroyed in reverse order, so the connector, the fakes and the leave list go
    // before the world. The manager is reset here while they still exist, because its leave
    // handler writes into that list.
    ~SocketManagerTest() override { world_.Reset<SocketManager>(); }
    void Frames(int n) { world_.Get<Engine::PlayerLoop>().Run(n); }
    // This is the newest connection, so the same call gives a different object once the manager
    // has made another socket. It needs at least one connection to have been made.
    OvaniTest::ScriptedWebSocket& conn() { return connector_->last(); }
    // A channel on the user socket, joined.
    std::shared_ptr<ChannelBase> JoinedChannel() {
        auto channel = std::make_shared<Ovani::Socket::Channel::GameChannelBase>("r1");
        // The order matters: adding the channel makes the connection that conn() refers to,
        // opening it lets the join go out, and the reply must carry the ref of that join to be
        // matched with it.
        EXPECT_TRUE(manager_->AddChannel(SocketType::User, channel));
        conn().Open();
        conn().Reply("games:r1", *conn().FramesOf("phx_join").back().ref, "ok");
        return channel;
    }

    // Declared before the scope that refers to it, so the scope is built on a finished world and
    // ends before the world does.
    Engine::World world_;
    Engine::World::Scope scope_;
    std::shared_ptr<ScriptedConnector> connector_ = std::make_shared<ScriptedConnector>();
    OvaniTest::RoomFakes fakes_;
    SocketManager* manager_ = nullptr;
    std::vector<int64_t> leaves_;
};

TEST_F(SocketManagerTest, CloseCodesAreRoutedApart) {
    Engine::LogCapture log;
    auto channel = JoinedChannel();
    EXPECT_EQ(manager_->lastSocketId(), 1) << "the first socket is 0";
    EXPECT_GE(channel->ChannelId, 1);
    EXPECT_TRUE(log.Contains("[WS] Connect endPoint: ws://127.0.0.1:4000/socket/websocket timeout: 3000"));
    EXPECT_FALSE(log.Contains("tokA")) << "the token is never logged";
    EXPECT_EQ(conn().options.url, "ws://127.0.0.1:4000/socket/websocket?token=tokA");

    // 1000: handled through the main-thread queue, in a later frame.
    conn().ServerClose(1000, "bye");
    // No frame has run since the close, so the leave is still queued. Running two frames gives the
    // queue its turn.
    EXPECT_TRUE(leaves_.empty());
    Frames(2);
    EXPECT_EQ(leaves_.size(), 1u);
    EXPECT_EQ(fakes_.endpoints->index, 1u) << "the error hook moved to the next address";

    // 4000: forgotten and the room hears at once. Other codes: the same, through the close hook.
    leaves_.clear();
    ASSERT_TRUE(manager_->ConnectSocket(SocketType::User, nullptr));
    conn().Open();
    conn().ServerClose(4000, "Bye!");
    // No frame runs between the close and this check, which shows that code 4000 bypasses the
    // command queue.
    EXPECT_EQ(leaves_.size(), 1u);
    EXPECT_EQ(manager_->socketCount(), 0u);
    ASSERT_TRUE(manager_->ConnectSocket(SocketType::User, nullptr));
    // Port 4001 is index 1, where the 1000 close left the rotation. The 4000 close in between did
    // not move it.
    EXPECT_EQ(conn().options.url.rfind("ws://127.0.0.1:4001", 0), 0u) << "a new socket takes the next address";
    conn().Open();
    conn().ServerClose(4001, "kicked");
    // Counted since the list was cleared: one leave for code 4000 and one for 4001.
    EXPECT_EQ(leaves_.size(), 2u);
    EXPECT_EQ(manager_->socketCount(), 0u);
    EXPECT_TRUE(log.Contains("[WS] OnClose code: 4001 message: kicked"));
}

TEST_F(SocketManagerTest, HeldBackPushesAndWaitObjects) {
    Engine::LogCapture log;
    auto channel = std::make_shared<Ovani::Socket::Channel::GameChannelBase>("r1");
    ASSERT_TRUE(manager_->AddChannel(SocketType::User, channel));
    // Pushes while the channel joins are held back, with the running count.
    auto w1 = channel->CreateWaitObjectAndPushEvent("send_stamp", std::vector<uint8_t>{0x80});
    // A second push of the same event is held back separately and not merged with the first, which
    // is why the count below reaches 3 with the update.
    auto w2 = channel->CreateWaitObjectAndPushEvent("send_stamp", std::vector<uint8_t>{0x80});
    channel->PushEvent("update_room", std::nullopt);
    EXPECT_TRUE(log.Contains("[WS] Channel cannot push! event: send_stamp channelBase: Ovani.Socket.Channel.Base.GameChannelBase bufferCount: 1"));
    EXPECT_EQ(manager_->heldBackCount(), 3u);
    conn().Open();
    conn().Reply("games:r1", *conn().FramesOf("phx_join").back().ref, "ok");
    // One per frame, in order, after the join reply.
    Frames(1);
    EXPECT_EQ(conn().FramesOf("send_stamp").size(), 1u);
    Frames(1);
    // The connection's frame list is cumulative, so 2 here means one more stamp in this frame and
    // not two.
    EXPECT_EQ(conn().FramesOf("send_stamp").size(), 2u);
    Frames(1);
    ASSERT_EQ(conn().FramesOf("update_room").size(), 1u);
    EXPECT_EQ(conn().FramesOf("update_room")[0].payload, Payload(std::vector<uint8_t>{0xc0})) << "no payload: a bin of nil";

    // Replies end the wait objects: "ok", and "error" with the status in any integer form.
    const auto stamps = conn().FramesOf("send_stamp");
    // Frames are listed in send order, so the first stamp belongs to w1 and the second to w2. The
    // ref in each reply decides which wait object it ends.
    conn().Reply("games:r1", *stamps[0].ref, "ok");
    conn().Reply("games:r1", *stamps[1].ref, "error", std::vector<uint8_t>{0x81, 0xa6, 's', 't', 'a', 't', 'u', 's', 0xcd, 0x07, 0xf8});
    EXPECT_TRUE(w1->IsDone());
    EXPECT_FALSE(w1->Error().has_value());
    ASSERT_TRUE(w2->Error().has_value());
    EXPECT_EQ(w2->Error()->Status, Ovani::ErrorStatus::UnderMaintenance);
    EXPECT_EQ(manager_->waitObjectCount(), 0u);
    // The channel is joined and nothing is held back, so this push goes out at once and its frame
    // can be answered below without running a frame.
    auto w3 = channel->CreateWaitObjectAndPushEvent("send_stamp", std::vector<uint8_t>{0x80});
    EXPECT_EQ(w3->eventId(), 0) << "wait ids restart once none remain";
    conn().Reply("games:r1", *conn().FramesOf("send_stamp").back().ref, "error",
                 std::vector<uint8_t>{0x81, 0xa6, 's', 't', 'a', 't', 'u', 's', 0xcd, 0x04, 0xd2});
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[WS] Unknown errorStatus:1234"));
    // A status number that is not known still ends the wait object with an error, but the status
    // in it stays empty, so code reading it must check for a value first.
    EXPECT_FALSE(w3->Error()->Status.has_value());

    // No reply: after 10 s the wait object times out, is forgotten and leaves no binding.
    auto w4 = channel->CreateWaitObjectAndPushEvent("send_stamp", std::vector<uint8_t>{0x80});
    // Kept now because the last stamp frame changes with the next push, and the binding's name is
    // derived from this ref.
    const std::string ref = *conn().FramesOf("send_stamp").back().ref;
    // 99 frames are 9.9 s, just short of the limit. Two more give 10.1 s, so the result does not
    // depend on how exactly 10 s is rounded or compared.
    Frames(99);
    EXPECT_FALSE(w4->IsDone());
    Frames(2);
    ASSERT_TRUE(w4->IsDone());
    EXPECT_TRUE(w4->Error()->IsTimeOut);
    EXPECT_EQ(manager_->waitObjectCount(), 0u);
    auto phoenix = manager_->SocketOf(SocketType::User)->channels().front();
    EXPECT_FALSE(phoenix->HasBinding(PhoenixChannels::Channel::ReplyEventName(ref)));

    // A push held back and sent later keeps its clean-up: its time-out drops its binding too.
    conn().DeliverFrame("games:r1", "phx_error", Payload(), std::nullopt);  // the base channel stays errored
    auto held = channel->CreateWaitObjectAndPushEvent("send_stamp", std::vector<uint8_t>{0x80});
    EXPECT_EQ(manager_->heldBackCount(), 1u);
    // Set by hand, since no join is answered here; the held-back push goes out in the next frame
    // once the channel counts as joined.
    phoenix->set_state(PhoenixChannels::ChannelState::Joined);
    Frames(1);
    ASSERT_EQ(manager_->heldBackCount(), 0u);
    const std::string heldRef = *conn().FramesOf("send_stamp").back().ref;
    // Checked before the time-out as well, or the later check for a missing binding would also
    // pass if none had been made.
    EXPECT_TRUE(phoenix->HasBinding(PhoenixChannels::Channel::ReplyEventName(heldRef)));
    // This is 101 frames after the send and 102 after the push, so more than 10 s have passed from
    // whichever moment the wait is counted.
    Frames(101);
    ASSERT_TRUE(held->IsDone());
    EXPECT_TRUE(held->Error()->IsTimeOut);
    EXPECT_FALSE(phoenix->HasBinding(PhoenixChannels::Channel::ReplyEventName(heldRef)));

    // Closing forgets the rest: they end as cancelled, not never.
    auto w5 = channel->CreateWaitObjectAndPushEvent("send_stamp", std::vector<uint8_t>{0x80});
    manager_->CloseAllSocket();
    // The server's answer to the leave is scripted here; the connection is still kept by its
    // socket at this point.
    conn().DeliverFrame("games:r1", "phx_close", Payload(), std::nullopt);
    Frames(5);  // the leave is answered, the socket quits with 4000, and the sockets are cleared
    EXPECT_FALSE(manager_->closing());
    EXPECT_EQ(manager_->socketCount(), 0u);
    // Read from the shared journal and not from the connection, whose socket has been cleared and
    // may have taken it along. The number shows that the whole test ran on its first connection.
    EXPECT_EQ(connector_->journal->back(), "close#1 4000 Bye!");
    ASSERT_TRUE(w5->IsDone());
    EXPECT_TRUE(w5->Error()->IsCancelled);
}

TEST_F(SocketManagerTest, TooManyHeldBackPushesLoseTheRoom) {
    Engine::LogCapture log;
    auto channel = std::make_shared<Ovani::Socket::Channel::GameChannelBase>("r1");
    ASSERT_TRUE(manager_->AddChannel(SocketType::User, channel));  // never opens
    // Fills the buffer to exactly its limit, which is still allowed. The one push after the loop
    // goes over it, and then the whole buffer is emptied at once, not just the push that did not
    // fit.
    for (size_t i = 0; i < SocketManager::kMaxHeldBackPushes; ++i) channel->PushEvent("send_stamp", std::vector<uint8_t>{0x80});
    EXPECT_EQ(manager_->heldBackCount(), SocketManager::kMaxHeldBackPushes);
    EXPECT_TRUE(leaves_.empty());
    channel->PushEvent("send_stamp", std::vector<uint8_t>{0x80});
    EXPECT_EQ(manager_->heldBackCount(), 0u);
    // The leave report is given up to two frames to arrive, unlike the buffer, which is already
    // empty before a frame runs.
    Frames(2);
    EXPECT_EQ(leaves_.size(), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "the room is lost"));
}

// A notification whose payload is no record, or whose record does not read, is dropped with a
// line, at most one a second for each notification, and the channel stays.
TEST_F(SocketManagerTest, NotificationsThatDoNotReadAreDroppedWithALine) {
    auto channel = JoinedChannel();
    Engine::LogCapture log;
    auto lines = [&](std::string_view start) {
        size_t n = 0;
        // Searching backwards from position 0 can match only at the start of the message, so this
        // is a prefix test whose true or false adds 1 or 0.
        for (const auto& e : log.Entries()) n += e.message.rfind(start, 0) == 0;
        return n;
    };
    // All 100 frames arrive without a frame of the loop in between, so no time passes and each of
    // the two notifications may log a single line.
    for (int i = 0; i < 50; ++i) {
        conn().DeliverFrame("games:r1", "notification:player_joined", Payload(std::vector<uint8_t>{0xc1}), std::nullopt);
        conn().DeliverFrame("games:r1", "notification:room_updated", Payload(std::string("not a bin")), std::nullopt);
    }
    Frames(1);
    EXPECT_EQ(lines("[WS] notification:player_joined dropped: its record of 1 bytes does not read"), 1u);
    EXPECT_EQ(lines("[WS] notification:room_updated dropped: its payload is not a record"), 1u);
    EXPECT_TRUE(leaves_.empty()) << "what the server sent wrong loses nobody the room";
    Frames(11);  // a second later the next one gets its line, counting those held back
    conn().DeliverFrame("games:r1", "notification:player_joined", Payload(std::vector<uint8_t>{0xc1}), std::nullopt);
    // The log still holds the first line, so 2 means one new one. The prefix is shorter than above
    // because the rest of the line may now carry the count.
    EXPECT_EQ(lines("[WS] notification:player_joined dropped"), 2u);
}

TEST_F(SocketManagerTest, JoinErrorStatusesAndChannelEvents) {
    // Join errors read only the uint 32 form of "status"; other forms give no status.
    struct Case {
        std::vector<uint8_t> response;
        std::optional<Ovani::ErrorStatus> status;
    };
    const std::vector<Case> cases = {
        {{0x81, 0xa6, 's', 't', 'a', 't', 'u', 's', 0xce, 0x00, 0x00, 0x0b, 0xb9}, Ovani::ErrorStatus::RoomNotExist},
        {{0x81, 0xa6, 's', 't', 'a', 't', 'u', 's', 0xcd, 0x0b, 0xb9}, std::nullopt},
        {{0x81, 0xa6, 's', 't', 'a', 't', 'u', 's', 0xa4, '3', '0', '0', '1'}, std::nullopt},
        {{0x80}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto channel = std::make_shared<Ovani::Socket::Channel::GameChannelBase>("r1");
        std::vector<std::optional<Ovani::ErrorStatus>> seen;
        channel->ChannelJoinError.push_back([&](const ErrorStatusEventArgs& e) { seen.push_back(e.ErrorStatus); });
        ASSERT_TRUE(manager_->AddChannel(SocketType::User, channel));
        // The connection of an earlier case may still be open, and opening it again would call the
        // client's open handler a second time.
        if (conn().state() != Engine::WebSocketState::Open) conn().Open();
        // Each case joins the same topic, and joins of earlier cases stay in the frame list, so
        // the last one is the join to refuse.
        conn().Reply("games:r1", *conn().FramesOf("phx_join").back().ref, "error", c.response);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.status);
        EXPECT_FALSE(channel->IsJoining);
        // The refused channel is taken out before the next case adds another one for the same room
        // id.
        manager_->RemoveChannel(channel->ChannelId);
    }
    // phx_error and phx_close reach the channel base with their status (a bin of the map).
    auto channel = JoinedChannel();
    std::vector<std::string> events;
    // The text records whether a status was read at all, not which one, so the list below checks
    // that and the order of the two events.
    channel->ChannelError.push_back([&](const ErrorStatusEventArgs& e) { events.push_back(e.ErrorStatus ? "error:status" : "error"); });
    channel->ChannelClose.push_back([&] { events.push_back("close"); });
    conn().DeliverFrame("games:r1", "phx_error",
                        Payload(std::vector<uint8_t>{0x81, 0xa6, 's', 't', 'a', 't', 'u', 's', 0xce, 0x00, 0x00, 0x07, 0xf8}), std::nullopt);
    conn().DeliverFrame("games:r1", "phx_close", Payload(), std::nullopt);
    EXPECT_EQ(events, (std::vector<std::string>{"error:status", "close"}));
    EXPECT_FALSE(manager_->IsConnectingChannel(channel->ChannelId));
}

// What a game channel tells its room.
struct ChannelListener final : Ovani::Socket::Channel::IGameChannelListener {
    void OnRoomCreate() override {}
    void OnRoomJoin() override {}
    void OnRoomMemberUpdate(const Ovani::Socket::Channel::PlayerList&, const Ovani::Socket::Channel::CardList&,
                            const Ovani::Socket::Channel::OrderList&, Ovani::Socket::Channel::ViewPlayerUpdatedType,
                            const std::string&) override {}
    void OnRoomStamp(const Ovani::Socket::Channel::Player&, int32_t) override {}
    void OnRoomUpdate(const Ovani::Socket::Channel::Room&) override {}
    void OnRoomLeave() override { ++leaves; }
    void OnGameEventBinary(uint16_t, std::vector<uint8_t>, const std::string&) override {}
    void OnGameStarted(const std::string&) override {}
    // Expected to stay 0 in all cases, since the leave is to reach the room through the manager's
    // handler; a count here would mean that it is told twice.
    int leaves = 0;
};

// A server-side error of the joined game channel: one rejoin (with the player alone, since the
// room exists), after which held-back pushes go out; a refused rejoin, a second error before
// its answer, no answer within the bound, or a close this side did not ask for lose the room.
TEST_F(SocketManagerTest, ServerChannelErrorsRejoinOnceOrLoseTheRoom) {
    enum class Then { Ok, Refused, SecondError, NoAnswer, ServerClose, OwnLeave };
    const struct Case {
        const char* name;
        Then then;
        bool lost;
    } cases[] = {
        {"rejoined", Then::Ok, false},          {"refused", Then::Refused, true},
        {"second error", Then::SecondError, true}, {"no answer", Then::NoAnswer, true},
        {"server close", Then::ServerClose, true}, {"own leave", Then::OwnLeave, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        // The manager and this list are shared by the cases, so reports of the previous case must
        // not count in this one.
        leaves_.clear();
        ChannelListener listener;
        Ovani::Socket::Channel::Base::Room room;
        room.Id = "r1";
        Ovani::Socket::Channel::Player player;
        player.UserId = "uA";
        auto channel = std::make_shared<Ovani::Socket::Channel::GameChannel>(listener, room, player);
        ASSERT_TRUE(manager_->AddChannel(SocketType::User, channel));
        // A case that lost the room ends with no sockets, so the next one starts on a new
        // connection that must be opened. After the others the old connection may still be in use.
        if (conn().state() != Engine::WebSocketState::Open) conn().Open();
        conn().Reply("games:r1", *conn().FramesOf("phx_join").back().ref, "ok");
        ASSERT_TRUE(manager_->IsConnectingChannel(channel->ChannelId));
        // Earlier joins remain in the frame list, so the rejoin is recognised by the count growing
        // by one.
        const size_t joins = conn().FramesOf("phx_join").size();

        if (c.then == Then::ServerClose || c.then == Then::OwnLeave) {
            // Both cases receive the same phx_close. What tells them apart is this earlier request
            // to leave, after which the close is expected and no room is lost.
            if (c.then == Then::OwnLeave) manager_->LeaveChannel(channel->ChannelId);
            conn().DeliverFrame("games:r1", "phx_close", Payload(), std::nullopt);
        } else {
            conn().DeliverFrame("games:r1", "phx_error", Payload(), std::nullopt);
            ASSERT_EQ(conn().FramesOf("phx_join").size(), joins + 1) << "the rejoin goes out at once";
            const auto rejoin = conn().FramesOf("phx_join").back();
            EXPECT_EQ(rejoin.payload, channel->RejoinPayload) << "without the room";
            channel->SendStamp(7);  // held back until the rejoin is answered
            EXPECT_EQ(manager_->heldBackCount(), 1u);
            if (c.then == Then::Ok) conn().Reply("games:r1", *rejoin.ref, "ok");
            if (c.then == Then::Refused) conn().Reply("games:r1", *rejoin.ref, "error");
            if (c.then == Then::SecondError) conn().DeliverFrame("games:r1", "phx_error", Payload(), std::nullopt);
            if (c.then == Then::NoAnswer) {
                // 95 frames are 9.5 s without an answer. The 10 frames run further down bring it
                // to 10.5 s, so the bound has to lie between the two.
                Frames(95);
                EXPECT_TRUE(leaves_.empty()) << "still within the bound";
            }
        }
        Frames(c.then == Then::NoAnswer ? 10 : 3);
        EXPECT_EQ(leaves_.size(), c.lost ? 1u : 0u);
        EXPECT_EQ(listener.leaves, 0) << "the room hears it once, from the manager";
        if (c.lost) {
            EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[WS] The channel is lost"));
            EXPECT_FALSE(manager_->IsConnectSocket(SocketType::User)) << "a lost channel is a lost room";
            EXPECT_EQ(manager_->socketCount(), 0u);
            EXPECT_EQ(manager_->heldBackCount(), 0u);
        } else if (c.then == Then::Ok) {
            EXPECT_TRUE(manager_->IsConnectingChannel(channel->ChannelId));
            // The rejoined case is the first in the table, so no stamp of an earlier case is on
            // this connection and the count is exactly 1.
            EXPECT_EQ(conn().FramesOf("send_stamp").size(), 1u) << "the held-back push went out";
            EXPECT_TRUE(log.Contains("[WS] Rejoined channelId: " + std::to_string(channel->ChannelId)));
            manager_->RemoveChannel(channel->ChannelId);
        }
    }
}

TEST(SocketManagerOutcomeTest, NoSocketMeansNoRoom) {
    // A socket that cannot be made: the room reports failure and records nothing.
    Engine::World world;
    Engine::World::Scope scope(world);
    struct NoConnector final : Engine::WebSocketConnector {
        // Throws instead of returning null, so the checks below also show that the exception is
        // turned into a false result and does not reach the room's caller.
        std::unique_ptr<Engine::WebSocket> Create(Engine::WebSocketOptions) override { throw std::runtime_error("no sockets here"); }
    };
    world.Provide<Engine::WebSocketConnector>(std::make_shared<NoConnector>());
    OvaniTest::RoomFakes fakes;
    fakes.user->id = "uA";
    fakes.endpoints->urls = {"ws://127.0.0.1:1"};
    fakes.Install(world);
    Engine::LogCapture log;
    auto& room = Ovani::AppNetworkManager::Of(world);
    EXPECT_FALSE(room.CreateRoom("r1", 1, false));
    EXPECT_FALSE(room.IsMultiplay());
    EXPECT_EQ(room.socketManager().socketCount(), 0u);
    EXPECT_FALSE(room.JoinRoom("r1")) << "and a later attempt is not refused as already connected";
    EXPECT_FALSE(log.Contains("[WS] すでに接続中です"));
    // The room goes before the socket manager that it gives access to, and both go while the
    // fakes, declared after the world, still exist.
    world.Reset<Ovani::AppNetworkManager>();
    world.Reset<SocketManager>();
}

TEST(RoomStartTest, GameStartsAndFailedStartsAreReported) {
    RoomHarness h;
    h.Add("tokA", "uA", "Alice");
    h.Add("tokB", "uB", "Bob");
    ASSERT_TRUE(h.MakeRoom());
    // The room is copied into the hook because the loop variable no longer exists when a
    // transition runs. Each client thereby reports the start of loading to its own room.
    for (auto& c : h.clients()) c->fakes.transition->onTransition = [room = c->room] { room->OnLoadingBegin(); };
    // A save that fails is still recorded as an attempt, which is why the wait below can require
    // an entry from both clients.
    h.B().fakes.user->saveSucceeds = false;
    int leftOnB = 0;
    h.B().room->onRoomLeave.push_back([&] { ++leftOnB; });
    h.A().Do([&] { h.A().room->SetPlayerState(Ovani::PlayerGameState::GameStart); });
    ASSERT_TRUE(h.Until([&] { return !h.A().fakes.user->savedGames.empty() && !h.B().fakes.user->savedGames.empty(); }));
    EXPECT_EQ(h.A().fakes.user->savedGames[0].second, false) << "the host is no guest";
    EXPECT_EQ(h.B().fakes.user->savedGames[0].second, true);
    EXPECT_EQ(h.A().fakes.transition->transitions, 1);
    EXPECT_EQ(h.A().room->state(), Ovani::AppNetworkManager::State::Load);
    EXPECT_EQ(h.A().fakes.attribution->starts.size(), 1u);
    // B's save failed: no battle, the room is lost and B is told.
    EXPECT_EQ(h.B().fakes.transition->transitions, 0);
    EXPECT_EQ(leftOnB, 1);
    EXPECT_EQ(h.B().fakes.dialogs->last(), Ovani::AppNetworkManager::MSG_GAME_START_FAILED);
    // The listeners of the lost room heard it once and are gone: B's connection failing after
    // it does not call them again.
    h.rooms().DropConnections("uB");
    EXPECT_TRUE(h.Until([&] { return !h.B().room->IsOnline(); }));
    // Thirty more frames give a second leave report time to show up, so the unchanged count means
    // that it did not come and not that it was still under way.
    h.Frames(30);
    EXPECT_EQ(leftOnB, 1);
}

}  // namespace
