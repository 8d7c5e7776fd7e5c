#pragma once
// Battle bookkeeping and rooms: the game record of a battle in progress, continues, retiring,
// and finding or making a room; and the signed links that lead into a room or a friend page.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/user/UserRecords.h"
#include "framework/Singleton.h"
#include "net/api/common/HandledRequest.h"
#include "net/api/common/CommonRecords.h"
#include "pipeline/ApiRequest.h"
#include "serialization/Packable.h"

namespace Ovani::Api::Game {

struct UseItem : Framework::IPackable, Framework::IUnpackable<UseItem> {
    OVANI_PACKABLE(UseItem, (1, uint64_t, ItemId), (2, bool, IsItem))
};
// A solo battle sends no room; a battle without a rental card sends neither the card nor its
// slot. Keys 5 to 7 are left out (not sent as nil) when unset, so this body packs itself.
struct GameStartBody {
    uint32_t QuestId = 0;
    std::vector<std::string> UserIds;
    std::vector<std::string> UserDeckCardIds;
    std::vector<UseItem> UseItems;
    std::optional<std::string> RoomId;
    std::shared_ptr<Ovani::Utility::UserRentalCard> UserRentalCard;
    std::optional<uint32_t> RentalCardIndex;

    void Pack(Framework::MsgPackWriter& writer) const;
};
struct GameIdResponse : Framework::IPackable, Framework::IUnpackable<GameIdResponse> {
    OVANI_PACKABLE(GameIdResponse, (1, std::string, GameId))
};
// The caller keeps the game id of a solo battle in the save.
OVANI_API_REQUEST_PLAIN(GameGameStart, "/game/game_start", GameStartBody, GameIdResponse)

// The result of one finished battle, for the result screens.
struct PlayerInfo : Framework::IPackable, Framework::IUnpackable<PlayerInfo> {
    OVANI_PACKABLE(PlayerInfo, (1, std::string, UserId), (2, std::string, UserName))
};
struct GameInfoForResult : Framework::IPackable, Framework::IUnpackable<GameInfoForResult> {
    OVANI_PACKABLE(GameInfoForResult, (1, uint32_t, QuestId), (2, std::vector<PlayerInfo>, PlayerInfos),
                   (3, std::vector<Ovani::Utility::UserCard>, UserCards))
};
struct KizunaPoint : Framework::IPackable, Framework::IUnpackable<KizunaPoint> {
    OVANI_PACKABLE(KizunaPoint, (1, std::string, FriendUserId), (2, uint32_t, BeforePoint), (3, uint32_t, AfterPoint))
};
struct KizunaPointInfo : Framework::IPackable, Framework::IUnpackable<KizunaPointInfo> {
    OVANI_PACKABLE(KizunaPointInfo, (1, std::vector<KizunaPoint>, KizunaPoints), (2, uint32_t, SeasonTotalKizunaPoint))
};
using Rewards = std::vector<Common::AcquiredItem>;
// The bond points are always written: a result without any carries an empty record.
struct GameResultInfo : Framework::IPackable, Framework::IUnpackable<GameResultInfo> {
    OVANI_PACKABLE(GameResultInfo, (1, std::shared_ptr<GameInfoForResult>, GameInfo), (2, Rewards, QuestRewardBase),
                   (3, Rewards, QuestRewards), (4, Rewards, EnemyDrops), (5, uint32_t, ClearTime),
                   (6, Rewards, QuestFirstClearRewards), (7, Rewards, QuestBonusRewards),
                   (8, Ovani::Api::Game::KizunaPointInfo, KizunaPointInfo), (9, Rewards, SRankCompleteRewards),
                   (10, Rewards, ExQuestTicketRewards), (11, std::vector<Ovani::Utility::UserFriendInfo>, UserInfos),
                   (12, Rewards, ClearTimeBonusAdditionalRewards), (13, Rewards, SupportItemAdditionalRewards),
                   (14, Rewards, RegularEventBonusCardAdditionalRewards), (15, uint32_t, EarnedStarPoint),
                   (16, Rewards, ChapterCompleteRewards))
};
struct GameFinishBody : Framework::IPackable, Framework::IUnpackable<GameFinishBody> {
    OVANI_PACKABLE(GameFinishBody, (1, std::string, GameId), (2, std::vector<std::vector<uint64_t>>, EnemyDropIds),
                   (3, uint32_t, ClearTime), (4, std::vector<std::string>, ClearPlayerIds))
};
struct GameFinishResponse : Framework::IPackable, Framework::IUnpackable<GameFinishResponse> {
    OVANI_PACKABLE(GameFinishResponse, (1, std::string, GameId), (2, std::shared_ptr<GameResultInfo>, GameResult))
};
// The result of the last finished battle, kept until a result screen takes it. One per client.
class GameResultStore : public Framework::Singleton<GameResultStore> {
public:
    std::shared_ptr<GameResultInfo> gameResultInfo;
    // Hands the result over and forgets it, so a later screen never shows it twice.
    std::shared_ptr<GameResultInfo> Take() { return std::exchange(gameResultInfo, nullptr); }
};
// Keeps the reply's result in GameResultStore (replacing any earlier one); the quests follow
// through notifies.
OVANI_API_REQUEST_HANDLED(GameGameFinish, "/game/game_finish", GameFinishBody, GameFinishResponse)

struct GameIdBody : Framework::IPackable, Framework::IUnpackable<GameIdBody> {
    OVANI_PACKABLE(GameIdBody, (1, std::string, GameId))
};
// The game a battle plays: its players, the four deck cards as the server values them, and the
// support items. The room channel carries the same records (net/room/GameRecords.h names them).
struct CharmInfo : Framework::IPackable, Framework::IUnpackable<CharmInfo> {
    OVANI_PACKABLE(CharmInfo, (1, std::string, UserCharmId), (2, std::string, UserId), (3, uint32_t, CharmId),
                   (4, uint32_t, Grade))
};
struct CardInfo : Framework::IPackable, Framework::IUnpackable<CardInfo> {
    OVANI_PACKABLE(CardInfo, (1, std::string, UserCardId), (2, std::string, UserId), (3, uint32_t, CardId),
                   (4, uint32_t, SkillLevel), (5, uint32_t, Grade), (6, uint64_t, Exp), (7, uint32_t, Attack),
                   (8, uint32_t, BallTime), (9, std::vector<CharmInfo>, Charms), (10, uint32_t, Hp),
                   (11, uint32_t, RewardBonusRate))
};
struct GameInfo : Framework::IPackable, Framework::IUnpackable<GameInfo> {
    OVANI_PACKABLE(GameInfo, (1, std::string, GameId), (2, uint32_t, QuestId), (3, std::vector<PlayerInfo>, PlayerInfos),
                   (4, std::vector<CardInfo>, CardInfos), (5, std::vector<uint32_t>, UseItemIds),
                   (6, std::vector<uint32_t>, TeamSkillIds), (7, std::vector<uint32_t>, CampaignIds))
};
struct UserGameInfo : Framework::IPackable, Framework::IUnpackable<UserGameInfo> {
    OVANI_PACKABLE(UserGameInfo, (1, std::shared_ptr<Ovani::Api::Game::GameInfo>, GameInfo), (2, uint32_t, ContinueCount))
};
struct GameInfoResponse : Framework::IPackable, Framework::IUnpackable<GameInfoResponse> {
    OVANI_PACKABLE(GameInfoResponse, (1, std::shared_ptr<Ovani::Api::Game::UserGameInfo>, UserGameInfo))
};
OVANI_API_REQUEST_PLAIN(GameGameInfo, "/game/game_info", GameIdBody, GameInfoResponse)
OVANI_API_REQUEST_PLAIN(GameRetire, "/game/retire", GameIdBody, Ovani::Network::NoReply)

struct ContinueBody : Framework::IPackable, Framework::IUnpackable<ContinueBody> {
    OVANI_PACKABLE(ContinueBody, (1, std::string, GameId), (2, uint32_t, ContinueCount))
};
struct ContinueResponse : Framework::IPackable, Framework::IUnpackable<ContinueResponse> {
    OVANI_PACKABLE(ContinueResponse, (1, uint32_t, ContinueCount))
};
OVANI_API_REQUEST_PLAIN(GameContinue, "/game/continue", ContinueBody, ContinueResponse)
// A guest's continue is only reported: the host's battle goes on whatever the answer.
OVANI_API_REQUEST(GameContinueForGuest, "/game/continue_for_guest", ContinueBody, ContinueResponse)
class GameContinueForGuestRequest : public GameContinueForGuestRequestBase {
public:
    GameContinueForGuestRequest() { ErrorHandle = Ovani::ErrorHandleType::Nothing; }
};

struct Room : Framework::IPackable, Framework::IUnpackable<Room> {
    OVANI_PACKABLE(Room, (1, std::string, Id), (2, std::string, HostUserId), (3, uint32_t, PlayerMax),
                   (4, uint32_t, QuestId), (5, bool, Private))
};
struct RoomIdBody : Framework::IPackable, Framework::IUnpackable<RoomIdBody> {
    OVANI_PACKABLE(RoomIdBody, (1, std::string, RoomId))
};
struct GetRoomResponse : Framework::IPackable, Framework::IUnpackable<GetRoomResponse> {
    OVANI_PACKABLE(GetRoomResponse, (1, std::shared_ptr<Ovani::Api::Game::Room>, Room))
};
OVANI_API_REQUEST_PLAIN(GameGetRoom, "/game/get_room", RoomIdBody, GetRoomResponse)

struct RoomIdResponse : Framework::IPackable, Framework::IUnpackable<RoomIdResponse> {
    OVANI_PACKABLE(RoomIdResponse, (1, std::string, RoomId))
};
OVANI_API_REQUEST_PLAIN(GameIssueRoomId, "/game/issue_room_id", Ovani::Network::NoBody, RoomIdResponse)

struct SearchRoomBody : Framework::IPackable, Framework::IUnpackable<SearchRoomBody> {
    OVANI_PACKABLE(SearchRoomBody, (1, int32_t, StageId))
};
OVANI_API_REQUEST_PLAIN(GameSearchRoom, "/game/search_room", SearchRoomBody, RoomIdResponse)

struct UriBody : Framework::IPackable, Framework::IUnpackable<UriBody> {
    OVANI_PACKABLE(UriBody, (1, std::string, Uri))
};
struct ValidResponse : Framework::IPackable, Framework::IUnpackable<ValidResponse> {
    OVANI_PACKABLE(ValidResponse, (1, bool, Valid))
};
// A link acts only after the server has said it is valid.
OVANI_API_REQUEST_PLAIN(DeepLinkVerifySignedUri, "/deep_link/verify_signed_uri", UriBody, ValidResponse)

struct UriParameter : Framework::IPackable, Framework::IUnpackable<UriParameter> {
    OVANI_PACKABLE(UriParameter, (1, std::string, Key), (2, std::string, Value))
};
struct BuildSignedUriBody : Framework::IPackable, Framework::IUnpackable<BuildSignedUriBody> {
    OVANI_PACKABLE(BuildSignedUriBody, (1, std::vector<UriParameter>, Params), (2, std::string, Path))
};
struct BuildSignedUriResponse : Framework::IPackable, Framework::IUnpackable<BuildSignedUriResponse> {
    OVANI_PACKABLE(BuildSignedUriResponse, (1, std::string, Uri), (2, std::string, QrUri), (3, std::string, LineUri),
                   (4, std::string, TwitterUri))
};
OVANI_API_REQUEST_PLAIN(DeepLinkBuildSignedUri, "/deep_link/build_signed_uri", BuildSignedUriBody, BuildSignedUriResponse)

}  // namespace Ovani::Api::Game
