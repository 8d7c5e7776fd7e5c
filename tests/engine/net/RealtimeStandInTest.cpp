// The stand-in real-time server through its in-memory transport: admission, Phoenix framing,
// rooms, relays and test controls, seen by bare clients on a virtual clock.
#include <gtest/gtest.h>

#include <deque>

#include "InMemoryRealtime.h"
#include "PhoenixTestClient.h"
#include "serialization/PythonMsgpack.h"

using namespace Engine;
using rt_test::Bin;
using rt_test::Frame;
using rt_test::json;
using rt_test::RawClient;

namespace {

// A binary value's bytes as a plain vector: compared as the JSON library's own container, the
// equality is ambiguous to some compilers.
const std::vector<uint8_t>& BinaryOf(const json& value) { return value.get_binary(); }

// The one path the server admits. The upgrade test also asks for "/socket" and gets a 404 for it,
// even with a token that is known.
const std::string kPath = "/socket/websocket";

// Holds the room logic, a server pumped over it, and a growing list of clients. Nothing moves
// until Run is called, so a test sends, runs, then inspects what each client received. Time is the
// counter now_, which makes delays exact and repeatable. Tests steer the server through rooms_ and
// observe it through the clients' frames. Tokens and users pair up as tokA with uA, tokB with uB,
// tokC with uC.
class RealtimeStandInTest : public ::testing::Test {
protected:
    // Opens a client and runs two frames, so on return the upgrade has been either admitted or
    // refused. The token goes into the URL as it is, so one with reserved characters must arrive
    // already percent-encoded. The reference returned stays good while more clients are added,
    // because a deque does not move its elements when it grows at the end.
    RawClient& Connect(const std::string& token, size_t maxBytes = size_t{1} << 20) {
        RawClient& c = clients_.emplace_back(token);
        WebSocketOptions o;
        o.url = "ws://127.0.0.1:4000" + kPath + "?token=" + token;
        o.maxMessageBytes = maxBytes;
        connector_ = server_.ConnectorFor(c.world());
        c.Connect(*connector_, o);
        Run();
        return c;
    }
    // Frames of every world, then the server, as a test's frame loop would.
    void Run(int frames = 2, int64_t ms = 16) {
        // The clock advances after the clients have stepped, so the pumps of Run(2) starting at
        // time t happen at t and t + 16, and the next Run begins at t + 32. The delay checks below
        // count on this spacing.
        for (int i = 0; i < frames; ++i) {
            server_.Pump(now_);
            for (RawClient& c : clients_) c.Step();
            now_ += ms;
        }
    }
    // A player record whose seat (9), id and name are only claims. The tests compare them with
    // what the server sends back, so the seat and default name differ from any real member's. The
    // braces build a JSON object because each element is a pair that starts with a string.
    static json Player(const std::string& claimedId, const std::string& name = "claimed") {
        return {{"1", 9}, {"2", claimedId}, {"3", name}, {"4", 0}, {"5", {{"1", 1}, {"2", 2}, {"3", 3}}}, {"6", "deck"}, {"7", 5}};
    }
    // A room record that claims a host, "someone-else", who is no connected user, so a server that
    // copied the claim would be noticed.
    static json RoomRecord(const std::string& id, unsigned max = 4) {
        return {{"1", id}, {"2", "someone-else"}, {"3", max}, {"4", 1001}, {"5", false}};
    }
    // A creates "r1"; B and C join it; everything they were told is taken.
    void MakeRoom(RawClient& a, RawClient& b, RawClient& c) {
        // The order of joins fixes the seats: A gets 0 and is host, B gets 1, C gets 2. Later
        // expectations on seats and on who inherits the room depend on it. The Run after each join
        // lets the server handle it before the next is sent.
        const json room = RoomRecord("r1");
        a.Join("r1", Player("uA"), &room);
        Run();
        b.Join("r1", Player("uB"));
        Run();
        c.Join("r1", Player("uC"));
        Run();
        for (RawClient* x : {&a, &b, &c}) x->Take();
    }
    // The user ids, key "2" of each player record, in the order the server listed them, so a
    // comparison checks membership and order together.
    static std::vector<std::string> Ids(const json& players) {
        std::vector<std::string> out;
        for (const json& p : players) out.push_back(p["2"]);
        return out;
    }

