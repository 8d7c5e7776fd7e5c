/*
 * Turns the server's room events into calls on a listener, and the client's room actions into
 * pushes, with one packed record as the payload either way. The base constructor registers a
 * handler per event name; it unpacks the payload into a typed record and passes the fields to a
 * virtual notification, where GameChannel refreshes its room state before it tells the listener. A
 * push fills a record, packs it and returns the wait object for the reply. The join and rejoin
 * payloads are packed during construction, ahead of any join. A refused rejoin or an unrequested
 * close gives the channel up through the manager.
 */
#include "net/room/GameChannel.h"

#include <fmt/format.h>

#include "net/room/events/RoomLog.h"
#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"

namespace Ovani::Socket::Channel {

using Ovani::Network::EventWaitObject;
using PhoenixChannels::Payload;
using PhoenixChannels::Ref;

namespace {

// The record is packed into a buffer of its own, so the frame carries it as one block of bytes and
// not as a map of the frame's own format.
template <class T>
std::vector<uint8_t> PackRecord(const T& record) {
    Framework::MsgPackWriter w;
    record.Pack(w);
    return w.ToArray();
}

// A notification's payload is a bin holding the record; anything else, or a record that does
// not read, is dropped with a line (rate-limited: the server's frames are outside input).
template <class T>
std::optional<T> UnpackRecord(const Payload& payload, const Ovani::Network::ChannelBase& channel, const char* event) {
    const auto* bytes = payload.TryGet<Ovani::MessagePack::ByteBuffer>();
    if (!bytes) {
        channel.LogDropped(event, fmt::format("[WS] {} dropped: its payload is not a record", event));
        return std::nullopt;
    }
    try {
        Framework::MsgPackReader r(*bytes);
        // Lives inside the try: if Unpack throws halfway, the partly filled record is discarded
        // and the caller sees no value at all.
        T record;
        record.Unpack(r);
        return record;
    } catch (const std::exception& e) {
        channel.LogDropped(event, fmt::format("[WS] {} dropped: its record of {} bytes does not read ({})", event, bytes->size(),
                                              Ovani::LogText(e.what())));
        return std::nullopt;
    }
}

}  // namespace

// An empty id is refused as well, since it would leave the topic as the bare prefix. "room_01-A"
// passes; "a:b" fails at the colon, and 65 letters fail on length before any character is looked
// at.
bool IsValidRoomId(std::string_view roomId) {
    if (roomId.empty() || roomId.size() > 64) return false;
    for (char c : roomId) {
        // Explicit ASCII ranges do not depend on the locale and accept no byte of a multi-byte
        // UTF-8 character, so the byte count checked above is also the character count.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// The handlers capture this as a raw pointer, so they must not run after the channel is gone. The
// notifications they call are virtual and resolved when an event arrives, which is how handlers
// registered here reach GameChannel's overrides.
GameChannelBase::GameChannelBase(const std::string& identifier) : Identifier(identifier) {
    // Incoming frames are matched to a channel by comparing the whole topic, so the prefix and the
    // id must be exactly what the server uses: id "abc" gives "games:abc".
    Topic = "games:" + identifier;
    // Drops the ref, which the handlers have no use for. The event name is given twice in each
    // registration, here as the map key and again for the log line, and the two must stay the
    // same.
    auto bind = [this](const char* event, auto handle) {
        EventCallbackMap[event] = [handle](const Payload& payload, const Ref&) { handle(payload); };
    };
    bind("notification:game_started", [this](const Payload& p) {
        if (auto d = UnpackRecord<Base::GameStartedNotificationData>(p, *this, "notification:game_started")) GameStartedNotification(d->GameId);
    });
    // The arguments refer into the unpacked record, which ends with this handler; an override that
    // wants to keep a list or an id has to copy it.
    bind("notification:player_joined", [this](const Payload& p) {
        if (auto d = UnpackRecord<Base::PlayerJoinedNotificationData>(p, *this, "notification:player_joined"))
            PlayerJoinedNotification(d->UserId, d->Room, d->Players, d->DeckUserCards, d->DeckOrder);
    });
    bind("notification:player_left", [this](const Payload& p) {
        if (auto d = UnpackRecord<Base::PlayerLeftNotificationData>(p, *this, "notification:player_left"))
            PlayerLeftNotification(d->UserId, d->Room, d->Players, d->DeckUserCards, d->DeckOrder);
    });
    bind("notification:player_updated", [this](const Payload& p) {
        if (auto d = UnpackRecord<Base::PlayerUpdatedNotificationData>(p, *this, "notification:player_updated")) PlayerUpdatedNotification(d->Players, d->DeckUserCards, d->DeckOrder);
    });
    bind("notification:room_created", [this](const Payload& p) {
        if (auto d = UnpackRecord<Base::RoomCreatedNotificationData>(p, *this, "notification:room_created")) RoomCreatedNotification(d->Room, d->Players, d->DeckUserCards, d->DeckOrder);
    });
    bind("notification:room_updated", [this](const Payload& p) {
        if (auto d = UnpackRecord<Base::RoomUpdatedNotificationData>(p, *this, "notification:room_updated")) RoomUpdatedNotification(d->Room);
    });
    bind("notification:send_stamp", [this](const Payload& p) {
        if (auto d = UnpackRecord<Base::SendStampNotificationData>(p, *this, "notification:send_stamp")) SendStampNotification(d->Sender, d->StampId);
    });
    bind("game_event", [this](const Payload& p) {
        if (auto d = UnpackRecord<Base::GameEventTurnData>(p, *this, "game_event")) GameEventTurnBack(d->SenderId, d->EventCode, d->Content, d->ReceiverGroup);
    });
    // The content is moved out because the record is thrown away right after the call, which
    // spares a copy of the whole event batch.
    bind("game_event_binary", [this](const Payload& p) {
        if (auto d = UnpackRecord<Base::GameEventBinaryTurnData>(p, *this, "game_event_binary"))
            GameEventBinaryTurnBack(d->SenderId, d->EventCode, std::move(d->Content), d->ReceiverGroup);
    });
}

// Both payloads are snapshots in bytes: later changes to the room or player objects do not reach
// them without another call. With a null room the two hold the same record.
void GameChannelBase::SetChannelPayload(const std::shared_ptr<Base::Room>& room, const Player& player) {
    Base::JoinParam join;
    join.Room = room;
    join.Player = player;
    JoinPayload = Payload(PackRecord(join));
    // Cleared only after the join payload is packed; done earlier, a creating join would go out
    // without its room.
    join.Room = nullptr;
    RejoinPayload = Payload(PackRecord(join));
}

// The code is sent as the full 32-bit number; it is the receiving GameChannel that checks it
// against 16 bits. The content is taken by value and moved into the record, so a caller that moves
// its buffer in pays for no copy here.
std::shared_ptr<EventWaitObject> GameChannelBase::GameEventBinary(const std::string& senderId, int32_t eventCode,
                                                                  std::optional<std::vector<uint8_t>> content,
                                                                  ChannelMessageReceiverGroup receiverGroup) {
    // Named once: a game event's push is the room's most frequent, and its name is too long to
    // be built without an allocation each time.
    static const std::string kEvent = "game_event_binary";
    Base::GameEventBinaryTurnData d;
    d.SenderId = senderId;
    d.EventCode = eventCode;
    d.Content = std::move(content);
    d.ReceiverGroup = receiverGroup;
    return CreateWaitObjectAndPushEvent(kEvent, PackRecord(d));
}

std::shared_ptr<EventWaitObject> GameChannelBase::GameEvent(const std::string& senderId, int32_t eventCode,
                                                            std::shared_ptr<Base::EventContent> content,
                                                            ChannelMessageReceiverGroup receiverGroup) {
    Base::GameEventTurnData d;
    d.SenderId = senderId;
    d.EventCode = eventCode;
    d.Content = std::move(content);
    d.ReceiverGroup = receiverGroup;
    return CreateWaitObjectAndPushEvent("game_event", PackRecord(d));
}

std::shared_ptr<EventWaitObject> GameChannelBase::SendStamp(int32_t stampId) {
    Base::SendStampParam d;
    d.StampId = stampId;
    return CreateWaitObjectAndPushEvent("send_stamp", PackRecord(d));
}

// Sends the order without touching the local lists; GameChannel's DeckOrders changes when a
// notification brings the new order back.
std::shared_ptr<EventWaitObject> GameChannelBase::UpdateDeckOrder(const OrderList& deckOrder) {
    Base::UpdateDeckOrderParam d;
    d.DeckOrder = deckOrder;
    return CreateWaitObjectAndPushEvent("update_deck_order", PackRecord(d));
}

std::shared_ptr<EventWaitObject> GameChannelBase::UpdatePlayer(const Player& player) {
    Base::UpdatePlayerParam d;
    d.Player = player;
    return CreateWaitObjectAndPushEvent("update_player", PackRecord(d));
}

std::shared_ptr<EventWaitObject> GameChannelBase::UpdatePlayerGameState(Ovani::PlayerGameState state) {
    Base::UpdatePlayerGameStateParam d;
    d.State = state;
    return CreateWaitObjectAndPushEvent("update_player_game_state", PackRecord(d));
}

// The record holds its room through a shared pointer, so the caller's room is copied into one that
// lives just long enough to be packed.
std::shared_ptr<EventWaitObject> GameChannelBase::UpdateRoom(const Base::Room& room) {
    Base::UpdateRoomParam d;
    d.Room = std::make_shared<Base::Room>(room);
    return CreateWaitObjectAndPushEvent("update_room", PackRecord(d));
}

// Room is a copy of the caller's record and is set before the body runs, so the join payload can
// be packed from it. The listener is held by reference and must outlive the channel.
GameChannel::GameChannel(IGameChannelListener& listener, const Base::Room& room, const Player& player)
    : GameChannelBase(room.Id), Room(std::make_shared<Base::Room>(room)), mUserId(player.UserId), listener_(listener) {
    SetChannelPayload(Room, player);
}

GameChannel::GameChannel(IGameChannelListener& listener, const std::string& roomId, const Player& player)
    : GameChannelBase(roomId), mUserId(player.UserId), listener_(listener) {
    SetChannelPayload(nullptr, player);
}

// Returns false on both paths: a PhoenixChannels::Channel starts its own rejoin timer when its
// join-error callback returns true, and a refused room is not to be retried that way.
bool GameChannel::JoinErrored(const std::optional<Payload>& payload) {
    GameChannelBase::JoinErrored(payload);
    if (manager() && manager()->IsRejoining(ChannelId)) {
        manager()->LoseChannel(*this, "the rejoin was refused");
        return false;
    }
    listener_.OnRoomLeave();
    return false;
}

void GameChannel::OnError(const std::optional<Payload>& payload, const Ref& ref) {
    GameChannelBase::OnError(payload, ref);
    // Uses the rejoin payload and not the join payload, which for a creator would carry the room a
    // second time.
    if (manager()) manager()->RejoinChannel(*this, RejoinPayload);
}

void GameChannel::OnClose(const std::optional<Payload>& payload, const Ref& ref) {
    // Read before the base handler runs, so the decision below rests on the state in which the
    // close arrived.
    const bool asked = LeaveRequested();
    GameChannelBase::OnClose(payload, ref);
    if (!asked && manager()) manager()->LoseChannel(*this, "the server closed it");
}

void GameChannel::UpdateRoomMember(const PlayerList& players, const CardList& cards, const OrderList& order) {
    *Players = players;
    *PlayerCards = cards;
    *DeckOrders = order;
}

void GameChannel::GameStartedNotification(const std::string& gameId) { listener_.OnGameStarted(gameId); }

// State is refreshed before the listener is called, so a listener that reads the channel sees the
// new members. For the player's own id OnRoomJoin comes first and the member update follows; for
// another player's id there is only the member update.
void GameChannel::PlayerJoinedNotification(const std::string& userId, const std::shared_ptr<Base::Room>& room,
                                           const PlayerList& players, const CardList& cards, const OrderList& order) {
    Room = room;
    UpdateRoomMember(players, cards, order);
    if (userId == mUserId) listener_.OnRoomJoin();
    listener_.OnRoomMemberUpdate(players, cards, order, ViewPlayerUpdatedType::Joined, userId);
}

void GameChannel::PlayerLeftNotification(const std::string& userId, const std::shared_ptr<Base::Room>& room,
                                         const PlayerList& players, const CardList& cards, const OrderList& order) {
    Room = room;
    UpdateRoomMember(players, cards, order);
    listener_.OnRoomMemberUpdate(players, cards, order, ViewPlayerUpdatedType::Left, userId);
}

// The record names no user and carries no room, so Room stays as it was and the listener gets an
// empty user id.
void GameChannel::PlayerUpdatedNotification(const PlayerList& players, const CardList& cards, const OrderList& order) {
    UpdateRoomMember(players, cards, order);
    listener_.OnRoomMemberUpdate(players, cards, order, ViewPlayerUpdatedType::None, "");
}

void GameChannel::RoomCreatedNotification(const std::shared_ptr<Base::Room>& room, const PlayerList& players, const CardList& cards,
                                          const OrderList& order) {
    Room = room;
    UpdateRoomMember(players, cards, order);
    listener_.OnRoomCreate();
    listener_.OnRoomMemberUpdate(players, cards, order, ViewPlayerUpdatedType::None, "");
}

void GameChannel::RoomUpdatedNotification(const std::shared_ptr<Base::Room>& room) {
    Room = room;
    // OnRoomUpdate takes a reference, so a notification without a room clears Room but is not
    // passed on.
    if (room) listener_.OnRoomUpdate(*room);
}

void GameChannel::SendStampNotification(const Player& sender, int32_t stampId) { listener_.OnRoomStamp(sender, stampId); }

void GameChannel::GameEventBinaryTurnBack(const std::string& senderId, int32_t eventCode, std::optional<std::vector<uint8_t>> content,
                                          ChannelMessageReceiverGroup) {
    // Checked before the cast, which would wrap a bad code onto a valid one: 70000 would become
    // 4464 and -1 would become 65535, and the listener would run the wrong event.
    if (eventCode < 0 || eventCode > 0xffff) {
        listener_.OnGameEventCodeOutOfRange(eventCode, senderId);
        return;
    }
    // Missing content arrives as an empty buffer, so the listener cannot tell it from content of
    // zero bytes.
    listener_.OnGameEventBinary(static_cast<uint16_t>(eventCode), content ? std::move(*content) : std::vector<uint8_t>(), senderId);
}

}  // namespace Ovani::Socket::Channel
