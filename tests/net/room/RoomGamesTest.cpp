// The real-time and game API stand-ins tell one story: the game a room starts has, in the game
// API's game info, the room's quest, its players by seat and each battle card slot's card from
// the deck of the seat the room's deck order names, read by the client's own codec.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GalleryQuests.h"
#include "GameApiServer.h"
#include "RoomGames.h"
#include "data/master/schedules/QuestSchedules.h"
#include "net/api/game/GameRequests.h"
#include "net/room/RoomHarness.h"
#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"

namespace {

struct Case {
    size_t members;
    std::vector<std::string> players;
    // Each slot's owner and card.
    std::vector<std::pair<std::string, uint32_t>> slots;
};

TEST(RoomGames, TheGameInfoOfARoomsGameHasItsPlayersAndTheirCards) {
    const std::vector<Case> cases = {
        {4, {"uA", "uB", "uC", "uD"}, {{"uA", 9501}, {"uB", 9502}, {"uC", 9503}, {"uD", 9504}}},
        // Two players take two slots each, in turn, each its own first and then second card.
        {2, {"uA", "uB"}, {{"uA", 9501}, {"uB", 9502}, {"uA", 9503}, {"uB", 9504}}},
    };
    const std::vector<uint8_t> fixture = OvaniTest::GameApiServer().FixtureData("/game/game_info");
    ASSERT_FALSE(fixture.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        OvaniTest::RoomHarness room;
        const char* users[][3] = {{"tokA", "uA", "Alice"}, {"tokB", "uB", "Bob"}, {"tokC", "uC", "Carol"}, {"tok+D/=", "uD", "Dave"}};
        for (size_t i = 0; i < c.members; ++i) room.Add(users[i][0], users[i][1], users[i][2]);
        ASSERT_TRUE(room.MakeRoom());
        room.rooms().StartGame("r1");
        room.Frames(2);
        ASSERT_FALSE(room.rooms().Game("game-2-r1"));
        const auto game = room.rooms().Game("game-1-r1");
        ASSERT_TRUE(game);
        // The room's game survives the room: every member leaves, the game API still knows it.
        room.clients().clear();
        room.Frames(2);
        ASSERT_TRUE(room.rooms().Game("game-1-r1"));

        const auto data = OvaniTest::RoomGameInfo(*game, fixture);
        ASSERT_TRUE(data);
        Framework::MsgPackReader reader(*data);
        Ovani::Api::Game::GameInfoResponse reply;
        reply.Unpack(reader);
        ASSERT_TRUE(reply.UserGameInfo && reply.UserGameInfo->GameInfo);
        const Ovani::Api::Game::GameInfo& info = *reply.UserGameInfo->GameInfo;
        EXPECT_EQ(info.GameId, "game-1-r1");
        EXPECT_EQ(info.QuestId, 1001u);  // the quest the room was made for
        std::vector<std::string> players;
        for (const auto& p : info.PlayerInfos) players.push_back(p.UserId);
        EXPECT_EQ(players, c.players);
        EXPECT_EQ(info.PlayerInfos.front().UserName, "Alice");
        std::vector<std::pair<std::string, uint32_t>> slots;
        for (const auto& card : info.CardInfos) slots.emplace_back(card.UserId, card.CardId);
        EXPECT_EQ(slots, c.slots);
        // The server's own values of each slot stay the fixture's.
        ASSERT_EQ(info.CardInfos.size(), 4u);
        EXPECT_EQ(info.CardInfos[0].UserCardId, "card-uA-1");
        EXPECT_EQ(info.CardInfos[0].Attack, 1000u);
        EXPECT_EQ(info.CardInfos[3].Hp, 2800u);
    }
}

// The room deals its order afresh when a member leaves; the game's slots, as the room named them
// when the game started, stay as dealt on every client, whether it heard of the departure in the
// frame of the start or frames later, and a client whose room is gone keeps them too.
TEST(RoomGames, TheSlotsAsTheGameStartedOutlastADepartureAfterTheStart) {
    OvaniTest::RoomHarness room;
    const char* users[][3] = {{"tokA", "uA", "Alice"}, {"tokB", "uB", "Bob"}, {"tokC", "uC", "Carol"}, {"tok+D/=", "uD", "Dave"}};
    for (const auto& u : users) room.Add(u[0], u[1], u[2]);
    ASSERT_TRUE(room.MakeRoom());
    for (auto& c : room.clients()) EXPECT_TRUE(c->room->GameStartSlots().empty()) << "no game has started";
    const auto owners = [](const std::vector<Ovani::Api::Game::PlayerInfo>& slots) {
        std::vector<std::string> ids;
        for (const auto& s : slots) ids.push_back(s.UserId + ":" + s.UserName);
        return ids;
    };
    const std::vector<std::string> dealt = {"uA:Alice", "uB:Bob", "uC:Carol", "uD:Dave"};
    // The server drops D as soon as it has announced the game: every client hears both together.
    room.rooms().StartGame("r1");
    room.rooms().DropConnections("uD");
    ASSERT_TRUE(room.Until([&] {
        for (size_t i = 0; i < 3; ++i) {
            if (room.clients()[i]->room->Players().size() != 3) return false;
        }
        return true;
    }));
    for (size_t i = 0; i < 3; ++i) {
        const Ovani::AppNetworkManager& r = *room.clients()[i]->room;
        SCOPED_TRACE(r.selfPlayer().UserId);
        // What the room names now has no place for D: a client reading it would play other slots.
        EXPECT_NE(r.DeckOrders(), (Ovani::AppNetworkManager::OrderList{0, 1, 2, 3}));
        EXPECT_EQ(owners(r.GameStartSlots()), dealt);
    }
    EXPECT_EQ(owners(room.clients()[3]->room->GameStartSlots()), dealt) << "D's own room is gone";
}

template <class Reply>
Reply Decode(const std::vector<uint8_t>& data) {
    Framework::MsgPackReader reader(data);
    Reply reply;
    reply.Unpack(reader);
    return reply;
}

// The gallery's quests are in the schedule as the fixture quest is, each opening with its own
// first wave; a game of one with a deck deals that deck over the four slots in turn (a deck of
// two: each card twice) and keeps the slots' owners and server values; any other quest's game
// info goes out byte for byte as the fixture's.
TEST(RoomGames, AGalleryQuestIsScheduledAndItsGameDealsItsDeck) {
    const std::vector<OvaniTest::GalleryQuest> fixtures = OvaniTest::LoadGalleryQuests();
    std::vector<uint32_t> ids;
    for (const auto& q : fixtures) ids.push_back(q.id);
    ASSERT_EQ(ids, (std::vector<uint32_t>{9000, 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9010, 9011, 9012, 9013, 9014, 9015, 9016, 9017, 9018, 9019, 9020, 9021, 9022, 9023, 9025, 9026, 9027, 9028, 9029, 9030, 9031, 9032, 9033, 9034, 9035, 9037}));

    const OvaniTest::GameApiServer api;
    const auto schedule =
        Decode<Ovani::Master::QuestDailyScheduleResponse>(OvaniTest::ScheduleWithGalleryQuests(api.FixtureData("/quest/daily_schedule"), fixtures));
    const Ovani::Master::Quest* model = nullptr;
    for (const auto& q : schedule.Quests) {
        if (q.Id == 903) model = &q;
    }
    ASSERT_NE(model, nullptr);
    for (const auto& gallery : fixtures) {
        SCOPED_TRACE(gallery.id);
        const Ovani::Master::Quest* row = nullptr;
        for (const auto& q : schedule.Quests) {
            if (q.Id == gallery.id) row = &q;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GroupId, model->GroupId);
        EXPECT_EQ(row->FieldSettingId, model->FieldSettingId);
        EXPECT_EQ(row->QuestWaveId, gallery.waves.front());
        EXPECT_EQ(row->QuestWaveCount, gallery.waves.size());
    }

    const std::vector<uint8_t> fixture = api.FixtureData("/game/game_info");
    const std::vector<OvaniTest::GalleryQuest> quests = {{9001, {90011}, {9502, 9503}}, {9000, {90001}, {}}};
    const auto dealt = OvaniTest::WithQuest(fixture, 9001, quests);
    ASSERT_TRUE(dealt);
    const auto reply = Decode<Ovani::Api::Game::GameInfoResponse>(*dealt);
    ASSERT_TRUE(reply.UserGameInfo && reply.UserGameInfo->GameInfo);
    const Ovani::Api::Game::GameInfo& info = *reply.UserGameInfo->GameInfo;
    EXPECT_EQ(info.QuestId, 9001u);
    std::vector<uint32_t> cards;
    for (const auto& card : info.CardInfos) cards.push_back(card.CardId);
    EXPECT_EQ(cards, (std::vector<uint32_t>{9502, 9503, 9502, 9503}));
    ASSERT_EQ(info.CardInfos.size(), 4u);
    EXPECT_EQ(info.CardInfos[0].UserId, "U-0001");
    EXPECT_EQ(info.CardInfos[3].Hp, 2800u);

    // A gallery quest without a deck keeps the players' cards; the fixture's own quest is the
    // fixture's reply.
    const auto plain = Decode<Ovani::Api::Game::GameInfoResponse>(*OvaniTest::WithQuest(fixture, 9000, quests));
    EXPECT_EQ(plain.UserGameInfo->GameInfo->QuestId, 9000u);
    EXPECT_EQ(plain.UserGameInfo->GameInfo->CardInfos.front().CardId, 9501u);
    EXPECT_EQ(*OvaniTest::WithQuest(fixture, 903, quests), fixture);
}

// The finish reply names the game finished and its quest, whatever the fixture's reply says;
// with no game or quest to name, or no result to name them in, the fixture's reply goes as it is.
TEST(RoomGames, TheFinishNamesTheGameAndItsQuest) {
    const std::vector<uint8_t> fixture = OvaniTest::GameApiServer().FixtureData("/game/game_finish");
    const auto named = OvaniTest::FinishOf(fixture, "game-1-r1", 9006);
    ASSERT_TRUE(named);
    const auto reply = Decode<Ovani::Api::Game::GameFinishResponse>(*named);
    EXPECT_EQ(reply.GameId, "game-1-r1");
    ASSERT_TRUE(reply.GameResult && reply.GameResult->GameInfo);
    EXPECT_EQ(reply.GameResult->GameInfo->QuestId, 9006u);
    // The rest of the result stays the fixture's.
    const auto original = Decode<Ovani::Api::Game::GameFinishResponse>(fixture);
    ASSERT_TRUE(original.GameResult && original.GameResult->GameInfo);
    EXPECT_EQ(reply.GameResult->UserInfos.size(), original.GameResult->UserInfos.size());
    EXPECT_EQ(reply.GameResult->ClearTime, original.GameResult->ClearTime);
    EXPECT_EQ(reply.GameResult->GameInfo->PlayerInfos.size(), original.GameResult->GameInfo->PlayerInfos.size());

    // Already the game's: byte for byte.
    EXPECT_EQ(*OvaniTest::FinishOf(*named, "game-1-r1", 9006), *named);
    Ovani::Api::Game::GameFinishResponse noResult;
    noResult.GameId = "G-78";
    Framework::MsgPackWriter writer;
    noResult.Pack(writer);
    const std::vector<uint8_t> spoilt(writer.Written().begin(), writer.Written().end());
    for (const auto& [data, game, quest] : std::vector<std::tuple<std::vector<uint8_t>, std::string, uint32_t>>{
             {fixture, "", 9006}, {fixture, "G-78", 0}, {spoilt, "G-78", 903}, {{0xc1}, "G-78", 903}}) {
        EXPECT_FALSE(OvaniTest::FinishOf(data, game, quest)) << game << " " << quest;
    }
}

}  // namespace