    // Declaration order matters here: server_ is built on rooms_, and members are destroyed in
    // reverse, so the clients and their sockets go first, while the connector, the server and the
    // rooms still exist.
    OvaniTest::RealtimeRooms rooms_{OvaniTest::RealtimeFixtures::Default()};
    OvaniTest::InMemoryRealtimeServer server_{rooms_};
    std::shared_ptr<WebSocketConnector> connector_;
    // A deque, not a vector: each client's socket handlers capture its address and tests hold
    // references to it, so a client must not be moved when another is added.
    std::deque<RawClient> clients_;
    int64_t now_ = 0;
};

TEST_F(RealtimeStandInTest, UpgradesAreAdmittedByPathAndTokenOnly) {
    struct Case {
        std::string url;
        WebSocketError error;  // None: it opens
        int status;
        std::vector<uint8_t> body;
    };
    // {"status": 2040 as int 32} and {"status": 2060 as int 32}.
    const std::vector<uint8_t> maintenance = {0x81, 0xA6, 's', 't', 'a', 't', 'u', 's', 0xD2, 0x00, 0x00, 0x07, 0xF8};
    // 0x81 opens a map of one pair, 0xA6 a string of six bytes, and 0xD2 a big-endian int 32, so
    // 0x07F8 reads as 2040 and 0x080C as 2060.
    const std::vector<uint8_t> unknownToken = {0x81, 0xA6, 's', 't', 'a', 't', 'u', 's', 0xD2, 0x00, 0x00, 0x08, 0x0C};
    const std::string base = "ws://127.0.0.1:4000";
    const std::vector<Case> cases = {
        {base + kPath + "?token=tokA", WebSocketError::None, 0, {}},
        {base + kPath + "?vsn=2.0.0&token=tokB", WebSocketError::None, 0, {}},  // other keys are ignored
        {base + kPath + "?token=tok%2BD%2F%3D", WebSocketError::None, 0, {}},  // percent-decoded
        {base + kPath + "?token=nobody", WebSocketError::Upgrade, 400, unknownToken},
        {base + kPath, WebSocketError::Upgrade, 400, unknownToken},
        {base + "/socket?token=tokA", WebSocketError::Upgrade, 404, {}},
        {"ws://realtime.example" + kPath + "?token=tokA", WebSocketError::InsecureUrl, 0, {}},
        {"http://127.0.0.1:4000" + kPath, WebSocketError::InvalidUrl, 0, {}},
    };
    // Each case gets a client on a new world and a connector made for that world. The clients stay
    // in clients_ after their turn, so connections that opened are still open when they are
    // counted below.
    for (const Case& c : cases) {
        RawClient& client = clients_.emplace_back();
        connector_ = server_.ConnectorFor(client.world());
        client.Connect(*connector_, c.url);
        Run();
        SCOPED_TRACE(c.url);
        if (c.error == WebSocketError::None) {
            EXPECT_TRUE(client.opened);
            EXPECT_EQ(client.endings, 0);
            // An opened client has no error to look at, so the refusal checks that follow are
            // skipped.
            continue;
        }
        ASSERT_TRUE(client.error.has_value());
        EXPECT_EQ(client.error->first, c.error);
        EXPECT_EQ(client.socket()->upgradeStatus(), c.status);
        EXPECT_EQ(client.socket()->upgradeBody(), c.body);
        EXPECT_EQ(client.socket()->state(), WebSocketState::Closed);
    }
    // The refused addresses never reached the server.
    EXPECT_EQ(rooms_.upgradeCount(), 6u);
    // Of the eight cases, two fail on their URL and three are refused by the server, which leaves
    // the three that opened.
    EXPECT_EQ(server_.openConnections(), 3u);

    // Maintenance refuses even a known token, with the same 400 as an unknown one. Only the status
    // in the body, 2040 against 2060, tells the two apart.
    rooms_.SetMaintenance(true);
    RawClient& during = Connect("tokA");
    ASSERT_TRUE(during.error.has_value());
    EXPECT_EQ(during.socket()->upgradeStatus(), 400);
    EXPECT_EQ(during.socket()->upgradeBody(), maintenance);
    rooms_.SetMaintenance(false);

    // The abort waits for one token and is used up by it: tokA connects in between without
    // consuming it, the first tokB is cut off, and the second tokB opens.
    rooms_.AbortNextUpgrade("tokB");
    RawClient& other = Connect("tokA");  // another token passes
    RawClient& cut = Connect("tokB");
    EXPECT_TRUE(other.opened);
    ASSERT_TRUE(cut.error.has_value());
    EXPECT_EQ(cut.error->first, WebSocketError::Aborted);
    // Zero is also what the cases refused for their URL report: no HTTP status was received,
    // unlike a refusal with 400 or 404.
    EXPECT_EQ(cut.socket()->upgradeStatus(), 0);
    EXPECT_TRUE(Connect("tokB").opened);  // only the next one
}

TEST_F(RealtimeStandInTest, EveryFrameWithARefIsAnsweredAndHeartbeatsPerUser) {
    RawClient& a = Connect("tokA");
    RawClient& b = Connect("tokB");
    const std::string ref = a.Heartbeat();
    Run();
    // Exactly one message in all, so opening the connection sent nothing by itself and the
    // heartbeat was answered once.
    ASSERT_EQ(a.raw.size(), 1u);
    EXPECT_EQ(ref, "1");
    // The reply read by an independent decoder: 4 keys, ref echoed, an empty map in a bin.
    EXPECT_EQ(OvaniTest::PythonDecode({a.raw[0]})[0],
              "{str:topic:str:phoenix,str:event:str:phx_reply,str:payload:{str:status:str:ok,str:response:bin:80},"
              "str:ref:str:1}");
    a.Take();

    // The switch is keyed by user id, not by token or connection. B's heartbeat goes out in the
    // same frames and is answered, which shows that only uA is silenced.
    rooms_.SetHeartbeatReplies("uA", false);
    a.Heartbeat();
    b.Heartbeat();
    Run();
    EXPECT_TRUE(a.Take().empty());
    EXPECT_EQ(b.Take("phx_reply").size(), 1u);
    rooms_.SetHeartbeatReplies("uA", true);
    const std::string again = a.Heartbeat();
    Run();
    EXPECT_TRUE(a.ReplyTo(again).has_value());

    // Frames a server cannot act on: not MessagePack, not a map, a key missing, the wrong
    // types. Only a frame with a topic and a ref can be answered; the connection stays usable.
    a.SendRaw({0xC1});
    a.SendRaw(json::to_msgpack(json::array({1, 2})));
    // Ref 50 lacks its payload and ref 51 has a number for a topic, and neither is answered. Ref
    // 52 has a usable topic and ref but a number for its event, so it gets an error. The heartbeat
    // with a null ref gets nothing, as there is no ref to echo.
    a.SendRaw(json::to_msgpack(json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"ref", "50"}}));
    a.SendRaw(json::to_msgpack(json{{"topic", 7}, {"event", "heartbeat"}, {"payload", ""}, {"ref", "51"}}));
    a.SendRaw(json::to_msgpack(json{{"topic", "phoenix"}, {"event", 7}, {"payload", ""}, {"ref", "52"}}));
    a.SendRaw(json::to_msgpack(json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", ""}, {"ref", nullptr}}));
    a.SendRaw(json::to_msgpack(json{{"topic", "elsewhere"}, {"event", "x"}, {"payload", ""}, {"ref", "53"}}));
    // A well-formed room event for a room this client never joined: it is answered with an error,
    // not ignored.
    a.SendRaw(json::to_msgpack(json{{"topic", "games:r9"}, {"event", "update_room"}, {"payload", ""}, {"ref", "54"}}));
    const std::string last = a.Heartbeat();
    Run();
    std::vector<std::string> answered;
    for (const Frame& f : a.Take()) {
        EXPECT_EQ(f.event, "phx_reply");
        answered.push_back(f.ref.get<std::string>() + ":" + f.status());
    }
    // The replies come in the order the frames were sent, and the closing heartbeat's "ok" proves
    // that the bad frames before it did not end or block the connection.
    EXPECT_EQ(answered, (std::vector<std::string>{"52:error", "53:error", "54:error", last + ":ok"}));
    EXPECT_TRUE(a.opened);
    EXPECT_EQ(a.endings, 0);
}

TEST_F(RealtimeStandInTest, JoinsBindIdentityToTheTokenAndNotifyInOrder) {
    RawClient& a = Connect("tokA");
    RawClient& b = Connect("tokB");
    const json room = RoomRecord("r1");
    // A claims to be uZ named "Forged" and passes a room record, which makes this join a request
    // to create the room.
    const std::string joinRef = a.Join("r1", Player("uZ", "Forged"), &room);
    Run();
    std::vector<Frame> got = a.Take();
    // Two frames in a fixed order: the reply to the join comes first, then the notification, so a
    // client knows its join succeeded before it hears of the room.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].event, "phx_reply");
    EXPECT_EQ(got[0].ref, joinRef);
    EXPECT_EQ(got[0].status(), "ok");
    EXPECT_EQ(got[0].response(), json::object());
    EXPECT_EQ(got[1].event, "notification:room_created");
    // A notification answers no request. The client reads a missing "ref" key as null too, so this
    // check accepts either form.
    EXPECT_TRUE(got[1].ref.is_null());
    const json& created = got[1].record;
    EXPECT_EQ(created["1"]["1"], "r1");
    EXPECT_EQ(created["1"]["2"], "uA");  // the host is the token's user, not the claim
    EXPECT_EQ(created["2"].size(), 1u);
    EXPECT_EQ(created["2"][0]["1"], 0);
    EXPECT_EQ(created["2"][0]["2"], "uA");
    EXPECT_EQ(created["2"][0]["3"], "Alice");
    EXPECT_EQ(created["2"][0]["5"], (json{{"1", 1}, {"2", 2}, {"3", 3}}));  // the rest as sent
    // Four entries that cycle through the members' seats: all 0 while A is alone, 0, 1, 0, 1 once
    // B has joined, and 1, 2, 1, 2 in a later test after seat 0 has left.
    EXPECT_EQ(created["4"], (json{0, 0, 0, 0}));

    // B claims the id of a member already in the room. The server goes by tokB, so this counts as
    // uB joining and not as A joining twice.
    b.Join("r1", Player("uA"));
    Run();
    std::vector<Frame> toB = b.Take();
    ASSERT_EQ(toB.size(), 2u);
    EXPECT_EQ(toB[0].status(), "ok");
    ASSERT_EQ(toB[1].event, "notification:player_joined");
    std::vector<Frame> toA = a.Take("notification:player_joined");
    ASSERT_EQ(toA.size(), 1u);
    // Every member gets the same record, the newcomer included, so B learns the whole room from
    // the notification and not from its reply.
    EXPECT_EQ(toA[0].record, toB[1].record);
    const json& joined = toB[1].record;
    EXPECT_EQ(joined["1"], "uB");
    EXPECT_EQ(joined["2"]["2"], "uA");
    EXPECT_EQ(Ids(joined["3"]), (std::vector<std::string>{"uA", "uB"}));
    EXPECT_EQ(joined["3"][1]["1"], 1);
    EXPECT_EQ(joined["4"].size(), 4u);  // both members' deck cards
    EXPECT_EQ(joined["4"][2]["2"], "uB");
    EXPECT_EQ(joined["5"], (json{0, 1, 0, 1}));

    // Refusals, each an "error" reply whose status is written as uint 32.
    RawClient& c = Connect("tokC");
    const json small = RoomRecord("r2", 1);
    struct Refusal {
        RawClient* who;
        // The join is wrapped in a function so that it is sent inside the loop, one at a time, and
        // its ref exists only then. Calling it while building the table would send all four at
        // once.
        std::function<std::string()> send;
        std::vector<uint8_t> response;
    };
    // Builds the bytes of {"status": s} with s as a big-endian uint 32. The two high bytes are
    // fixed at zero, so s must stay below 65536. For 3004, which is 0x0BBC, the tail is CE 00 00
    // 0B BC.
    auto status = [](uint32_t s) {
        return std::vector<uint8_t>{0x81, 0xA6, 's', 't', 'a', 't', 'u', 's', 0xCE, 0, 0, uint8_t(s >> 8), uint8_t(s)};
    };
    c.Join("r2", Player("uC"), &small);  // a room for one: C's own
    Run();
    c.Take();
    const std::vector<Refusal> refusals = {
        {&c, [&] { return c.Join("r1", Player("uC"), &room); }, status(3004)},  // the id is taken
        {&b, [&] { return b.Join("nowhere", Player("uB")); }, status(3001)},
        {&b, [&] { return b.Join("bad id!", Player("uB")); }, status(3001)},
        {&b, [&] { return b.Join("r2", Player("uB")); }, status(3002)},  // full
    };
    // Comparing raw bytes, not decoded numbers, pins the integer's encoding as well as its value.
    for (const Refusal& r : refusals) {
        const std::string ref = r.send();
        Run();
        auto reply = r.who->ReplyTo(ref);
        ASSERT_TRUE(reply.has_value()) << ref;
        EXPECT_EQ(reply->status(), "error");
        EXPECT_EQ(BinaryOf(reply->payload["response"]), r.response) << ref;
    }
    // Joining a room one is already in gets its own answer, a "reason" text in place of a status
    // number.
    const std::string twice = b.Join("r1", Player("uB"));
    Run();
    EXPECT_EQ(b.ReplyTo(twice)->response()["reason"], "already joined");
    // ReplyTo removed the one reply, so nothing else came to B. A's empty list shows that neither
    // the refused joins nor the repeated one were announced to the room.
    EXPECT_TRUE(b.Take().empty());
    EXPECT_TRUE(a.Take().empty());
}

TEST_F(RealtimeStandInTest, GameEventsAreRelayedByReceiverGroupAsTheSenderSentThem) {
    RawClient& a = Connect("tokA");
    RawClient& b = Connect("tokB");
    RawClient& c = Connect("tokC");
    MakeRoom(a, b, c);
    const std::vector<uint8_t> content = {0xC9, 0x00, 0x00, 0x00, 0x07, 0x63, 0xD2, 0, 0, 0, 64, 1, 2};
    // Every event claims uC as its sender, whoever pushes it, so the sender found on arrival must
    // have been put there by the server. The content is compared byte for byte and never
    // interpreted.
    auto event = [&](int code, int group) {
        return Bin({{"1", "uC"}, {"2", code}, {"3", json::binary(content)}, {"4", group}});
    };
    // The group in key "4" picks the receivers. Group 1 is everyone but the sender, so 1001
    // reaches B and C. Group 0 is everyone, so 1002 comes back to A as well. Group 2 is the host
    // alone, so 1003 reaches only A, who here is both host and sender.
    a.Push("games:r1", "game_event_binary", event(1001, 1));
    a.Push("games:r1", "game_event_binary", event(1002, 0));
    a.Push("games:r1", "game_event_binary", event(1003, 2));
    Run();
    // Each push is acknowledged even when its event is not relayed back, as with 1001.
    EXPECT_EQ(a.Take("phx_reply").size(), 3u);
    // Codes in arrival order; the sender is who the token says and the content is untouched.
    auto codes = [&](std::vector<Frame> frames, const std::string& sender = "uA") {
        // Checks sender and content of each frame and returns the codes in order. An empty sender
        // skips the sender check, for lists that mix events from several members.
        std::vector<int> out;
        for (const Frame& f : frames) {
            if (!sender.empty()) {
                EXPECT_EQ(f.record["1"], sender);
            }
            EXPECT_EQ(BinaryOf(f.record["3"]), content);
            out.push_back(f.record["2"]);
        }
        return out;
    };
    EXPECT_EQ(codes(a.Take("game_event_binary")), (std::vector<int>{1002, 1003}));
    EXPECT_EQ(codes(b.Take("game_event_binary")), (std::vector<int>{1001, 1002}));
    EXPECT_EQ(codes(c.Take("game_event_binary")), (std::vector<int>{1001, 1002}));

    // A delayed relay holds everything behind it in the room's one order, the notification of
    // a member's update included; replies are not held.
    rooms_.SetRelayDelayMs(100);
    a.Push("games:r1", "game_event_binary", event(1010, 1));
    b.Push("games:r1", "game_event_binary", event(1011, 1));
    c.Push("games:r1", "update_player_game_state", Bin({{"1", 3}}));
    // These pumps happen 0 and 16 ms after the pushes, well short of the 100 ms delay, so C has
    // its reply while B has neither the events nor the notification.
    Run(2);
    EXPECT_EQ(c.Take("phx_reply").size(), 1u);
    EXPECT_TRUE(b.Take("game_event_binary").empty());
    EXPECT_TRUE(b.Take("notification:player_updated").empty());
    // Eight more pumps, at 32 to 144 ms after the pushes, carry the clock past the delay.
    Run(8);
    std::vector<std::string> order;
    for (const Frame& f : b.Take()) {
        // Appends the code only where key "2" holds a number, so a notification is listed by its
        // name alone. The contains test must come first, because indexing a const JSON value with
        // a missing key is undefined.
        if (f.event != "phx_reply") order.push_back(f.event + (f.record.contains("2") && f.record["2"].is_number() ? ":" + f.record["2"].dump() : ""));
    }
    // B's own 1011 is absent, since group 1 leaves out the sender. The update was pushed last and
    // still arrives last.
    EXPECT_EQ(order, (std::vector<std::string>{"game_event_binary:1010", "notification:player_updated"}));
    EXPECT_EQ(codes(a.Take("game_event_binary"), "uB"), (std::vector<int>{1011}));
    EXPECT_EQ(codes(c.Take("game_event_binary"), ""), (std::vector<int>{1010, 1011}));

    // A member that has left gets nothing more, even of what was queued before it left.
    rooms_.SetRelayDelayMs(50);
    // The event is accepted while C is still a member, but C leaves before the 50 ms are up.
    // Membership therefore counts at delivery, and B still gets the event.
    a.Push("games:r1", "game_event_binary", event(1020, 1));
    c.Push("games:r1", "phx_leave", nullptr);
    Run(8);
    for (const Frame& f : c.Take()) EXPECT_NE(f.event, "game_event_binary");
    EXPECT_EQ(codes(b.Take("game_event_binary")), (std::vector<int>{1020}));
}

TEST_F(RealtimeStandInTest, LeavingHandsTheWaitingRoomOverAndTheHostStartsTheGame) {
    RawClient& a = Connect("tokA");
    RawClient& b = Connect("tokB");
    RawClient& c = Connect("tokC");
    MakeRoom(a, b, c);

    // Leaving is confirmed twice: a reply that carries the ref, then a phx_close for the channel
    // with no payload. The connection itself stays open, and A uses it again below.
    const std::string leave = a.Push("games:r1", "phx_leave", nullptr);
    Run();
    std::vector<Frame> toA = a.Take();
    ASSERT_EQ(toA.size(), 2u);
    EXPECT_EQ(toA[0].ref, leave);
    EXPECT_EQ(toA[0].status(), "ok");
    EXPECT_EQ(toA[1].event, "phx_close");
    EXPECT_TRUE(toA[1].payload.is_null());
    std::vector<Frame> left = b.Take("notification:player_left");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].record["1"], "uA");
    EXPECT_EQ(left[0].record["2"]["2"], "uB");  // the next member by seat holds the room now
    EXPECT_EQ(Ids(left[0].record["3"]), (std::vector<std::string>{"uB", "uC"}));
    EXPECT_EQ(left[0].record["5"], (json{1, 2, 1, 2}));
    EXPECT_EQ(c.Take("notification:player_left").size(), 1u);

    // Only the host may change the room or the deck order.
    const std::string notHost = c.Push("games:r1", "update_deck_order", Bin({{"1", {2, 2, 2, 2}}}));
    const std::string order = b.Push("games:r1", "update_deck_order", Bin({{"1", {2, 1, 2, 1}}}));
    // The host tries to change every field. The id, the host and the size limit of 4 are kept, and
    // only keys "4" and "5" are taken over.
    const json changed = {{"1", "other"}, {"2", "uC"}, {"3", 9}, {"4", 2002}, {"5", true}};
    const std::string roomUpdate = b.Push("games:r1", "update_room", Bin({{"1", changed}}));
    Run();
    EXPECT_EQ(c.ReplyTo(notHost)->status(), "error");
    EXPECT_EQ(b.ReplyTo(order)->status(), "ok");
    EXPECT_EQ(b.ReplyTo(roomUpdate)->status(), "ok");
    std::vector<Frame> updated = c.Take("notification:player_updated");
    // One notification only, from B's request: C's refused one was not announced. A new deck order
    // travels in key "3" of a player update, not in an event of its own.
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0].record["3"], (json{2, 1, 2, 1}));
    std::vector<Frame> roomUpdated = c.Take("notification:room_updated");
    ASSERT_EQ(roomUpdated.size(), 1u);
    EXPECT_EQ(roomUpdated[0].record["1"], (json{{"1", "r1"}, {"2", "uB"}, {"3", 4}, {"4", 2002}, {"5", true}}));

    // A guest's GameStart starts nothing; the host's does, after the member update.
    c.Push("games:r1", "update_player_game_state", Bin({{"1", 4}}));
    Run();
    EXPECT_TRUE(b.Take("notification:game_started").empty());
    // Clears the notifications caused by the guest's update, so that the counts below cover the
    // host's update alone.
    b.Take();
    c.Take();
    b.Push("games:r1", "update_player_game_state", Bin({{"1", 4}}));
    Run();
    std::vector<Frame> toC = c.Take();
    ASSERT_EQ(toC.size(), 2u);
    EXPECT_EQ(toC[0].event, "notification:player_updated");
    EXPECT_EQ(toC[1].event, "notification:game_started");
    EXPECT_EQ(toC[1].record, (json{{"1", "game-1-r1"}}));

    // Once the game runs, nobody joins and a leaving host stays named, so the others can
    // tell it is gone.
    const std::string late = a.Join("r1", Player("uA"));
    Run();
    // The same 3001 as for a room that does not exist, so a client cannot tell a running game from
    // a missing room.
    EXPECT_EQ(a.ReplyTo(late)->response()["status"], 3001);
    // Cuts the connection without a close handshake: B sees an Io error, while the room treats it
    // as a member leaving.
    rooms_.DropConnections("uB");
    Run();
    left = c.Take("notification:player_left");
    ASSERT_EQ(left.size(), 1u);
    // uB is still named as host though no longer in the member list. In the waiting room above,
    // the same event handed the room to the next seat.
    EXPECT_EQ(left[0].record["2"]["2"], "uB");
    EXPECT_EQ(Ids(left[0].record["3"]), (std::vector<std::string>{"uC"}));
    ASSERT_TRUE(b.error.has_value());
    EXPECT_EQ(b.error->first, WebSocketError::Io);

    // The room goes with its last member.
    c.Push("games:r1", "phx_leave", nullptr);
    Run();
    EXPECT_EQ(json::parse(rooms_.Snapshot())["rooms"].size(), 1u);  // the fixture's "lobby" stays
}

