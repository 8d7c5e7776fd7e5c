// Rooms of three client worlds in one process against the stand-in real-time server (in-memory
// transport, virtual clock): creating and joining, host and turn, the event transport, the
// waiting barriers and what follows the loss of a member, the host or the connection.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "net/room/AppNetworkRaiseEvent.h"
#include "net/room/AppNetworkSend.h"
#include "net/room/FirstWaveHold.h"
#include "net/room/RoomHarness.h"
#include "serialization/ExternalTool.h"
#include "serialization/Lz4Block.h"
#include "serialization/PythonMsgpack.h"

namespace {

using Ovani::AppNetworkEventCode;
using Ovani::AppNetworkManager;
using Ovani::ChannelMessageReceiverGroup;
using Ovani::DebugCompareParameter;
using OvaniTest::RoomClient;
using OvaniTest::RoomHarness;

constexpr auto kTestEvent = AppNetworkEventCode::CreateObject;
constexpr auto kBytesEvent = AppNetworkEventCode::CreateChildObject;

// Records every run of the test events, with the frame it ran in.
struct Transcript {
    std::vector<std::string> runs;
};

class RecordingHandler final : public Ovani::AppNetworkRaiseEvent<DebugCompareParameter> {
public:
    RecordingHandler(Transcript& t, Engine::World& w) : t_(t), w_(w) {}
    void OnRaiseEvent(AppNetworkEventCode, const DebugCompareParameter& p, const std::string& sender) override {
        t_.runs.push_back(sender + ":" + p.tag.value_or("") + "@" + std::to_string(w_.Get<Engine::FrameClock>().frameCount()));
    }

private:
    Transcript& t_;
    Engine::World& w_;
};

class BytesHandler final : public Ovani::AppNetworkRaiseEvent<std::vector<uint8_t>> {
public:
    explicit BytesHandler(std::vector<size_t>& sizes) : sizes_(sizes) {}
    void OnRaiseEvent(AppNetworkEventCode, const std::vector<uint8_t>& b, const std::string&) override { sizes_.push_back(b.size()); }

private:
    std::vector<size_t>& sizes_;
};

// How many arrivals a client has recorded for a barrier.
size_t Arrivals(const AppNetworkManager& room, const std::string& name) {
    auto it = room.waitingStates().find(name);
    return it == room.waitingStates().end() ? 0 : it->second.size();
}

DebugCompareParameter Event(const std::string& tag) {
    DebugCompareParameter p;
    p.tag = tag;
    return p;
}

class RoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        h_.AddABC();
        for (size_t i = 0; i < 3; ++i) {
            RoomClient& c = *h_.clients()[i];
            c.room->EventExecutor().Remove(kTestEvent);  // the catalogue's own handler gives way to the recorder
            c.room->EventExecutor().Add(kTestEvent, std::make_shared<RecordingHandler>(transcripts_[i], c.world));
        }
    }
    // How many "game_event_binary" pushes a user sent, by event code, from the server's log.
    int PushesFrom(const std::string& user, int code) {
        int n = 0;
        for (const auto& line : h_.rooms().FrameLog()) {
            const std::string record = "\"msgpack\":{\"1\":\"" + user + "\",\"2\":" + std::to_string(code) + ",";
            if (line.find("\"dir\":\"in\"") != std::string::npos && line.find("game_event_binary") != std::string::npos &&
                line.find(record) != std::string::npos) {
                ++n;
            }
        }
        return n;
    }

    RoomHarness h_;
    Transcript transcripts_[3];
};

TEST_F(RoomTest, SoloAnswersWithoutARoom) {
    AppNetworkManager& a = *h_.A().room;
    EXPECT_TRUE(a.IsHost());
    EXPECT_FALSE(a.IsMyTurn());
    EXPECT_EQ(a.RoomID(), "");
    ASSERT_EQ(a.Players().size(), 1u);
    EXPECT_EQ(a.Players()[0].UserId, "uA");
    // Solo events: AllUsers and Sender run at once, OtherUsers does nothing, nothing is sent.
    h_.A().Do([&] {
        a.SendGameEventBinary(kTestEvent, Event("all"), ChannelMessageReceiverGroup::AllUsers);
        a.SendGameEventBinary(kTestEvent, Event("others"), ChannelMessageReceiverGroup::OtherUsers);
        a.SendGameEventBinary(kTestEvent, Event("sender"), ChannelMessageReceiverGroup::Sender);
    });
    EXPECT_EQ(transcripts_[0].runs, (std::vector<std::string>{"uA:all@0", "uA:sender@0"}));
    EXPECT_EQ(a.batchedEventCount(), 0u);
    // Barriers never hold a solo battle while it loads or plays.
    EXPECT_FALSE(a.IsWaitingStateReady("Ovani.GameStateID.Wait"));
    h_.A().Do([&] { a.OnLoadingBegin(); });
    EXPECT_TRUE(a.IsWaitingStateReady("Ovani.GameStateID.Wait"));
    h_.A().Do([&] { a.OnLoadingEnd(); });
    EXPECT_TRUE(a.IsMyTurn());
    EXPECT_TRUE(a.IsWaitingStateReady("Ovani.GameStateID.Start"));
    h_.A().Do([&] { a.OnGameEnd(); });
    EXPECT_FALSE(a.IsWaitingStateReady("Ovani.GameStateID.Start"));
}

TEST_F(RoomTest, CreateJoinHostAndTurn) {
    Engine::LogCapture log;
    ASSERT_TRUE(h_.MakeRoom());
    for (auto& c : h_.clients()) {
        const auto& players = c->room->Players();
        ASSERT_EQ(players.size(), 3u);
        EXPECT_EQ(players[0].UserId, "uA");
        EXPECT_EQ(c->room->hostUserId(), "uA");
        EXPECT_EQ(c->room->RoomID(), "r1");
        EXPECT_EQ(c->room->QuestID(), 1001u);
        EXPECT_EQ(c->room->HostPlayerName(), "Alice");
        EXPECT_EQ(c->room->OwnGamePlayer()->UserId, c->id());
    }
    EXPECT_TRUE(h_.A().room->IsHost());
    EXPECT_FALSE(h_.B().room->IsHost());
    EXPECT_FALSE(h_.C().room->IsHost());
    // A second create is refused and leaves the first channel joined.
    EXPECT_FALSE(h_.A().Do([&] { return h_.A().room->CreateRoom("r2", 1, false); }));
    EXPECT_TRUE(log.Contains("[WS] すでに接続中です"));
    EXPECT_EQ(h_.A().room->RoomID(), "r1");
    // A room id that is no room id is refused before anything is sent.
    EXPECT_FALSE(h_.B().Do([&] { return AppNetworkManager::Of(h_.B().world).JoinRoom("../x"); }));

    // The turn: nobody's while waiting; the slot's owner while playing.
    for (auto& c : h_.clients()) EXPECT_FALSE(c->room->IsMyTurn());
    h_.Play({{"uA", "Alice"}, {"uB", "Bob"}, {"uC", "Carol"}, {"uA", "Alice"}});
    for (int turn = 0; turn < 4; ++turn) {
        for (auto& c : h_.clients()) c->fakes.director->turn = turn;
        const std::string owner = turn == 1 ? "uB" : turn == 2 ? "uC" : "uA";
        for (auto& c : h_.clients()) EXPECT_EQ(c->room->IsMyTurn(), c->id() == owner) << "turn " << turn << " on " << c->id();
    }
}

