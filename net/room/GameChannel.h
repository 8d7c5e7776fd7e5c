#pragma once
// The room's channel on the real-time server, topic "games:" + room id: the join payload, the
// seven pushes the client sends and the nine events the server sends. GameChannel keeps the room
// record and the member lists (refilled in place, so whoever holds a list sees every update) and
// hands everything on to its listener, the room.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/room/GameChannelRecords.h"
#include "net/room/SocketManager.h"

namespace Ovani::Socket::Channel {

using Base::Player;
using Base::Room;
using Base::UserDeckCard;
using PlayerList = std::vector<Player>;
using CardList = std::vector<UserDeckCard>;
using OrderList = std::vector<uint32_t>;

enum class ViewPlayerUpdatedType : int32_t { None = 0, Joined = 1, Left = 2 };

// What the channel tells the room.
class IGameChannelListener {
public:
    virtual ~IGameChannelListener() = default;
    virtual void OnRoomCreate() = 0;
    virtual void OnRoomJoin() = 0;
    virtual void OnRoomMemberUpdate(const PlayerList& players, const CardList& cards, const OrderList& order,
                                    ViewPlayerUpdatedType viewType, const std::string& userId) = 0;
    virtual void OnRoomStamp(const Player& sender, int32_t stampId) = 0;
    virtual void OnRoomUpdate(const Room& room) = 0;
    virtual void OnRoomLeave() = 0;
    virtual void OnGameEventBinary(uint16_t eventCode, std::vector<uint8_t> bytes, const std::string& senderId) = 0;
    virtual void OnGameStarted(const std::string& gameId) = 0;
    // A game event whose code is no event code (outside 16 bits) was dropped.
    virtual void OnGameEventCodeOutOfRange(int32_t /*eventCode*/, const std::string& /*senderId*/) {}
};

// The vocabulary of the channel; every notification is empty here.
class GameChannelBase : public Ovani::Network::ChannelBase {
public:
    explicit GameChannelBase(const std::string& identifier);
    std::string ClassName() const override { return "Ovani.Socket.Channel.Base.GameChannelBase"; }

    const std::string Identifier;

    virtual void GameStartedNotification(const std::string& gameId) { (void)gameId; }
    virtual void PlayerJoinedNotification(const std::string&, const std::shared_ptr<Room>&, const PlayerList&, const CardList&,
                                          const OrderList&) {}
    virtual void PlayerLeftNotification(const std::string&, const std::shared_ptr<Room>&, const PlayerList&, const CardList&,
                                        const OrderList&) {}
    virtual void PlayerUpdatedNotification(const PlayerList&, const CardList&, const OrderList&) {}
    virtual void RoomCreatedNotification(const std::shared_ptr<Room>&, const PlayerList&, const CardList&, const OrderList&) {}
    virtual void RoomUpdatedNotification(const std::shared_ptr<Room>&) {}
    virtual void SendStampNotification(const Player&, int32_t) {}
    virtual void GameEventTurnBack(const std::string&, int32_t, const std::shared_ptr<Base::EventContent>&, ChannelMessageReceiverGroup) {}
    virtual void GameEventBinaryTurnBack(const std::string&, int32_t, std::optional<std::vector<uint8_t>>, ChannelMessageReceiverGroup) {}

    // The pushes; each waits for its reply (the wait object is for whoever wants it).
    std::shared_ptr<Ovani::Network::EventWaitObject> GameEventBinary(const std::string& senderId, int32_t eventCode,
                                                                     std::optional<std::vector<uint8_t>> content,
                                                                     ChannelMessageReceiverGroup receiverGroup);
    std::shared_ptr<Ovani::Network::EventWaitObject> GameEvent(const std::string& senderId, int32_t eventCode,
                                                               std::shared_ptr<Base::EventContent> content,
                                                               ChannelMessageReceiverGroup receiverGroup);
    std::shared_ptr<Ovani::Network::EventWaitObject> SendStamp(int32_t stampId);
    std::shared_ptr<Ovani::Network::EventWaitObject> UpdateDeckOrder(const OrderList& deckOrder);
    std::shared_ptr<Ovani::Network::EventWaitObject> UpdatePlayer(const Player& player);
    std::shared_ptr<Ovani::Network::EventWaitObject> UpdatePlayerGameState(Ovani::PlayerGameState state);
    std::shared_ptr<Ovani::Network::EventWaitObject> UpdateRoom(const Room& room);

    void SetChannelPayload(const std::shared_ptr<Room>& room, const Player& player);
    // A rejoin's payload: the player alone, since the room exists by then.
    Payload RejoinPayload;
};

class GameChannel final : public GameChannelBase {
public:
    // Creating a room: the join carries the room and the player.
    GameChannel(IGameChannelListener& listener, const Base::Room& room, const Player& player);
    // Joining one: the join carries only the player.
    GameChannel(IGameChannelListener& listener, const std::string& roomId, const Player& player);
    std::string ClassName() const override { return "Ovani.Socket.Channel.GameChannel"; }

    std::shared_ptr<Base::Room> Room;  // null until a notification carries it (when joining)
    const std::shared_ptr<PlayerList> Players = std::make_shared<PlayerList>();
    const std::shared_ptr<CardList> PlayerCards = std::make_shared<CardList>();
    const std::shared_ptr<OrderList> DeckOrders = std::make_shared<OrderList>();
    const std::string mUserId;

    // A refused first join is the room screen's to handle; a refused rejoin loses the room.
    bool JoinErrored(const std::optional<Payload>& payload) override;
    // The server lost its end of the channel: one rejoin, and the room is lost if it fails.
    void OnError(const std::optional<Payload>& payload, const PhoenixChannels::Ref& ref) override;
    // A close this side did not ask for (the server put the player out) loses the room.
    void OnClose(const std::optional<Payload>& payload, const PhoenixChannels::Ref& ref) override;
    void GameStartedNotification(const std::string& gameId) override;
    void PlayerJoinedNotification(const std::string& userId, const std::shared_ptr<Base::Room>& room, const PlayerList& players,
                                  const CardList& cards, const OrderList& order) override;
    void PlayerLeftNotification(const std::string& userId, const std::shared_ptr<Base::Room>& room, const PlayerList& players,
                                const CardList& cards, const OrderList& order) override;
    void PlayerUpdatedNotification(const PlayerList& players, const CardList& cards, const OrderList& order) override;
    void RoomCreatedNotification(const std::shared_ptr<Base::Room>& room, const PlayerList& players, const CardList& cards,
                                 const OrderList& order) override;
    void RoomUpdatedNotification(const std::shared_ptr<Base::Room>& room) override;
    void SendStampNotification(const Player& sender, int32_t stampId) override;
    void GameEventBinaryTurnBack(const std::string& senderId, int32_t eventCode, std::optional<std::vector<uint8_t>> content,
                                 ChannelMessageReceiverGroup receiverGroup) override;

private:
    void UpdateRoomMember(const PlayerList& players, const CardList& cards, const OrderList& order);
    IGameChannelListener& listener_;
};

// Room ids travel in the topic and come from the room screens and deep links: at most 64
// characters of A-Z a-z 0-9 - and _.
bool IsValidRoomId(std::string_view roomId);

}  // namespace Ovani::Socket::Channel
