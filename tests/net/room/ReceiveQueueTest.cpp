// The receive queue of a room under traffic that arrives badly: a member's message relayed just
// before it leaves, one member's flood of barrier arrivals, and peers that flood or stretch the
// log. The honest clients keep their room, run the same events, and write bounded lines.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "CatalogueHarness.h"
#include "engine/core/Debug.h"
#include "net/room/events/EventRecords.h"
#include "net/room/events/RoomLog.h"
#include "serialization/MessagePackSerializer.h"

namespace {

using namespace OvaniTest;
using Ovani::AppNetworkEventCode;
using Ovani::ChannelMessageReceiverGroup;
namespace MP = Ovani::MessagePack;
using Bytes = std::vector<uint8_t>;

template <class T>
Bytes Pack(const T& v) {
    return MP::MessagePackSerializer::Serialize(v);
}

Bytes StampOf(int32_t id) {
    Ovani::SendStampParameter p;
    p.StampId = id;
    return Pack(p);
}

size_t Count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

size_t Lines(const Engine::LogCapture& logs, const std::string& start) {
    size_t n = 0;
    for (const auto& e : logs.Entries()) n += e.message.rfind(start, 0) == 0;
    return n;
}

// Carol sends a stamp and leaves; the server relays the stamp before the departure. Whether the
// two reach the others in one frame or in two, the stamp runs on both of them.
TEST(ReceiveQueue, AMessageRelayedBeforeItsSenderLeftRunsHoweverTheFramesFall) {
    for (int gap : {0, 1, 3}) {
        SCOPED_TRACE(fmt::format("{} frames between the stamp and the departure", gap));
        CatalogueRoom room{3};
        ASSERT_TRUE(room.Start());
        auto& carol = room.client(2);
        carol.Do([&] { carol.room->GameEventBinaryInternal(static_cast<int>(AppNetworkEventCode::Stamp), StampOf(7), ChannelMessageReceiverGroup::OtherUsers); });
        room.harness.Frames(gap);
        carol.Do([&] { carol.room->Disconnect(); });
        ASSERT_TRUE(room.harness.Until([&] { return room.client(0).room->Players().size() == 2 && room.client(1).room->Players().size() == 2; }));
        room.harness.Frames(3);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Count(room.battle(i).log->calls, "InGameUIManager.CreatePopupStamp(7)"), 1u) << "client " << i;
        }
        EXPECT_EQ(room.battle(0).log->calls, room.battle(1).log->calls);
        // What a former member sends afterwards is not acted on.
        for (auto& b : room.battles) b->log->calls.clear();
        room.client(0).Do([&] { room.client(0).room->OnGameEventBinary(static_cast<uint16_t>(AppNetworkEventCode::Stamp), StampOf(8), "uC"); });
        room.harness.Frames(2);
        EXPECT_TRUE(room.battle(0).log->calls.empty());
    }
}