TEST_F(RoomTest, APlayersUpdateKeepsTheStateTheRoomShowsForThatPlayer) {
    ASSERT_TRUE(h_.MakeRoom());
    auto stateOf = [](const AppNetworkManager& room, const std::string& user) {
        for (const auto& p : room.Players()) {
            if (p.UserId == user) return p.State;
        }
        return Ovani::PlayerGameState::Disconnected;
    };
    AppNetworkManager& b = *h_.B().room;
    h_.B().Do([&] { b.SetPlayerState(Ovani::PlayerGameState::DeckEdit); });
    ASSERT_TRUE(h_.Until([&] { return stateOf(*h_.A().room, "uB") == Ovani::PlayerGameState::DeckEdit; }));
    size_t updates = 0;
    h_.A().room->onRoomMemberUpdate.push_back([&](const auto&, const auto&, const auto&, auto, const auto&) { ++updates; });
    h_.B().Do([&] { b.UpdatePlayerParameter(); });
    ASSERT_TRUE(h_.Until([&] { return updates > 0; }));
    for (auto& c : h_.clients()) EXPECT_EQ(stateOf(*c->room, "uB"), Ovani::PlayerGameState::DeckEdit) << "on " << c->id();
}

TEST_F(RoomTest, EventsAreBatchedAndRunInSendOrder) {
    ASSERT_TRUE(h_.MakeRoom());
    h_.rooms().ClearFrameLog();
    AppNetworkManager& a = *h_.A().room;
    const int64_t sentAt = h_.A().world.Get<Engine::FrameClock>().frameCount();
    h_.A().Do([&] {
        for (const char* tag : {"e1", "e2", "e3"}) a.SendGameEventBinary(kTestEvent, Event(tag), ChannelMessageReceiverGroup::AllUsers);
    });
    // The sender ran them inside the send calls.
    ASSERT_EQ(transcripts_[0].runs.size(), 3u);
    EXPECT_EQ(a.batchedEventCount(), 3u);
    ASSERT_TRUE(h_.Until([&] { return transcripts_[1].runs.size() == 3 && transcripts_[2].runs.size() == 3; }));
    for (int i = 1; i < 3; ++i) {
        const auto& runs = transcripts_[i].runs;
        EXPECT_EQ(runs[0].substr(0, 6), "uA:e1@");
        EXPECT_EQ(runs[1].substr(0, 6), "uA:e2@");
        EXPECT_EQ(runs[2].substr(0, 6), "uA:e3@");
        EXPECT_GT(std::stoll(runs[0].substr(6)), sentAt) << "in a later frame";
    }
    EXPECT_EQ(PushesFrom("uA", 1), 1) << "one code-1 message";
    EXPECT_EQ(PushesFrom("uA", 1000), 0);
    // One event alone goes under its own code.
    h_.A().Do([&] { a.SendGameEventBinary(kTestEvent, Event("solo"), ChannelMessageReceiverGroup::OtherUsers); });
    ASSERT_TRUE(h_.Until([&] { return transcripts_[1].runs.size() == 4; }));
    EXPECT_EQ(PushesFrom("uA", 1000), 1);
    EXPECT_EQ(transcripts_[0].runs.size(), 3u) << "OtherUsers does not run on the sender";
}

TEST_F(RoomTest, FlushTimingAndSizeLimits) {
    ASSERT_TRUE(h_.MakeRoom());
    AppNetworkManager& a = *h_.A().room;
    std::vector<size_t> sizes;
    h_.B().room->EventExecutor().Remove(kBytesEvent);
    h_.B().room->EventExecutor().Add(kBytesEvent, std::make_shared<BytesHandler>(sizes));
    h_.rooms().ClearFrameLog();
    // A frame of 0.35 s flushes once and leaves the timer at one interval; the next frame flushes.
    h_.A().Do([&] {
        a.SendGameEventBinary(kTestEvent, Event("x"), ChannelMessageReceiverGroup::OtherUsers);
        a.LateFlush(0.35f);
        EXPECT_EQ(a.batchedEventCount(), 0u);
        EXPECT_FLOAT_EQ(a.sendTimer(), 0.1f);
        a.SendGameEventBinary(kTestEvent, Event("y"), ChannelMessageReceiverGroup::OtherUsers);
        a.LateFlush(0.0f);
        EXPECT_EQ(a.batchedEventCount(), 0u);
    });
    // A single event of 63 bytes goes out as it is; one of 64 bytes in the LZ4 wrap.
    for (size_t n : {45u, 46u}) {
        h_.rooms().ClearFrameLog();
        DebugCompareParameter p;
        p.value = std::string(n, 'q');
        h_.A().Do([&] {
            a.SendGameEventBinary(kTestEvent, p, ChannelMessageReceiverGroup::OtherUsers);
            a.FlushCombinedEvents();
        });
        h_.Frames(2);
        bool seen = false;
        for (const auto& line : h_.rooms().FrameLog()) {
            if (line.find("\"dir\":\"in\"") == std::string::npos || line.find("game_event_binary") == std::string::npos) continue;
            seen = true;
            const bool wrapped = line.find("\"3\":{\"bin\":\"c9") != std::string::npos;
            EXPECT_EQ(wrapped, n == 46) << "payload of " << (n + 18) << " bytes: " << line.substr(0, 300);
        }
        EXPECT_TRUE(seen);
    }
    // 64000 payload bytes pass (a bin of 63997 bytes and its 3-byte header); 64001 are refused.
    Engine::LogCapture log;
    h_.A().Do([&] {
        a.SendGameEventBinary(kTestEvent, Event("before"), ChannelMessageReceiverGroup::OtherUsers);
        a.SendGameEventBinary(kBytesEvent, std::vector<uint8_t>(63997, 7), ChannelMessageReceiverGroup::OtherUsers);
        EXPECT_EQ(a.batchedEventCount(), 1u) << "the full one went out first, then the large one was batched";
        a.SendGameEventBinary(kBytesEvent, std::vector<uint8_t>(63998, 7), ChannelMessageReceiverGroup::AllUsers);
    });
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[WS] イベントサイズが大きすぎます size: 64001"));
    EXPECT_EQ(a.batchedEventCount(), 1u);
    ASSERT_TRUE(h_.Until([&] { return !sizes.empty(); }));
    h_.Frames(10);
    EXPECT_EQ(sizes, std::vector<size_t>{63997});
}

// A barrier state of the tests, named as the battle's are.
enum class TestState : int32_t { Wait, Start };
std::string_view OvaniBarrierTypeName(TestState) { return Ovani::BarrierTypeName::GameStateID; }
std::string_view OvaniBarrierMemberName(TestState s) { return s == TestState::Wait ? "Wait" : "Start"; }