TEST_F(RealtimeStandInTest, StampsAndUpdatesKeepTheServersIdentity) {
    RawClient& a = Connect("tokA");
    RawClient& b = Connect("tokB");
    RawClient& c = Connect("tokC");
    MakeRoom(a, b, c);
    // B sends a record with C's id, a false name and seat 9. The update is applied to B's own
    // entry, which keeps its id, seat and name.
    json forged = Player("uC", "Mallory");
    b.Push("games:r1", "update_player", Bin({{"1", forged}}));
    a.Push("games:r1", "send_stamp", Bin({{"1", 31}}));
    Run();
    std::vector<Frame> updated = c.Take("notification:player_updated");
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(Ids(updated[0].record["1"]), (std::vector<std::string>{"uA", "uB", "uC"}));
    EXPECT_EQ(updated[0].record["1"][1]["1"], 1);  // B's seat, whatever it claimed
    EXPECT_EQ(updated[0].record["1"][1]["3"], "Bob");
    std::vector<Frame> stamp = c.Take("notification:send_stamp");
    ASSERT_EQ(stamp.size(), 1u);
    // A sent only the number 31. The server adds the sender's player record, so receivers need not
    // look up who stamped.
    EXPECT_EQ(stamp[0].record["1"]["2"], "uA");
    EXPECT_EQ(stamp[0].record["2"], 31);
}