// 8,500 arrivals at barriers within 0.1 s from one member: the others keep the room, Alice's
// stamp sent in the middle of the flood still reaches Bob at once, and the next barrier of all
// three members still passes.
TEST(ReceiveQueue, AFloodOfBarrierArrivalsFromOneMemberCostsTheOthersNothing) {
    CatalogueRoom room{3};
    ASSERT_TRUE(room.Start());
    Engine::LogCapture logs;
    auto& carol = room.client(2);
    auto flood = [&](int from, int to) {
        carol.Do([&] {
            for (int n = from; n < to; ++n) {
                carol.room->GameEventBinaryInternal(static_cast<int>(AppNetworkEventCode::StartWaitingState),
                                                   Pack(fmt::format("Ovani.GameStateID.Flood{}", n)), ChannelMessageReceiverGroup::OtherUsers);
            }
        });
    };
    flood(0, 4250);
    room.client(0).Do([&] { room.client(0).room->SendStamp(5, 1); });
    room.client(0).Do([&] { room.client(0).room->FlushCombinedEvents(); });
    flood(4250, 8500);
    room.harness.Frames(2);  // 0.1 s
    room.harness.Frames(2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(room.client(i).room->IsOnline()) << "client " << i;
    EXPECT_EQ(Lines(logs, "[WS] 受信キューがあふれました"), 0u);
    EXPECT_EQ(Count(room.battle(1).log->calls, "InGameUIManager.CreatePopupStamp(5)"), 1u) << "Alice's stamp behind the flood";
    // Bounded memory: the flooder's arrivals at barriers nobody else reached are not all kept.
    EXPECT_LE(room.client(1).room->waitingStates().size(), Ovani::AppNetworkManager::kMaxPendingArrivalsPerMember + 1);
    // The lines are few: one per kind and second.
    EXPECT_LE(logs.Entries().size(), 40u);

    for (int i = 0; i < 3; ++i) room.client(i).Do([&] { room.client(i).room->StartWaitingState("Ovani.GameStateID.Check"); });
    ASSERT_TRUE(room.harness.Until([&] {
        for (int i = 0; i < 3; ++i) {
            if (!room.client(i).Do([&] { return room.client(i).room->IsWaitingStateReady("Ovani.GameStateID.Check"); })) return false;
        }
        return true;
    }, 40));
}

// A sustained flood from one member fills only that member's share of the queue: past it its
// own events are dropped with a line, and the room is never lost for it.
TEST(ReceiveQueue, OneMemberMayQueueItsShareAndNoMore) {
    CatalogueRoom room{3};
    ASSERT_TRUE(room.Start());
    Engine::LogCapture logs;
    auto& alice = *room.client(0).room;
    room.client(0).Do([&] {
        const size_t share = Ovani::AppNetworkManager::kMaxReceiveQueuePerMember;
        for (size_t n = 0; n < share + 500; ++n) alice.OnGameEventBinary(static_cast<uint16_t>(AppNetworkEventCode::Stamp), StampOf(1), "uC");
        for (int n = 0; n < 3; ++n) alice.OnGameEventBinary(static_cast<uint16_t>(AppNetworkEventCode::Stamp), StampOf(2), "uB");
    });
    EXPECT_EQ(Lines(logs, "[WS] Event of uC dropped"), 1u) << "one line for the 500";
    room.harness.Frames(1);
    EXPECT_TRUE(alice.IsOnline());
    EXPECT_EQ(Count(room.battle(0).log->calls, "InGameUIManager.CreatePopupStamp(1)"), Ovani::AppNetworkManager::kMaxReceiveQueuePerMember);
    EXPECT_EQ(Count(room.battle(0).log->calls, "InGameUIManager.CreatePopupStamp(2)"), 3u);
}

// Lines a peer can cause are rate-limited alike and each says what came: unknown codes, codes
// outside 16 bits, barrier names that are not strings, batches and frames that do not decode;
// outside strings in them are cut.
TEST(ReceiveQueue, LinesAPeerCausesAreRateLimitedAndCut) {
    CatalogueRoom room{3};
    ASSERT_TRUE(room.Start());
    Engine::LogCapture logs;
    auto& carol = room.client(2);
    carol.Do([&] {
        for (int n = 0; n < 5000; ++n) {
            carol.room->GameEventBinaryInternal(999, Pack(1), ChannelMessageReceiverGroup::OtherUsers);
            carol.room->GameEventBinaryInternal(static_cast<int>(AppNetworkEventCode::StartWaitingState), Pack(12345),
                                                ChannelMessageReceiverGroup::OtherUsers);
            carol.room->GameEventBinaryInternal(static_cast<int>(AppNetworkEventCode::CombinedEvents), Bytes{0xc1},
                                                ChannelMessageReceiverGroup::OtherUsers);
            carol.room->GameEventBinaryInternal(70000, Pack(1), ChannelMessageReceiverGroup::OtherUsers);
        }
    });
    // Frames that are no channel message: bytes that are no MessagePack, and a map without a topic.
    for (int n = 0; n < 500; ++n) {
        for (const char* user : {"uA", "uB"}) {
            room.harness.rooms().SendRawMessage(user, Bytes{0xc1, 0x00});
            room.harness.rooms().SendRawMessage(user, Bytes{0x80});
        }
    }
    room.harness.Frames(3);
    for (const char* start : {"[WS] 未登録のEvent eventCode: 999", "[WS] StartWaitingState dropped: the barrier name is not a string",
                              "[WS] CombinedEvents could not be read", "[WS] Event dropped: the code 70000 is outside 16 bits",
                              "[WS] A frame of 2 bytes that is no channel message was dropped"}) {
        EXPECT_EQ(Lines(logs, start), 2u) << start << ": one line on each of Alice and Bob";
    }
    EXPECT_TRUE(room.client(0).room->IsOnline()) << "what a peer or the server sent wrong loses nobody the room";
    // A second later, one more line each, counting what was held back.
    room.harness.Seconds(1.1);
    carol.Do([&] { carol.room->GameEventBinaryInternal(999, Pack(1), ChannelMessageReceiverGroup::OtherUsers); });
    room.harness.Frames(3);
    EXPECT_EQ(Lines(logs, "[WS] 未登録のEvent eventCode: 999"), 4u);
    // (Carol's flood past her share of the queue was dropped with its own line.)
    EXPECT_EQ(Lines(logs, "[WS] Event of uC dropped"), 2u);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "more held back)"));


    const std::string huge(500000, 'g');
    EXPECT_LT(Ovani::LogText(huge).size(), 120u);
    EXPECT_NE(Ovani::LogText(huge).find("500000"), std::string::npos) << "the cut line says how long the whole was";
    EXPECT_EQ(Ovani::LogText(std::string(3, 'g')), "ggg");
    // Cut at a whole character: no broken UTF-8 in a line.
    const std::string kana = "あいうえお";  // three bytes each
    EXPECT_EQ(Ovani::LogText(kana, 4).substr(0, 3), "あ");
    EXPECT_EQ(Ovani::LogText(kana, 4).substr(3, 3), "...");
}

}  // namespace
