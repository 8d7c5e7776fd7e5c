#pragma once
// The enums shared by the API records, the master records and the room events. On the wire they
// are 32-bit numbers: written unsigned, read signed, never checked against the members (a newer
// server may send values this client does not name), so every switch over them has a default.
#include <cstdint>

namespace Ovani {

enum class Language : int32_t { Ja = 1, En = 2 };
enum class CardAttribute : int32_t { None = 1, Red = 2, Blue = 3, Green = 4, Yellow = 5, Purple = 6 };
enum class ItemCategory : int32_t {
    Card = 1, Crystal = 2, StarPoint = 3, Coin = 4, GachaTicket = 5, CardExpUp = 6, CardSkillLevelUp = 7,
    CardGradeUp = 8, UserExp = 9, EventMedal = 10, SupportItem = 11, Charm = 12, StaminaRecoveryItem = 13,
    CardBox = 14, CharmBox = 15, CharmGradeUp = 16, SpecialBadge = 17, GachaPoint = 18, ExChallengeTicket = 19,
    GradeMaxBadge = 20, ProfileTitle = 21,
};
enum class QuestCategory : int32_t {
    Story = 1, Resource = 2, Materia = 3, Event = 4, Descend = 5, Extreme = 6, Debug = 98, Tutorial = 99,
};
enum class StoryQuestType : int32_t { Quest = 1, Story = 2 };
enum class CardAddExpBonusType : int32_t { Normal = 0, Good = 1, Great = 2 };
enum class SourceType : int32_t { Gacha = 1, WarmupStage = 2, MainStage = 3, ExtraStage = 4 };
enum class ShopCategory : int32_t { Normal = 1, GachaPoint = 2 };
enum class LoginBonusType : int32_t { Permanet = 1, Event = 2, Special = 3, Apology = 4 };
enum class MissionType : int32_t { Challenge = 1, Weekly = 2, Event = 3, EventDaily = 4 };
enum class MissionTarget : int32_t {
    LoginCount = 1, PlayerRank = 2, QuestClear = 3, QuestGroupClear = 4, QuestClearAny = 5,
    QuestClearAnyMulti = 6, Backup = 7, MissionGroupClear = 8, ProfileTitleGet = 9, EventMissionAllClear = 10,
    GetNCards = 11, MakeNCardsGrade50 = 12, MakeNCardsGrade70 = 13, MakeNCardsGrade100 = 14,
    MakeNCardsLevel40 = 15, MakeNCardsLevel60 = 16, MakeNCardsLevel80 = 17, MakeNCardsSkillLevel3 = 18,
    MakeNCardsSkillLevel5 = 19, GetNCharms = 20, MakeNCharmsGrade5 = 21, MakeNCharmsGrade10 = 22,
    MakeNCharmsGrade15 = 23, EventQuestClearAnyMulti = 24, DailyQuestClear = 101, DailyQuestClearMulti = 102,
    DailyMissionAllClear = 103, DailyQuestGroupClear = 104, WeeklyQuestClear = 201, WeeklyQuestClearMulti = 202,
    WeeklyQuestGroupClear = 203, WeeklyLoginCount = 204, WeeklyMissionAllClear = 205,
};
enum class ProfileTitleType : int32_t { Normal = 1, Special = 2 };
enum class ProfileTitleGrade : int32_t { None = 0, Low = 1, Middle = 2, High = 3, Highest = 4 };
enum class InfoType : int32_t { None = 0, Notice = 1, Gacha = 2, Event = 3, Url = 4, Shop = 5, Stage = 6, Story = 7 };
enum class ConstantValueType : int32_t { String = 1, Integer = 2 };

// A room member's state; the last two only ever come from the server.
enum class PlayerGameState : int32_t { Disconnected = 0, Joined = 1, DeckEdit = 2, Ready = 3, GameStart = 4, GameFinished = 5 };
enum class QuestClearRank : int32_t { NoRank = 0, CRank = 1, BRank = 2, ARank = 3, SRank = 4 };
enum class UserPresentBoxState : int32_t { Unreceived = 1, Received = 2 };
enum class MissionState : int32_t { Unreleased = 1, Progressing = 2, Achieved = 3, RewardReceived = 4 };
enum class BinaryType : int32_t { Jp = 1 };
enum class PlatformId : int32_t { Android = 2 };

// Requests.
enum class RequestMethod : int32_t { Get = 0, Post = 1 };
enum class ErrorHandleType : int32_t { Terminate = 0, ForceRetry = 1, ConfirmRetry = 2, Nothing = 3 };

// What a successful reply says the client must fetch again before the request counts as done.
enum class NotifyId : int32_t {
    UpdateUser = 1,
    UpdateUserItem = 2,
    UpdateUserCard = 3,
    UpdateUserStamina = 4,
    UpdateUserQuest = 5,  // after a battle's finish: the quests' clear state
    UpdateUserPresentBox = 6,
    UpdateUserSpecialBox = 7,
    UpdateUserScenario = 8,  // after a scenario starts
    UpdateUserCharm = 9,
    UpdateUserBoxGacha = 10,  // after a box gacha pull or step: progress and draw history
    FriendReloadList = 11,
    UpdateUserMyCard = 12,
    UpdateUserKizunaReward = 13,
    UpdateMaxGradeCharm = 15,
    UpdateUserRentalReward = 17,
    UpdateUserShopTradeHistory = 20,
    UpdateMission = 21,
};

}  // namespace Ovani