TEST_F(RealtimeStandInTest, ControlsAnswerErrorsCloseAndDropConnections) {
    RawClient& a = Connect("tokA");
    RawClient& b = Connect("tokB");
    RawClient& c = Connect("tokC");
    MakeRoom(a, b, c);

    // Chosen status forms, each for the next frame of its event.
    struct Form {
        OvaniTest::StatusEncoding encoding;
        std::vector<uint8_t> response;
    };
    // The bytes all the status forms share: a map of one pair and its key "status". Each form adds
    // its own encoding of the value, and the absent form is a bare empty map, 0x80.
    const std::vector<uint8_t> key = {0x81, 0xA6, 's', 't', 'a', 't', 'u', 's'};
    auto with = [&](std::vector<uint8_t> tail) {
        std::vector<uint8_t> out = key;
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    const std::vector<Form> forms = {
        {OvaniTest::StatusEncoding::Uint32, with({0xCE, 0, 0, 0x07, 0xF8})},
        {OvaniTest::StatusEncoding::Uint16, with({0xCD, 0x07, 0xF8})},
        {OvaniTest::StatusEncoding::Int32, with({0xD2, 0, 0, 0x07, 0xF8})},
        {OvaniTest::StatusEncoding::Text, with({0xA4, '2', '0', '4', '0'})},
        {OvaniTest::StatusEncoding::Absent, {0x80}},
    };
    for (const Form& f : forms) {
        // The failure waits for the next frame of the named event and is used up by it. The
        // heartbeat sent first passes without consuming it, and each round has to arm it again.
        rooms_.FailNext("game_event_binary", {2040, f.encoding});
        a.Heartbeat();  // not this event: answered as usual
        const std::string ref = a.Push("games:r1", "game_event_binary", Bin({{"1", "uA"}, {"2", 1000}, {"4", 1}}));
        Run();
        auto reply = a.ReplyTo(ref);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->status(), "error");
        EXPECT_EQ(BinaryOf(reply->payload["response"]), f.response);
        EXPECT_TRUE(b.Take("game_event_binary").empty());  // refused, so not relayed
        // ReplyTo already took the failed push's reply, so the one left is the heartbeat's. This
        // also empties the list for the next round.
        EXPECT_EQ(a.Take("phx_reply").size(), 1u);
    }
    rooms_.FailNext("phx_join", {3002, OvaniTest::StatusEncoding::Uint8});
    const std::string join = a.Join("lobby", Player("uA"));
    Run();
    // 3002 is 0x0BBA and does not fit in one byte, so only 0xBA is sent and a client would read
    // 186. The form exists to test such a cut value.
    EXPECT_EQ(BinaryOf(a.ReplyTo(join)->payload["response"]), with({0xCC, 3002 & 0xFF}));

    // With a status, the event's payload is itself the bin holding the status map, not nested
    // under "response" as in a reply. Without one, the payload is null.
    rooms_.SendChannelEvent("uB", "r1", "phx_error", OvaniTest::StatusValue{2040, OvaniTest::StatusEncoding::Uint32});
    rooms_.SendChannelEvent("uC", "r1", "phx_close");
    Run();
    std::vector<Frame> error = b.Take("phx_error");
    ASSERT_EQ(error.size(), 1u);
    EXPECT_EQ(error[0].topic, "games:r1");
    EXPECT_TRUE(error[0].ref.is_null());
    EXPECT_EQ(BinaryOf(error[0].payload), with({0xCE, 0, 0, 0x07, 0xF8}));
    EXPECT_TRUE(c.Take("phx_close")[0].payload.is_null());
    // Only C is reported as gone. The phx_error left B a member, and B's own departure is
    // announced only after its connection is closed below.
    std::vector<Frame> left = a.Take("notification:player_left");  // phx_close ended C's membership
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].record["1"], "uC");

    rooms_.CloseConnections("uB", 4001, "kicked");
    Run();
    ASSERT_TRUE(b.closed.has_value());
    EXPECT_EQ(*b.closed, (std::pair<uint16_t, std::string>{4001, "kicked"}));
    // A close by the server ends the connection once, through the closed handler, with no error
    // reported as well.
    EXPECT_EQ(b.endings, 1);
    // Push returns a ref whether or not the frame was sent, so a caller has to look at sendOk to
    // learn that it was not.
    EXPECT_FALSE(b.Push("games:r1", "x", nullptr).empty());
    EXPECT_FALSE(b.sendOk);  // nothing goes on a closed connection
    EXPECT_EQ(a.Take("notification:player_left").size(), 1u);

    // The client's own close is answered with its code (and no reason).
    a.socket()->Close(4000, "Bye!");
    // Closing without arguments uses 1000, the protocol's code for a normal close.
    c.socket()->Close();
    Run();
    EXPECT_EQ(*a.closed, (std::pair<uint16_t, std::string>{4000, ""}));
    EXPECT_EQ(c.closed->first, 1000);
    EXPECT_EQ(server_.openConnections(), 0u);
}

