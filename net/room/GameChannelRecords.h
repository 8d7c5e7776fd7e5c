/*
 * Declares the typed records that GameChannel.cpp packs into payload bytes for a join or a push
 * and unpacks from a notification. Each OVANI_PACKABLE list gives a field's key, type and name;
 * the key is what identifies the field to the peer, so renaming a field is harmless on the wire
 * while renumbering one breaks the exchange. The Param records go out, the NotificationData
 * records come in, and the two game event records serve both directions.
 */
#pragma once
// The records of the room's game channel: the join payload, the pushes the client sends and the
// notifications the server sends, all decimal-key maps (the API record form).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/user/UserRecords.h"
#include "net/room/GameRecords.h"
#include "serialization/Packable.h"

namespace Ovani {

// Who receives a game event: every member (the sender runs it at once as well), the others, or
// the sender alone.
enum class ChannelMessageReceiverGroup : int32_t { AllUsers = 0, OtherUsers = 1, Sender = 2 };

}  // namespace Ovani

namespace Ovani::Socket::Channel::Base {

using Ovani::Data::Game::Player;
using Ovani::Data::Game::Room;
using Ovani::Utility::UserDeckCard;

// A record without fields; written as the empty map. Nothing sends it.
struct EventContent : Framework::IPackable, Framework::IUnpackable<EventContent> {
    // Written by hand, as there is no field to list in the macro.
    void Pack(Framework::MsgPackWriter& writer) const override;
    EventContent& Unpack(Framework::MsgPackReader& reader) override;
};

// The room is sent only by the client that creates it.
struct JoinParam : Framework::IPackable, Framework::IUnpackable<JoinParam> {
    // One record serves both joins: SetChannelPayload packs it with the room for the first join
    // and again with a null room for a rejoin.
    OVANI_PACKABLE(JoinParam, (1, std::shared_ptr<Ovani::Api::Game::Room>, Room), (2, Ovani::Data::Game::Player, Player))
};

// Without content the map has three entries and no key "3".
struct GameEventBinaryTurnData : Framework::IPackable, Framework::IUnpackable<GameEventBinaryTurnData> {
    // The content is optional so that an event can be a bare code. The same layout is used for the
    // push and for the event relayed back, so a change to it affects both.
    OVANI_PACKABLE(GameEventBinaryTurnData, (1, std::string, SenderId), (2, int32_t, EventCode),
                   (3, std::optional<std::vector<uint8_t>>, Content),
                   (4, ChannelMessageReceiverGroup, ReceiverGroup))
};

// Keys and order match the binary form, but key 3 is a nested record here and raw bytes there, so
// the two are not interchangeable and travel under different event names.
struct GameEventTurnData : Framework::IPackable, Framework::IUnpackable<GameEventTurnData> {
    OVANI_PACKABLE(GameEventTurnData, (1, std::string, SenderId), (2, int32_t, EventCode),
                   (3, std::shared_ptr<EventContent>, Content), (4, ChannelMessageReceiverGroup, ReceiverGroup))
};

// Names no sender; the notification that comes back carries the full player.
struct SendStampParam : Framework::IPackable, Framework::IUnpackable<SendStampParam> {
    OVANI_PACKABLE(SendStampParam, (1, int32_t, StampId))
};
// The position in the list is the information, so it must be packed in the order given.
struct UpdateDeckOrderParam : Framework::IPackable, Framework::IUnpackable<UpdateDeckOrderParam> {
    OVANI_PACKABLE(UpdateDeckOrderParam, (1, std::vector<uint32_t>, DeckOrder))
};
struct UpdatePlayerGameStateParam : Framework::IPackable, Framework::IUnpackable<UpdatePlayerGameStateParam> {
    OVANI_PACKABLE(UpdatePlayerGameStateParam, (1, Ovani::PlayerGameState, State))
};
struct UpdatePlayerParam : Framework::IPackable, Framework::IUnpackable<UpdatePlayerParam> {
    OVANI_PACKABLE(UpdatePlayerParam, (1, Ovani::Data::Game::Player, Player))
};
// Carries the whole room record, not a set of changed fields.
struct UpdateRoomParam : Framework::IPackable, Framework::IUnpackable<UpdateRoomParam> {
    OVANI_PACKABLE(UpdateRoomParam, (1, std::shared_ptr<Ovani::Api::Game::Room>, Room))
};

struct GameStartedNotificationData : Framework::IPackable, Framework::IUnpackable<GameStartedNotificationData> {
    OVANI_PACKABLE(GameStartedNotificationData, (1, std::string, GameId))
};
// The three lists are the full state after the join, not a difference: GameChannel overwrites its
// own lists with them. UserId names the one who joined, which the channel compares with its own
// player's id.
struct PlayerJoinedNotificationData : Framework::IPackable, Framework::IUnpackable<PlayerJoinedNotificationData> {
    OVANI_PACKABLE(PlayerJoinedNotificationData, (1, std::string, UserId), (2, std::shared_ptr<Ovani::Api::Game::Room>, Room),
                   (3, std::vector<Player>, Players), (4, std::vector<UserDeckCard>, DeckUserCards),
                   (5, std::vector<uint32_t>, DeckOrder))
};
// Same keys as the joined record; only the event name tells a leave from a join, and UserId is the
// one who left.
struct PlayerLeftNotificationData : Framework::IPackable, Framework::IUnpackable<PlayerLeftNotificationData> {
    OVANI_PACKABLE(PlayerLeftNotificationData, (1, std::string, UserId), (2, std::shared_ptr<Ovani::Api::Game::Room>, Room),
                   (3, std::vector<Player>, Players), (4, std::vector<UserDeckCard>, DeckUserCards),
                   (5, std::vector<uint32_t>, DeckOrder))
};
// Without a user id and a room the keys move up: Players is key 1 here and key 3 in the joined and
// left records, so none of these can be read in another's place.
struct PlayerUpdatedNotificationData : Framework::IPackable, Framework::IUnpackable<PlayerUpdatedNotificationData> {
    OVANI_PACKABLE(PlayerUpdatedNotificationData, (1, std::vector<Player>, Players),
                   (2, std::vector<UserDeckCard>, DeckUserCards), (3, std::vector<uint32_t>, DeckOrder))
};
// The room comes first and there is no user id, which puts Players at key 2.
struct RoomCreatedNotificationData : Framework::IPackable, Framework::IUnpackable<RoomCreatedNotificationData> {
    OVANI_PACKABLE(RoomCreatedNotificationData, (1, std::shared_ptr<Ovani::Api::Game::Room>, Room), (2, std::vector<Player>, Players),
                   (3, std::vector<UserDeckCard>, DeckUserCards), (4, std::vector<uint32_t>, DeckOrder))
};
// The room pointer can be null after reading, and GameChannel tests it before telling the
// listener.
struct RoomUpdatedNotificationData : Framework::IPackable, Framework::IUnpackable<RoomUpdatedNotificationData> {
    OVANI_PACKABLE(RoomUpdatedNotificationData, (1, std::shared_ptr<Ovani::Api::Game::Room>, Room))
};
// Holds the whole player and not just an id, so a stamp can be shown without a search of the
// member list.
struct SendStampNotificationData : Framework::IPackable, Framework::IUnpackable<SendStampNotificationData> {
    OVANI_PACKABLE(SendStampNotificationData, (1, Player, Sender), (2, int32_t, StampId))
};

}  // namespace Ovani::Socket::Channel::Base
