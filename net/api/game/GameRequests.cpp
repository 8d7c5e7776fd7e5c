/*
 * Defines the game records, keeps a finished battle's result for the result screens, and packs the
 * game start body by hand. The hand packing exists because optional keys must be absent from the
 * map, so the entry count has to be known before anything is written.
 */
#include "net/api/game/GameRequests.h"

OVANI_PACKABLE_DEFINE(Ovani::Api::Game::UseItem)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::GameIdResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::PlayerInfo)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::GameInfoForResult)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::KizunaPoint)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::KizunaPointInfo)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::GameResultInfo)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::GameFinishBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::GameFinishResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::GameIdBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::CharmInfo)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::CardInfo)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::GameInfo)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::UserGameInfo)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::GameInfoResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::ContinueBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::ContinueResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::Room)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::RoomIdBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::GetRoomResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::RoomIdResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::SearchRoomBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::UriBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::ValidResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::UriParameter)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::BuildSignedUriBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Game::BuildSignedUriResponse)

namespace Ovani::Api::Game {

// A reply with no result stores null, which also drops a result nobody has taken yet.
void GameGameFinishRequest::ResponseCallback() { GameResultStore::Instance().gameResultInfo = ResponseData.GameResult; }

void GameStartBody::Pack(Framework::MsgPackWriter& w) const {
    // The header must equal the number of pairs written below, or the reader loses its place in
    // the stream. A room without a rental card gives 4 + 1 = 5 (keys 1 to 5); a solo battle with a
    // rental card and its slot gives 4 + 2 = 6 (keys 1 to 4, 6 and 7). A new optional key needs a
    // term here and a block below with the same test.
    const int count = 4 + (RoomId ? 1 : 0) + (UserRentalCard ? 1 : 0) + (RentalCardIndex ? 1 : 0);
    w.WriteMapHeader(count);
    // An empty list still writes a header of 0, so keys 2 and 3 are present even with nothing in
    // them.
    auto strings = [&w](const std::vector<std::string>& list) {
        w.WriteArrayHeader(static_cast<int>(list.size()));
        for (const auto& s : list) w.Write(std::string_view(s));
    };
    w.Write(std::string_view("1"));
    w.Write(QuestId);
    w.Write(std::string_view("2"));
    strings(UserIds);
    w.Write(std::string_view("3"));
    strings(UserDeckCardIds);
    w.Write(std::string_view("4"));
    w.WriteArrayHeader(static_cast<int>(UseItems.size()));
    for (const auto& item : UseItems) item.Pack(w);
    if (RoomId) {
        w.Write(std::string_view("5"));
        w.Write(std::string_view(*RoomId));
    }
    if (UserRentalCard) {
        w.Write(std::string_view("6"));
        UserRentalCard->Pack(w);
    }
    // Tests whether the index is set, not its value, so slot 0 is sent too.
    if (RentalCardIndex) {
        w.Write(std::string_view("7"));
        w.Write(*RentalCardIndex);
    }
}

}  // namespace Ovani::Api::Game