TEST_F(RealtimeStandInTest, MessageSizesAreCappedOnBothSides) {
    // The 80-byte cap applies to messages this client receives. B keeps the default of 1 MiB.
    RawClient& small = Connect("tokA", 80);
    RawClient& b = Connect("tokB");
    const json room = RoomRecord("r1");
    small.Join("r1", Player("uA"), &room);  // the reply fits, the room record does not
    Run();
    ASSERT_TRUE(small.error.has_value());
    EXPECT_EQ(small.error->first, WebSocketError::TooLarge);
    EXPECT_EQ(small.endings, 1);
    EXPECT_EQ(small.Take("phx_reply").size(), 1u);
    // The oversized message ended A's connection and with it A's membership. The room was then
    // empty and was removed, so B is told 3001.
    b.Join("r1", Player("uB"));  // the room went with its one member
    Run();
    EXPECT_EQ(b.Take()[0].response()["status"], 3001);

    // One byte over the server's limit. Size alone decides here, and 1009 is the protocol's close
    // code for a message that is too big.
    b.SendRaw(std::vector<uint8_t>(OvaniTest::RealtimeRooms::kMaxMessageBytes + 1, 0xC0));
    Run();
    ASSERT_TRUE(b.closed.has_value());
    EXPECT_EQ(b.closed->first, 1009);
}

