// Feeds arbitrary bytes to what the room's client does with a message from the real-time server:
// the Phoenix frame map, a reply's response, a notification's record, a game event's
// GameEventBinaryTurnData, the LZ4 unwrap, the batch split and the dispatch to handlers (test
// handlers of a name-keyed record, a half vector and the empty payload, and the barrier arrival).
// Bad input may be refused or dropped; it must never crash or read out of bounds.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/AppNetworkRaiseEvent.h"
#include "net/room/GameChannelRecords.h"
#include "net/room/PhoenixChannels.h"
#include "net/room/SocketManager.h"

namespace {

template <class T>
class Sink final : public Ovani::AppNetworkRaiseEvent<T> {
public:
    void OnRaiseEvent(Ovani::AppNetworkEventCode, const T&, const std::string&) override { ++runs; }
    int runs = 0;
};

struct Client {
    Client() : scope(world) {
        Engine::Debug::SetFilterLevel(Engine::LogType::Exception);  // the dropped inputs log; keep it quiet
        room = &Ovani::AppNetworkManager::Of(world);
        auto& e = room->EventExecutor();
        e.Remove(Ovani::AppNetworkEventCode::CreateObject);
        e.Add(Ovani::AppNetworkEventCode::CreateObject, std::make_shared<Sink<Ovani::DebugCompareParameter>>());
        e.Remove(Ovani::AppNetworkEventCode::BallPosition);
        e.Add(Ovani::AppNetworkEventCode::BallPosition, std::make_shared<Sink<Ovani::HalfVector3>>());
        e.Remove(Ovani::AppNetworkEventCode::ClearBall);
        e.Add(Ovani::AppNetworkEventCode::ClearBall, std::make_shared<Sink<Ovani::NullParameter>>());
        e.Remove(Ovani::AppNetworkEventCode::FinishGame);
        e.Add(Ovani::AppNetworkEventCode::FinishGame, std::make_shared<Sink<Ovani::FinishGameParameter>>());
    }
    Engine::World world;
    Engine::World::Scope scope;
    Ovani::AppNetworkManager* room = nullptr;
};

Client& TheClient() {
    static Client client;
    return client;
}

template <class T>
void ReadRecord(const PhoenixChannels::Payload& payload) {
    const auto* bytes = payload.TryGet<Ovani::MessagePack::ByteBuffer>();
    if (!bytes) return;
    try {
        Framework::MsgPackReader r(*bytes);
        T record;
        record.Unpack(r);
    } catch (const std::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Client& client = TheClient();
    const std::span<const uint8_t> input(data, size);
    const auto frame = PhoenixChannels::DecodeFrame(input);
    if (!frame || !frame->event) return 0;
    using namespace Ovani::Socket::Channel::Base;
    const std::string& event = *frame->event;
    if (event == "phx_reply") {
        if (frame->payload.kind() == PhoenixChannels::Payload::Kind::Map) {
            (void)Ovani::Network::ErrorStatusEventArgs::FromPayload(PhoenixChannels::DecodeResponse(frame->payload.Find("response")));
        }
        return 0;
    }
    if (event == "phx_error" || event == "phx_close") {
        (void)Ovani::Network::ErrorStatusEventArgs::FromPayload(Ovani::Network::ChannelBase::UnpackPayload(frame->payload));
        return 0;
    }
    if (event == "notification:player_joined") return ReadRecord<PlayerJoinedNotificationData>(frame->payload), 0;
    if (event == "notification:room_created") return ReadRecord<RoomCreatedNotificationData>(frame->payload), 0;
    if (event == "notification:send_stamp") return ReadRecord<SendStampNotificationData>(frame->payload), 0;
    if (event != "game_event_binary") return 0;
    const auto* bytes = frame->payload.TryGet<Ovani::MessagePack::ByteBuffer>();
    if (!bytes) return 0;
    GameEventBinaryTurnData turn;
    try {
        Framework::MsgPackReader r(*bytes);
        turn.Unpack(r);
    } catch (const std::exception&) {
        return 0;
    }
    if (turn.EventCode < 0 || turn.EventCode > 0xffff || !turn.Content) return 0;
    // The dispatch as the room's frame step runs it (handlers drop their own failures).
    client.room->EventExecutor().ExecuteBytes(static_cast<Ovani::AppNetworkEventCode>(turn.EventCode), *turn.Content, turn.SenderId);
    return 0;
}