TEST_F(RoomTest, WaitingBarriers) {
    ASSERT_TRUE(h_.MakeRoom());
    h_.Play({{"uA", "Alice"}, {"uB", "Bob"}, {"uC", "Carol"}, {"uA", "Alice"}});
    AppNetworkManager& a = *h_.A().room;
    AppNetworkManager& b = *h_.B().room;
    AppNetworkManager& c = *h_.C().room;
    EXPECT_EQ(Ovani::WaitingStateName(TestState::Start), "Ovani.GameStateID.Start");
    Engine::LogCapture log;

    // A arrives first: not ready until the others' arrivals have run on A.
    h_.A().Do([&] { a.StartWaitingState(TestState::Start); });
    EXPECT_FALSE(a.IsWaitingStateReady(TestState::Start));
    EXPECT_FALSE(a.HasEveryMemberArrived(Ovani::WaitingStateName(TestState::Start)));
    h_.Frames(3);
    EXPECT_FALSE(a.IsWaitingStateReady(TestState::Start));
    // C arrives before B has entered the phase: B's own later start makes it ready at once.
    h_.C().Do([&] { c.StartWaitingState(TestState::Start); });
    ASSERT_TRUE(h_.Until([&] { return Arrivals(b, "Ovani.GameStateID.Start") == 2; }));
    EXPECT_FALSE(b.IsWaitingStateReady(TestState::Start));
    EXPECT_FALSE(b.HasEveryMemberArrived(Ovani::WaitingStateName(TestState::Start))) << "B itself has not arrived";
    h_.B().Do([&] { b.StartWaitingState(TestState::Start); });
    EXPECT_TRUE(b.IsWaitingStateReady(TestState::Start));
    EXPECT_TRUE(b.HasEveryMemberArrived(Ovani::WaitingStateName(TestState::Start)));
    ASSERT_TRUE(h_.Until([&] { return a.IsWaitingStateReady(TestState::Start) && c.IsWaitingStateReady(TestState::Start); }));

    // Complete on A until A's battle passes it; ended, polling again answers false, without the
    // warning of a barrier never started.
    EXPECT_TRUE(a.HasEveryMemberArrived(Ovani::WaitingStateName(TestState::Start)));
    h_.A().Do([&] { a.EndWaitingState(TestState::Start); });
    EXPECT_FALSE(a.HasEveryMemberArrived(Ovani::WaitingStateName(TestState::Start)));
    log.Clear();
    EXPECT_FALSE(a.IsWaitingStateReady(TestState::Start));
    EXPECT_FALSE(log.Contains("WaitingStateが開始されていません"));
    EXPECT_FALSE(a.IsWaitingStateReady(TestState::Wait));
    EXPECT_TRUE(log.Contains("WaitingStateが開始されていません stateName: Ovani.GameStateID.Wait"));

    // A second arrival of one user warns and counts once.
    h_.A().Do([&] { a.OnStartWaitingState("uB", "Ovani.GameStateID.Wait"); a.OnStartWaitingState("uB", "Ovani.GameStateID.Wait"); });
    EXPECT_TRUE(log.Contains("このユーザはすでにWaitingStateReadyしています"));
    EXPECT_EQ(Arrivals(a, "Ovani.GameStateID.Wait"), 1u);

    // A barrier arrival of another member stops the queue for that frame: what came behind it
    // runs in the next frame.
    const size_t before = transcripts_[1].runs.size();
    h_.A().Do([&] {
        a.StartWaitingState(TestState::Wait);
        a.SendGameEventBinary(kTestEvent, Event("behind"), ChannelMessageReceiverGroup::OtherUsers);
        a.FlushCombinedEvents();
    });
    ASSERT_TRUE(h_.Until([&] { return Arrivals(b, "Ovani.GameStateID.Wait") == 1; }));
    EXPECT_EQ(transcripts_[1].runs.size(), before) << "held behind the arrival";
    h_.Frames(1);
    EXPECT_EQ(transcripts_[1].runs.size(), before + 1);


    // A member who leaves is not waited for.
    h_.B().Do([&] { b.StartWaitingState(TestState::Wait); });
    ASSERT_TRUE(h_.Until([&] { return Arrivals(a, "Ovani.GameStateID.Wait") >= 2; }));
    EXPECT_FALSE(a.IsWaitingStateReady(TestState::Wait)) << "C has not arrived";
    EXPECT_FALSE(a.HasEveryMemberArrived(Ovani::WaitingStateName(TestState::Wait)));
    h_.C().Do([&] { c.Disconnect(); });
    ASSERT_TRUE(h_.Until([&] { return a.Players().size() == 2; }));
    EXPECT_TRUE(a.IsWaitingStateReady(TestState::Wait));
    EXPECT_TRUE(a.HasEveryMemberArrived(Ovani::WaitingStateName(TestState::Wait))) << "the member who left is not waited for";
}