TEST_F(RealtimeStandInTest, AClientThatGoesAwayEndsItsConnectionOnce) {
    RawClient& a = Connect("tokA");
    RawClient& b = Connect("tokB");
    const json room = RoomRecord("r1");
    a.Join("r1", Player("uA"), &room);
    Run();
    b.Join("r1", Player("uB"));
    Run();
    a.Take();
    // The second Abort must add nothing: the client counts one ending and the room hears of one
    // departure.
    b.socket()->Abort();
    b.socket()->Abort();
    Run();
    ASSERT_TRUE(b.error.has_value());
    EXPECT_EQ(b.error->first, WebSocketError::Aborted);
    EXPECT_EQ(b.endings, 1);
    EXPECT_EQ(a.Take("notification:player_left").size(), 1u);

    // Destroyed while connecting: the server never sees it, nothing is delivered.
    RawClient& c = clients_.emplace_back();
    auto connector = server_.ConnectorFor(c.world());
    c.Connect(*connector, "ws://127.0.0.1:4000/socket/websocket?token=tokC");
    // The socket is destroyed before any frame has run, so the attempt is still pending. Its
    // handlers point into the client and must not be called afterwards.
    c.Drop();
    Run();
    EXPECT_EQ(c.endings, 0);
    EXPECT_FALSE(c.opened);
    EXPECT_EQ(server_.openConnections(), 1u);
}