// Every client hears each barrier complete once, whether the last arrival completes it or the
// departure of the one member it still waited for (a client that hears no completion where
// another does records one barrier fewer, and the two part), and a departure completes it at its
// place in the room's order: what the leaver sent before it has run.
TEST(RoomDepartureTest, ABarrierIsHeardCompleteOnceOnEveryClientWhenAMemberLeavesAtIt) {
    const std::string start(Ovani::WaitingStateName(TestState::Start));
    struct Case {
        const char* what;
        bool cArrives;  // C arrives just before it leaves: its arrival completes the barrier
    };
    const Case cases[] = {
        {"both others had arrived when C left", false},
        {"C arrived, then left", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RoomHarness h;
        h.AddABC();
        Transcript bRuns;
        h.B().room->EventExecutor().Remove(kTestEvent);
        h.B().room->EventExecutor().Add(kTestEvent, std::make_shared<RecordingHandler>(bRuns, h.B().world));
        ASSERT_TRUE(h.PlayABC());
        AppNetworkManager& a = *h.A().room;
        AppNetworkManager& b = *h.B().room;
        AppNetworkManager& c = *h.C().room;
        // What each client heard complete, with how much of C's sending B had run by then.
        std::vector<std::string> heardA, heardB;
        a.onWaitingStateComplete.push_back([&](std::string_view name) { heardA.emplace_back(name); });
        b.onWaitingStateComplete.push_back([&](std::string_view name) {
            heardB.emplace_back(std::string(name) + " after " + std::to_string(bRuns.runs.size()) + " of C's");
        });
        h.B().Do([&] { b.StartWaitingState(TestState::Start); });
        ASSERT_TRUE(h.Until([&] { return Arrivals(a, start) == 1; }));
        h.A().Do([&] { a.StartWaitingState(TestState::Start); });
        ASSERT_TRUE(h.Until([&] { return Arrivals(b, start) == 2; }));
        EXPECT_TRUE(heardA.empty() && heardB.empty()) << "C has not arrived";
        h.C().Do([&] {
            if (k.cArrives) c.StartWaitingState(TestState::Start);
            c.SendGameEventBinary(kTestEvent, Event("last words"), ChannelMessageReceiverGroup::OtherUsers);
            c.FlushCombinedEvents();
            c.Disconnect();
        });
        ASSERT_TRUE(h.Until([&] { return a.Players().size() == 2 && b.Players().size() == 2; }));
        h.Frames(2);
        EXPECT_EQ(heardA, std::vector<std::string>{start});
        // An arrival that completes the barrier holds what came behind it for a frame.
        EXPECT_EQ(heardB, std::vector<std::string>{start + (k.cArrives ? " after 0 of C's" : " after 1 of C's")});
        EXPECT_TRUE(a.IsWaitingStateReady(TestState::Start));
        EXPECT_TRUE(b.IsWaitingStateReady(TestState::Start));
    }
}

// A departure takes effect on a barrier at its place in the room's order on the battle's side
// too: a client that hears of it while what the leaver sent before it still waits in its queue
// (here held behind the leaver's arrivals at two other barriers, a frame each) does not pass the
// barrier before those events have run, as a client whose frames fell otherwise would not.
TEST(RoomDepartureTest, NoBarrierIsPassedBeforeWhatTheLeaverSentBeforeLeavingHasRun) {
    const std::string start(Ovani::WaitingStateName(TestState::Start));
    RoomHarness h;
    h.AddABC();
    Transcript runs[2];
    for (size_t i : {0u, 1u}) {
        RoomClient& c = *h.clients()[i];
        c.room->EventExecutor().Remove(kTestEvent);
        c.room->EventExecutor().Add(kTestEvent, std::make_shared<RecordingHandler>(runs[i], c.world));
    }
    ASSERT_TRUE(h.PlayABC());
    AppNetworkManager& a = *h.A().room;
    AppNetworkManager& b = *h.B().room;
    AppNetworkManager& c = *h.C().room;
    h.A().Do([&] { a.StartWaitingState(TestState::Start); });
    h.B().Do([&] { b.StartWaitingState(TestState::Start); });
    ASSERT_TRUE(h.Until([&] { return Arrivals(a, start) == 2 && Arrivals(b, start) == 2; }));
    h.C().Do([&] {
        c.StartWaitingState(TestState::Wait);
        c.StartWaitingState("Ovani.GameStateID.Other");
        c.SendGameEventBinary(kTestEvent, Event("last words"), ChannelMessageReceiverGroup::OtherUsers);
        c.FlushCombinedEvents();
        c.Disconnect();
    });
    bool passed[2] = {false, false};
    for (int frame = 0; frame < 20 && !(passed[0] && passed[1]); ++frame) {
        h.Frames(1);
        for (size_t i : {0u, 1u}) {
            AppNetworkManager& room = *h.clients()[i]->room;
            if (passed[i] || !h.clients()[i]->Do([&] { return room.IsWaitingStateReady(TestState::Start); })) continue;
            passed[i] = true;
            EXPECT_EQ(runs[i].runs.size(), 1u) << room.selfPlayer().UserId << " may pass the barrier before Carol's last words ran";
        }
    }
    EXPECT_TRUE(passed[0] && passed[1]);
}

// A creation held for this client's first wave, and what came behind it, ran before a departure
// that followed them in the room's order: the barrier the departure completes is heard, and may
// be passed, only after they have run.
TEST(RoomDepartureTest, EventsHeldForTheFirstWaveRunBeforeADepartureRelayedAfterThem) {
    const std::string start(Ovani::WaitingStateName(TestState::Start));
    // The creation waits while the first wave is awaited; it is run once it is not.
    class WaveCreation final : public Ovani::AppNetworkRaiseEvent<std::vector<uint8_t>> {
    public:
        WaveCreation(Ovani::FirstWaveHold& hold, Transcript& t) : hold_(hold), t_(t) {}
        void OnRaiseEvent(AppNetworkEventCode, const std::vector<uint8_t>&, const std::string& sender) override {
            if (hold_.Awaited()) hold_.holdRequested = true;
            else t_.runs.push_back(sender + ":creation");
        }

    private:
        Ovani::FirstWaveHold& hold_;
        Transcript& t_;
    };
    struct Case {
        const char* what;
        bool eventBehind;  // another event in the creation's message, after it
    };
    for (const Case& k : {Case{"a creation alone", false}, Case{"a creation with an event behind it", true}}) {
        SCOPED_TRACE(k.what);
        RoomHarness h;
        h.AddABC();
        RoomClient& bc = h.B();
        Transcript order;
        bool awaited = true;
        auto& hold = bc.world.Get<Ovani::FirstWaveHold>();
        hold.firstWaveAwaited = [&] { return awaited; };
        bc.room->EventExecutor().Remove(kTestEvent);
        bc.room->EventExecutor().Add(kTestEvent, std::make_shared<RecordingHandler>(order, bc.world));
        bc.room->EventExecutor().Remove(kBytesEvent);
        bc.room->EventExecutor().Add(kBytesEvent, std::make_shared<WaveCreation>(hold, order));
        ASSERT_TRUE(h.PlayABC());
        AppNetworkManager& a = *h.A().room;
        AppNetworkManager& b = *bc.room;
        AppNetworkManager& c = *h.C().room;
        b.onWaitingStateComplete.push_back([&](std::string_view name) { order.runs.emplace_back(name); });
        h.A().Do([&] { a.StartWaitingState(TestState::Start); });
        bc.Do([&] { b.StartWaitingState(TestState::Start); });
        ASSERT_TRUE(h.Until([&] { return Arrivals(b, start) == 2; }));
        h.C().Do([&] {
            c.SendGameEventBinary(kBytesEvent, std::vector<uint8_t>{1, 2, 3}, ChannelMessageReceiverGroup::OtherUsers);
            if (k.eventBehind) c.SendGameEventBinary(kTestEvent, Event("behind"), ChannelMessageReceiverGroup::OtherUsers);
            c.FlushCombinedEvents();
            c.Disconnect();
        });
        ASSERT_TRUE(h.Until([&] { return b.Players().size() == 2; }));
        h.Frames(3);
        EXPECT_TRUE(order.runs.empty()) << order.runs.front();
        EXPECT_FALSE(bc.Do([&] { return b.IsWaitingStateReady(TestState::Start); })) << "Carol's creation has not run";
        awaited = false;
        h.Frames(2);
        ASSERT_EQ(order.runs.size(), k.eventBehind ? 3u : 2u);
        EXPECT_EQ(order.runs.front(), "uC:creation");
        EXPECT_EQ(order.runs.back(), start);
        EXPECT_TRUE(bc.Do([&] { return b.IsWaitingStateReady(TestState::Start); }));
    }
}

// One departure may complete several open barriers; they are heard in the order this client's
// battle arrived at them, which is the same on every client, so that a client that hears them one
// by one (another's arrival at the second came to it only after the departure) writes them in the
// order that one hearing them together does.
TEST(RoomDepartureTest, BarriersADepartureCompletesAreHeardInTheOrderTheBattleArrivedAtThem) {
    const std::string wait(Ovani::WaitingStateName(TestState::Wait));
    const std::string start(Ovani::WaitingStateName(TestState::Start));
    ASSERT_LT(start, wait) << "the names sort against the battle's order";
    RoomHarness h;
    h.AddABC();
    ASSERT_TRUE(h.PlayABC());
    AppNetworkManager& a = *h.A().room;
    AppNetworkManager& b = *h.B().room;
    AppNetworkManager& c = *h.C().room;
    std::vector<std::string> heardA, heardB;
    a.onWaitingStateComplete.push_back([&](std::string_view name) { heardA.emplace_back(name); });
    b.onWaitingStateComplete.push_back([&](std::string_view name) { heardB.emplace_back(name); });
    h.A().Do([&] { a.StartWaitingState(TestState::Wait); });
    h.B().Do([&] {
        b.StartWaitingState(TestState::Wait);
        b.StartWaitingState(TestState::Start);
    });
    ASSERT_TRUE(h.Until([&] { return Arrivals(a, wait) == 2 && Arrivals(a, start) == 1 && Arrivals(b, wait) == 2; }));
    h.Frames(2);
    // Carol's arrivals elsewhere hold Alice's queue as her departure comes, so that Alice's own
    // battle arrives at the second barrier before the departure's place is reached, and Bob hears
    // that arrival only after the departure.
    h.C().Do([&] {
        c.StartWaitingState("Ovani.GameStateID.Other");
        c.StartWaitingState("Ovani.GameStateID.Another");
        c.SendGameEventBinary(kTestEvent, Event("last words"), ChannelMessageReceiverGroup::OtherUsers);
        c.FlushCombinedEvents();
        c.Disconnect();
    });
    ASSERT_TRUE(h.Until([&] { return a.Players().size() == 2; }));
    ASSERT_TRUE(heardA.empty() && heardB.empty()) << "the order was not met";
    h.A().Do([&] { a.StartWaitingState(TestState::Start); });
    ASSERT_TRUE(h.Until([&] { return heardA.size() == 2 && heardB.size() == 2; }));
    EXPECT_EQ(heardB, (std::vector<std::string>{wait, start}));
    EXPECT_EQ(heardA, heardB);
}

// A leaver's slots go to the host at the departure's place in the room's order, not as the news
// of it comes: what the leaver sent before leaving is judged against the order it was sent in.
// Carol holds slots 1 and 3; her arrivals at two barriers hold the others' queues a frame each,
// so that the news comes while the rest waits: the turn passing to her slot, her turn's event
// (one only the turn player may send), and the turn passing back. Taken over at the news, her
// slot would be the host's when her event runs, and the event refused; taken over at its place,
// the event runs, and the slots are the host's from there.
TEST(RoomDepartureTest, ALeaversSlotsGoToTheHostAtTheDeparturesPlaceInTheQueue) {
    // Passes the turn on the client that runs it to the slot its tag names.
    class TurnPassing final : public Ovani::AppNetworkRaiseEvent<DebugCompareParameter> {
    public:
        explicit TurnPassing(OvaniTest::FakeDirector& director) : director_(director) {}
        void OnRaiseEvent(AppNetworkEventCode, const DebugCompareParameter& p, const std::string&) override {
            director_.turn = std::stoi(p.tag.value_or("0"));
        }

    private:
        OvaniTest::FakeDirector& director_;
    };
    const std::string start(Ovani::WaitingStateName(TestState::Start));
    RoomHarness h;
    h.AddABC();
    std::shared_ptr<OvaniTest::CallLog> calls[2];
    for (size_t i : {0u, 1u}) {
        RoomClient& c = *h.clients()[i];
        calls[i] = std::make_shared<OvaniTest::CallLog>();
        auto director = std::make_shared<OvaniTest::FakeDirector>(calls[i]);
        c.world.Provide<Ovani::Network::Ports::IBattleDirector>(director);
        c.fakes.director = director;
        c.room->EventExecutor().Remove(kTestEvent);
        c.room->EventExecutor().Add(kTestEvent, std::make_shared<TurnPassing>(*director));
    }
    ASSERT_TRUE(h.MakeRoom());
    h.Play({{"uA", "Alice"}, {"uC", "Carol"}, {"uB", "Bob"}, {"uC", "Carol"}});
    AppNetworkManager& a = *h.A().room;
    AppNetworkManager& b = *h.B().room;
    AppNetworkManager& c = *h.C().room;
    h.C().fakes.director->turn = 1;
    h.A().Do([&] { a.StartWaitingState(TestState::Start); });
    h.B().Do([&] { b.StartWaitingState(TestState::Start); });
    ASSERT_TRUE(h.Until([&] { return Arrivals(a, start) == 2 && Arrivals(b, start) == 2; }));
    Engine::LogCapture log;
    h.C().Do([&] {
        c.StartWaitingState(TestState::Wait);
        c.StartWaitingState("Ovani.GameStateID.Other");
        c.SendGameEventBinary(kTestEvent, Event("1"), ChannelMessageReceiverGroup::OtherUsers);
        c.Turnover();
        c.SendGameEventBinary(kTestEvent, Event("0"), ChannelMessageReceiverGroup::OtherUsers);
        c.FlushCombinedEvents();
        c.Disconnect();
    });
    ASSERT_TRUE(h.Until([&] { return a.Players().size() == 2 && b.Players().size() == 2; }));
    for (size_t i : {0u, 1u}) {
        RoomClient& client = *h.clients()[i];
        SCOPED_TRACE(client.id());
        EXPECT_EQ(client.fakes.order->slots[1].UserId, "uC") << "taken over before Carol's events ran";
        // Complete but for the departure's place, which this client's own frames reach.
        EXPECT_FALSE(client.room->HasEveryMemberArrived(start));
        EXPECT_TRUE(client.room->HasEveryRemainingMemberArrived(start));
    }
    h.Frames(5);
    for (size_t i : {0u, 1u}) {
        RoomClient& client = *h.clients()[i];
        SCOPED_TRACE(client.id());
        EXPECT_EQ(calls[i]->calls, std::vector<std::string>{"GameManager.Turnover()"});
        EXPECT_EQ(client.fakes.order->slots[1].UserId, "uA");
        EXPECT_EQ(client.fakes.order->slots[3].UserId, "uA");
        EXPECT_EQ(client.fakes.order->slots[3].UserName, "Alice");
        EXPECT_TRUE(client.fakes.dialogs->dialogs.empty()) << client.fakes.dialogs->last();
        EXPECT_TRUE(client.room->HasEveryMemberArrived(start));
    }
    EXPECT_FALSE(log.Contains("Turnover dropped"));
}

// Who may stop the timing gauge for a member who leaves is judged at the stop's place in the
// room's order, as the take-over of the member's slots is, not as the news of the departure
// comes: each client hears the news at a moment of its own. A stop the host sends for Carol
// before her departure is refused on every client, on Dave, who runs it before the news, as on
// Bob, whose queue Dave's barrier arrivals hold until the news has come; one the host sends once
// she has left is taken on every client.
TEST(RoomDepartureTest, WhoMayStopTheGaugeForALeaverIsJudgedAtTheStopsPlaceInTheQueue) {
    RoomHarness h;
    h.AddABC();
    h.Add("tok+D/=", "uD", "Dave");
    std::vector<std::shared_ptr<OvaniTest::CallLog>> gauge;
    for (auto& client : h.clients()) {
        gauge.push_back(std::make_shared<OvaniTest::CallLog>());
        client->world.Provide<Ovani::Network::Ports::IBattleUI>(std::make_shared<OvaniTest::FakeBattleUI>(gauge.back()));
    }
    ASSERT_TRUE(h.MakeRoom());
    // The gauge's members from the current card on: Alice, Carol, Bob, Dave.
    h.Play({{"uA", "Alice"}, {"uC", "Carol"}, {"uB", "Bob"}, {"uD", "Dave"}});
    RoomClient& dave = *h.clients()[3];
    AppNetworkManager& a = *h.A().room;
    AppNetworkManager& b = *h.B().room;
    AppNetworkManager& c = *h.C().room;
    AppNetworkManager& d = *dave.room;
    Engine::LogCapture log;
    const auto refusals = [&] {
        size_t n = 0;
        for (const auto& e : log.Entries()) {
            n += e.message.rfind("[WS] TeamSkillJudge dropped", 0) == 0 && e.message.find("came from another member") != std::string::npos;
        }
        return n;
    };
    const auto stopForCarol = [&] {
        h.A().Do([&] {
            a.TeamSkillJudge(2, 0.0f, 1);
            a.FlushCombinedEvents();
        });
    };
    // Dave's two arrivals hold Bob's queue a frame each, in front of the stop.
    dave.Do([&] {
        d.StartWaitingState(TestState::Wait);
        d.StartWaitingState("Ovani.GameStateID.Other");
    });
    stopForCarol();
    h.C().Do([&] { c.Disconnect(); });
    ASSERT_TRUE(h.Until([&] { return refusals() == 1; }, 5)) << "Dave refuses it";
    ASSERT_EQ(d.Players().size(), 4u) << "before the news";
    ASSERT_TRUE(h.Until([&] { return b.Players().size() == 3 && d.Players().size() == 3; }));
    ASSERT_GT(b.receiveQueueSize(), 0u) << "the news came to Bob before he ran the stop";
    h.Frames(5);
    EXPECT_EQ(refusals(), 2u) << "Bob refuses it too";
    for (size_t i : {1u, 3u}) {
        SCOPED_TRACE(h.clients()[i]->id());
        EXPECT_TRUE(gauge[i]->calls.empty()) << gauge[i]->calls.front();
    }
    // After the departure's place the host plays for Carol: its stop for her is taken everywhere.
    stopForCarol();
    h.Frames(3);
    EXPECT_EQ(refusals(), 2u);
    for (size_t i : {1u, 3u}) {
        RoomClient& client = *h.clients()[i];
        SCOPED_TRACE(client.id());
        EXPECT_EQ(gauge[i]->calls, std::vector<std::string>{"InGameUIManager.GaugeJudgeTeamSkillGauge(2,0,1)"});
        EXPECT_EQ(client.fakes.order->slots[1].UserId, "uA");
        EXPECT_TRUE(client.fakes.dialogs->dialogs.empty()) << client.fakes.dialogs->last();
    }
}

// A connection lost while the battles load: the lost client's barriers pass at once, since it will
// hear nobody again, and the end of its loading shows the disconnected dialog without a pause; the
// others no longer wait for it once the server has let it go.
TEST_F(RoomTest, ABarrierPassesOnceTheSocketIsDownAndTheEndOfLoadingSaysSo) {
    ASSERT_TRUE(h_.MakeRoom());
    RoomClient& b = h_.B();
    for (auto& c : h_.clients()) {
        c->fakes.order->Set({{"uA", "Alice"}, {"uB", "Bob"}, {"uC", "Carol"}, {"uA", "Alice"}});
        c->Do([&] { c->room->OnLoadingBegin(); });
    }
    AppNetworkManager& a = *h_.A().room;
    h_.A().Do([&] { a.StartWaitingState(TestState::Wait); });
    ASSERT_TRUE(h_.Until([&] { return Arrivals(*b.room, "Ovani.GameStateID.Wait") == 1; }));
    h_.rooms().DropConnections("uB");
    ASSERT_TRUE(h_.Until([&] { return !b.room->IsOnline(); }));
    EXPECT_TRUE(b.room->IsMultiplay()) << "the lost channel is forgotten at the end of loading";
    b.Do([&] { b.room->StartWaitingState(TestState::Wait); });
    EXPECT_TRUE(b.room->IsWaitingStateReady(TestState::Wait)) << "Carol never arrived, and Bob does not wait for her";
    EXPECT_TRUE(b.fakes.dialogs->dialogs.empty()) << "no dialog while the battle loads";
    b.Do([&] { b.room->OnLoadingEnd(); });
    EXPECT_EQ(b.fakes.dialogs->last(), AppNetworkManager::MSG_DISCONNECTED);
    EXPECT_EQ(b.fakes.director->pauses, 0) << "the battle has not begun";
    EXPECT_FALSE(b.room->IsMultiplay());

    // Alice and Carol wait for each other only.
    ASSERT_TRUE(h_.Until([&] { return a.Players().size() == 2; }));
    h_.C().Do([&] { h_.C().room->StartWaitingState(TestState::Wait); });
    ASSERT_TRUE(h_.Until([&] { return a.IsWaitingStateReady(TestState::Wait) && h_.C().room->IsWaitingStateReady(TestState::Wait); }));
}

TEST_F(RoomTest, HeartbeatLossDropsTheRoom) {
    ASSERT_TRUE(h_.MakeRoom());
    h_.Play({{"uA", "Alice"}, {"uB", "Bob"}, {"uC", "Carol"}, {"uA", "Alice"}});
    Engine::LogCapture log;
    h_.rooms().SetHeartbeatReplies("uB", false);
    h_.Seconds(17.0);
    EXPECT_TRUE(log.Contains("[WS] NoHeartbeat"));
    RoomClient& b = h_.B();
    EXPECT_FALSE(b.room->IsMultiplay());
    EXPECT_EQ(b.fakes.dialogs->last(), AppNetworkManager::MSG_DISCONNECTED);
    EXPECT_EQ(b.fakes.director->pauses, 1);
    // OK restarts the battle without a room.
    b.Do([&] { b.fakes.dialogs->PressOk(); });
    EXPECT_TRUE(b.fakes.director->exit);
    EXPECT_EQ(b.fakes.transition->transitions, 1);
    // The others carry on; B's slot went to the host on A (B did not have the turn).
    ASSERT_TRUE(h_.Until([&] { return h_.A().room->Players().size() == 2; }, 400));
    EXPECT_TRUE(h_.A().room->IsMultiplay());
    EXPECT_EQ(h_.A().fakes.order->slots[1].UserId, "uA");
    EXPECT_EQ(h_.A().fakes.dialogs->dialogs.size(), 0u);
}

// The server loses its end of B's channel mid-battle ("phx_error"): B rejoins and events flow
// both ways again; a refused rejoin, or the server closing B's channel, loses B's room with the
// disconnected dialog while the others play on.
TEST_F(RoomTest, ServerChannelErrorRejoinsAndServerCloseLosesTheRoom) {
    ASSERT_TRUE(h_.MakeRoom());
    h_.Play({{"uA", "Alice"}, {"uB", "Bob"}, {"uC", "Carol"}, {"uA", "Alice"}});
    RoomClient& b = h_.B();
    h_.rooms().SendChannelEvent("uB", "r1", "phx_error");
    h_.Frames(1);
    // B sends while its rejoin is on its way: held back, then sent.
    b.Do([&] { b.room->SendGameEventBinary(kTestEvent, Event("b1"), ChannelMessageReceiverGroup::OtherUsers); });
    ASSERT_TRUE(h_.Until([&] { return transcripts_[0].runs.size() == 1 && transcripts_[2].runs.size() == 1; }));
    EXPECT_EQ(transcripts_[0].runs[0].substr(0, 6), "uB:b1@");
    h_.A().Do([&] { h_.A().room->SendGameEventBinary(kTestEvent, Event("a1"), ChannelMessageReceiverGroup::OtherUsers); });
    ASSERT_TRUE(h_.Until([&] { return transcripts_[1].runs.size() == 1; }));
    EXPECT_EQ(transcripts_[1].runs[0].substr(0, 6), "uA:a1@");
    EXPECT_TRUE(b.room->IsOnline());
    EXPECT_TRUE(b.fakes.dialogs->dialogs.empty());

    // A second error whose rejoin the server refuses: B's room is lost.
    h_.rooms().FailNext("phx_join", {3001, OvaniTest::StatusEncoding::Uint32});
    h_.rooms().SendChannelEvent("uB", "r1", "phx_error");
    ASSERT_TRUE(h_.Until([&] { return !b.room->IsMultiplay(); }));
    EXPECT_FALSE(b.room->IsOnline());
    EXPECT_EQ(b.fakes.dialogs->last(), AppNetworkManager::MSG_DISCONNECTED);
    EXPECT_EQ(b.fakes.director->pauses, 1);

    // The server closes C's channel: C's room is lost too; A plays on.
    RoomClient& c = h_.C();
    h_.rooms().SendChannelEvent("uC", "r1", "phx_close");
    ASSERT_TRUE(h_.Until([&] { return !c.room->IsMultiplay(); }));
    EXPECT_FALSE(c.room->IsOnline());
    EXPECT_EQ(c.fakes.dialogs->last(), AppNetworkManager::MSG_DISCONNECTED);
    ASSERT_TRUE(h_.Until([&] { return h_.A().room->Players().size() == 1; }, 400));
    EXPECT_TRUE(h_.A().room->IsOnline());
}

// The heartbeat runs on the wait clock, not on the frames: a client whose frames run fast (a
// headless run) and whose connection stalls for 200 ms of its wall time keeps its room, and
// its heartbeats come once per 3 s of that clock however many frames pass.
TEST_F(RoomTest, HeartbeatFollowsTheWaitClockNotTheFrames) {
    RoomClient& b = h_.B();
    double wall = 100.0;
    b.SetWaitClock([&wall] { return wall; });
    ASSERT_TRUE(h_.MakeRoom());
    h_.Play({{"uA", "Alice"}, {"uB", "Bob"}, {"uC", "Carol"}, {"uA", "Alice"}});
    auto heartbeats = [&] {
        size_t n = 0;
        for (const auto& line : h_.rooms().FrameLog()) {
            if (line.find("\"dir\":\"in\"") != std::string::npos && line.find("\"user\":\"uB\"") != std::string::npos &&
                line.find("\"event\":\"heartbeat\"") != std::string::npos) {
                ++n;
            }
        }
        return n;
    };
    Engine::LogCapture log;
    h_.rooms().SetHeartbeatReplies("uB", false);
    // 20 s of frames while 200 ms of wall time pass.
    for (int i = 0; i < 400; ++i) {
        wall += 0.0005;
        h_.Frames(1);
    }
    EXPECT_FALSE(log.Contains("[WS] NoHeartbeat"));
    EXPECT_TRUE(b.room->IsOnline());
    EXPECT_TRUE(b.fakes.dialogs->dialogs.empty());
    h_.rooms().SetHeartbeatReplies("uB", true);
    const size_t before = heartbeats();
    wall += 3.05;
    h_.Frames(2);
    EXPECT_EQ(heartbeats(), before + 1);
    h_.Frames(200);  // 10 s of frames, no wait time
    EXPECT_EQ(heartbeats(), before + 1);
    wall += 3.0;
    h_.Frames(2);
    EXPECT_EQ(heartbeats(), before + 2);
    // Heartbeats that go unanswered for four periods of the wait clock still lose the room.
    h_.rooms().SetHeartbeatReplies("uB", false);
    for (int i = 0; i < 6 && b.room->IsMultiplay(); ++i) {
        wall += 3.0;
        h_.Frames(2);
    }
    EXPECT_TRUE(log.Contains("[WS] NoHeartbeat"));
    EXPECT_FALSE(b.room->IsMultiplay());
    b.FollowFrames();  // `wall` goes with this scope
}

TEST_F(RoomTest, HostLossAndTakeOverOfSeveralSlots) {
    ASSERT_TRUE(h_.MakeRoom());
    // C holds slots 1 and 3; the turn is at slot 0.
    h_.Play({{"uA", "Alice"}, {"uC", "Carol"}, {"uB", "Bob"}, {"uC", "Carol"}});
    h_.rooms().DropConnections("uC");
    ASSERT_TRUE(h_.Until([&] { return h_.A().room->Players().size() == 2 && h_.B().room->Players().size() == 2; }));
    RoomClient& a = h_.A();
    EXPECT_EQ(a.fakes.order->slots[1].UserId, "uA");
    EXPECT_EQ(a.fakes.order->slots[3].UserId, "uA");
    EXPECT_EQ(a.fakes.order->slots[3].UserName, "Alice");
    // Each of C's slots showed the host's name, and no other slot did.
    std::set<std::pair<int, std::string>> shown(a.fakes.screen->names.begin(), a.fakes.screen->names.end());
    EXPECT_EQ(shown, (std::set<std::pair<int, std::string>>{{1, "Alice"}, {3, "Alice"}}));
    a.fakes.director->turn = 3;
    EXPECT_TRUE(a.room->IsMyTurn()) << "the host plays the leaver's turns";
    EXPECT_TRUE(a.fakes.dialogs->dialogs.empty());
    EXPECT_TRUE(h_.B().fakes.dialogs->dialogs.empty());

    // Now the host goes during play: B shows the host-left dialog and plays on alone.
    h_.rooms().DropConnections("uA");
    ASSERT_TRUE(h_.Until([&] { return !h_.B().room->IsMultiplay(); }));
    EXPECT_EQ(h_.B().fakes.dialogs->last(), AppNetworkManager::MSG_HOST_PLAYER_LEFT);
    EXPECT_EQ(h_.B().fakes.director->pauses, 1);
}

TEST_F(RoomTest, TurnPlayerLossAndDisconnectWithoutPhxClose) {
    ASSERT_TRUE(h_.MakeRoom());
    h_.Play({{"uA", "Alice"}, {"uB", "Bob"}, {"uC", "Carol"}, {"uA", "Alice"}});
    for (auto& c : h_.clients()) c->fakes.director->turn = 1;
    h_.rooms().DropConnections("uB");
    ASSERT_TRUE(h_.Until([&] { return !h_.C().room->IsMultiplay(); }));
    EXPECT_EQ(h_.C().fakes.dialogs->last(), AppNetworkManager::MSG_TURN_PLAYER_LEFT);
    EXPECT_EQ(h_.A().fakes.dialogs->last(), AppNetworkManager::MSG_TURN_PLAYER_LEFT) << "even the host";
    // Disconnect while the restart dialog is open closes it.
    EXPECT_FALSE(h_.C().fakes.dialogs->dialogs.back().hidden);
    h_.C().Do([&] { h_.C().room->Disconnect(); });
    EXPECT_TRUE(h_.C().fakes.dialogs->dialogs.back().hidden);
    EXPECT_FALSE(h_.C().room->restartDialogOpen());

    // Disconnect finishes even when the server ignores the leave.

    RoomHarness h2;
    h2.Add("tokA", "uA", "Alice");
    h2.Add("tokB", "uB", "Bob");
    ASSERT_TRUE(h2.MakeRoom("r2"));
    h2.rooms().SetLeavesIgnored("uB", true);
    RoomClient& b = h2.B();
    b.Do([&] { b.room->Disconnect(); });
    EXPECT_FALSE(b.room->IsMultiplay());
    ASSERT_TRUE(h2.Until([&] { return !b.room->socketManager().closing(); }, 200));
    EXPECT_GE(h2.now(), 3000) << "it waited for the phx_close, but not for ever";
    EXPECT_EQ(b.room->socketManager().socketCount(), 0u);
    ASSERT_TRUE(h2.Until([&] { return h2.A().room->Players().size() == 1; }));
}

}  // namespace