TEST_F(RealtimeStandInTest, TheFrameLogAndSnapshotTellWhatHappened) {
    RawClient& a = Connect("tokA");
    const json room = RoomRecord("r1");
    a.Join("r1", Player("uA"), &room);
    Run();
    std::vector<json> lines;
    // Each log entry is a complete JSON text of its own. One join gives four: the connection
    // opening, the join coming in, the reply and the notification going out.
    for (const std::string& line : rooms_.FrameLog()) lines.push_back(json::parse(line));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["dir"], "open");
    EXPECT_EQ(lines[1]["dir"], "in");
    EXPECT_EQ(lines[1]["event"], "phx_join");
    EXPECT_EQ(lines[1]["payload"]["msgpack"]["2"]["2"], "uA");  // the bin, decoded beside its hex
    EXPECT_EQ(lines[2]["dir"], "out");
    EXPECT_EQ(lines[2]["event"], "phx_reply");
    EXPECT_EQ(lines[3]["event"], "notification:room_created");
    // Sequence numbers start at 1 and have no gaps, across incoming and outgoing entries alike.
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["seq"], i + 1);

    const json snapshot = json::parse(rooms_.Snapshot());
    // Stays null if the room is not listed, in which case the checks below fail by comparison.
    json r1;
    for (const json& r : snapshot["rooms"]) {
        if (r["id"] == "r1") r1 = r;
    }
    EXPECT_EQ(r1["host"], "uA");
    EXPECT_EQ(r1["members"][0]["userId"], "uA");
    EXPECT_EQ(snapshot["connections"][0]["rooms"], (json{"r1"}));
}

}  // namespace