namespace {

// Bytes of a batch as another client's flush makes them.
std::vector<uint8_t> Batch(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& events, int extraLength = 0) {
    Ovani::CombinedEventsParameter batch;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < events.size(); ++i) {
        const uint16_t length = static_cast<uint16_t>(events[i].second.size() + (i + 1 == events.size() ? extraLength : 0));
        batch.events->push_back({events[i].first, length});
        bytes.insert(bytes.end(), events[i].second.begin(), events[i].second.end());
    }
    batch.bytes = Framework::Serialize::ArraySegment(bytes);
    Framework::MsgPackWriter w;
    batch.PackMap(w);
    return Ovani::MessagePack::Lz4Block::Wrap(w.Written());
}

std::vector<uint8_t> Packed(const DebugCompareParameter& p) {
    Framework::MsgPackWriter w;
    p.PackMap(w);
    return w.ToArray();
}

// Batches as python3-msgpack and python3-lz4 write them: one within what a batch can hold runs;
// one whose wrap states 10 MB (its block of 140 KB can expand to that) is refused before anything
// is expanded, with a line, and runs nothing.
TEST_F(RoomTest, BatchWrapsAreBoundedByWhatABatchCarries) {
    const std::string out = OvaniTest::RunPython(R"PY(
import binascii, msgpack, lz4.block, random
def wrap(data, stated=None):
    body = b'\xd2' + (stated if stated is not None else len(data)).to_bytes(4, 'big') + lz4.block.compress(data, store_size=False)
    return msgpack.packb(msgpack.ExtType(99, body))
event = msgpack.packb({'tag': 'py', 'id': 1, 'value': 'x' * 100})
batch = msgpack.packb({'events': [{'eventCode': 1000, 'length': len(event)}] * 2, 'bytes': event * 2}, use_bin_type=True)
print(binascii.hexlify(wrap(batch)).decode())
random.seed(3)
big = bytes(random.getrandbits(8) for _ in range(100000)) + bytes(9900000)
print(binascii.hexlify(wrap(big)).decode())
)PY");
    std::istringstream lines(out);
    std::string fits, huge;
    lines >> fits >> huge;
    ASSERT_FALSE(huge.empty());
    RoomClient& b = h_.B();
    Engine::LogCapture log;
    b.Do([&] { b.room->EventExecutor().ExecuteBytes(AppNetworkEventCode::CombinedEvents, OvaniTest::FromHex(fits), "uA"); });
    ASSERT_EQ(transcripts_[1].runs.size(), 2u);
    EXPECT_EQ(transcripts_[1].runs[0].substr(0, 6), "uA:py@");
    b.Do([&] { b.room->EventExecutor().ExecuteBytes(AppNetworkEventCode::CombinedEvents, OvaniTest::FromHex(huge), "uA"); });
    EXPECT_EQ(transcripts_[1].runs.size(), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[WS] CombinedEvents could not be read: LZ4 block: stated length 10000000 is outside"));
}

TEST_F(RoomTest, ReceivedEventsAreCheckedBeforeTheyRun) {
    ASSERT_TRUE(h_.MakeRoom());
    AppNetworkManager& b = *h_.B().room;
    Engine::LogCapture log;
    auto& runs = transcripts_[1].runs;
    // A batch with an unregistered code in the middle runs the others at the right offsets.
    b.OnGameEventBinary(1, Batch({{1000, Packed(Event("a"))}, {1999, {0x80, 0x80}}, {1000, Packed(Event("b"))}}), "uA");
    // A batch whose last slice runs past its bytes stops there; the ones before it ran.
    b.OnGameEventBinary(1, Batch({{1000, Packed(Event("c"))}, {1000, Packed(Event("d"))}}, 5), "uA");
    // An undecodable batch is dropped whole; the queue goes on.
    b.OnGameEventBinary(1, {0xc9, 0x00, 0x00, 0x00, 0x05, 0x63, 0xd2, 0x7f, 0xff, 0xff, 0xff}, "uA");
    // Events from someone who is not a member are not acted on.
    b.OnGameEventBinary(1000, Packed(Event("forged")), "uX");
    b.OnGameEventBinary(2, {0xb6, 'O', 'v', 'a', 'n', 'i', '.', 'G', 'a', 'm', 'e', 'S', 't', 'a', 't', 'e', 'I', 'D', '.', 'W', 'a', 'i', 't'}, "uX");
    b.OnGameEventBinary(1000, Packed(Event("last")), "uC");
    h_.B().Do([&] { b.ProcessReceivedEvents(); });
    std::vector<std::string> tags;
    for (const auto& r : runs) tags.push_back(r.substr(0, r.find('@')));
    EXPECT_EQ(tags, (std::vector<std::string>{"uA:a", "uA:b", "uA:c", "uC:last"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[WS] 未登録のEvent eventCode: 1999"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[WS] CombinedEvents slice out of range"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[WS] CombinedEvents could not be read"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "senderId: uX"));
    EXPECT_EQ(b.waitingStates().count("Ovani.GameStateID.Wait"), 0u);
    // What was queued for a room that is left never runs afterwards.
    b.OnGameEventBinary(1000, Packed(Event("stale")), "uA");
    h_.B().Do([&] { b.Disconnect(); });
    h_.B().Do([&] { b.ProcessReceivedEvents(); });
    EXPECT_EQ(runs.size(), 4u);
}

TEST_F(RoomTest, HostAndAnotherMemberLostTogetherIsTheHostLoss) {
    ASSERT_TRUE(h_.MakeRoom());
    // C's slot comes before the host's; both leave while B loads.
    for (auto& c : h_.clients()) c->fakes.order->Set({{"uC", "Carol"}, {"uA", "Alice"}, {"uB", "Bob"}, {"uB", "Bob"}});
    RoomClient& b = h_.B();
    b.Do([&] { b.room->OnLoadingBegin(); });
    h_.rooms().DropConnections("uC");
    h_.rooms().DropConnections("uA");
    ASSERT_TRUE(h_.Until([&] { return b.room->Players().size() == 1; }));
    EXPECT_TRUE(b.fakes.dialogs->dialogs.empty()) << "no checks while loading";
    b.Do([&] { b.room->OnLoadingEnd(); });
    EXPECT_EQ(b.fakes.dialogs->last(), AppNetworkManager::MSG_HOST_PLAYER_LEFT);
    EXPECT_EQ(b.fakes.order->slots[0].UserId, "uC") << "no take-over without a host";
    EXPECT_EQ(b.fakes.director->pauses, 0) << "the battle has not started";
}

}  // namespace

namespace {

TEST(RoomStandInErrorsTest, JoinAndPushErrorsInEachStatusEncoding) {
    using OvaniTest::StatusEncoding;
    struct Case {
        StatusEncoding encoding;
        bool joinReadsIt;  // a join error reads only the uint 32 form
        bool pushReadsIt;  // a push error reads any integer form or decimal text
    };
    const std::vector<Case> cases = {
        {StatusEncoding::Uint32, true, true}, {StatusEncoding::Uint16, false, true}, {StatusEncoding::Uint8, false, false},
        {StatusEncoding::Int32, false, true}, {StatusEncoding::Text, false, true},   {StatusEncoding::Absent, false, false},
    };
    for (const Case& c : cases) {
        RoomHarness h;
        RoomClient& a = h.Add("tokA", "uA", "Alice");
        // A status of 3001 fits the uint 8 form only as its low byte, which names no status.
        const uint32_t status = c.encoding == StatusEncoding::Uint8 ? 200 : 3001;
        h.rooms().FailNext("phx_join", {status, c.encoding});
        Ovani::Data::Game::Room probe;
        probe.Id = "probe";
        auto channel = std::make_shared<Ovani::Socket::Channel::GameChannel>(*a.room, probe, a.room->selfPlayer());
        std::vector<std::optional<Ovani::ErrorStatus>> joinErrors;
        channel->ChannelJoinError.push_back([&](const Ovani::Network::ErrorStatusEventArgs& e) { joinErrors.push_back(e.ErrorStatus); });
        ASSERT_TRUE(a.Do([&] { return a.room->socketManager().AddChannel(Ovani::Network::SocketManager::SocketType::User, channel); }));
        ASSERT_TRUE(h.Until([&] { return !joinErrors.empty(); }));
        EXPECT_EQ(joinErrors[0].has_value(), c.joinReadsIt) << static_cast<int>(c.encoding);

        ASSERT_TRUE(h.MakeRoom());
        h.rooms().FailNext("send_stamp", {2040, c.encoding});
        auto wait = a.Do([&] { return a.room->joinedGameChannel()->SendStamp(3); });
        ASSERT_TRUE(h.Until([&] { return wait->IsDone(); }));
        ASSERT_TRUE(wait->Error().has_value());
        EXPECT_EQ(wait->Error()->Status.has_value(), c.pushReadsIt) << static_cast<int>(c.encoding);
        if (c.pushReadsIt) {
            EXPECT_EQ(*wait->Error()->Status, Ovani::ErrorStatus::UnderMaintenance);
        }
    }
}

}  // namespace
