#pragma once
// The shared parameter enums that master records carry. On the wire they are 32-bit numbers:
// written unsigned, read signed, never checked against the members (a newer server may send
// values this client does not name).
#include <cstdint>

namespace Ovani::Master {

enum class Language : int32_t { Ja = 1, En = 2 };

enum class CardAttribute : int32_t { None = 1, Red = 2, Blue = 3, Green = 4, Yellow = 5, Purple = 6 };

enum class ItemCategory : int32_t {
    Card = 1,
    Crystal = 2,
    StarPoint = 3,
    Coin = 4,
    GachaTicket = 5,
    CardExpUp = 6,
    CardSkillLevelUp = 7,
    CardGradeUp = 8,
    UserExp = 9,
    EventMedal = 10,
    SupportItem = 11,
    Charm = 12,
    StaminaRecoveryItem = 13,
    CardBox = 14,
    CharmBox = 15,
    CharmGradeUp = 16,
    SpecialBadge = 17,
    GachaPoint = 18,
    ExChallengeTicket = 19,
    GradeMaxBadge = 20,
    ProfileTitle = 21,
};

enum class QuestCategory : int32_t {
    Story = 1, Resource = 2, Materia = 3, Event = 4, Descend = 5, Extreme = 6, Debug = 98, Tutorial = 99
};

enum class StoryQuestType : int32_t { Quest = 1, Story = 2 };

enum class CardAddExpBonusType : int32_t { Normal = 0, Good = 1, Great = 2 };

enum class SourceType : int32_t { Gacha = 1, WarmupStage = 2, MainStage = 3, ExtraStage = 4 };

// Named like the shop page record (Master::ShopCategory of the shop schedule), so it lives in a
// namespace of its own: Master::ShopEnums::ShopCategory.
namespace ShopEnums {
enum class ShopCategory : int32_t { Normal = 1, GachaPoint = 2 };
}

enum class LoginBonusType : int32_t { Permanet = 1, Event = 2, Special = 3, Apology = 4 };

enum class MissionType : int32_t { Challenge = 1, Weekly = 2, Event = 3, EventDaily = 4 };

enum class MissionTarget : int32_t {
    LoginCount = 1,
    PlayerRank = 2,
    QuestClear = 3,
    QuestGroupClear = 4,
    QuestClearAny = 5,
    QuestClearAnyMulti = 6,
    Backup = 7,
    MissionGroupClear = 8,
    ProfileTitleGet = 9,
    EventMissionAllClear = 10,
    GetNCards = 11,
    MakeNCardsGrade50 = 12,
    MakeNCardsGrade70 = 13,
    MakeNCardsGrade100 = 14,
    MakeNCardsLevel40 = 15,
    MakeNCardsLevel60 = 16,
    MakeNCardsLevel80 = 17,
    MakeNCardsSkillLevel3 = 18,
    MakeNCardsSkillLevel5 = 19,
    GetNCharms = 20,
    MakeNCharmsGrade5 = 21,
    MakeNCharmsGrade10 = 22,
    MakeNCharmsGrade15 = 23,
    EventQuestClearAnyMulti = 24,
    DailyQuestClear = 101,
    DailyQuestClearMulti = 102,
    DailyMissionAllClear = 103,
    DailyQuestGroupClear = 104,
    WeeklyQuestClear = 201,
    WeeklyQuestClearMulti = 202,
    WeeklyQuestGroupClear = 203,
    WeeklyLoginCount = 204,
    WeeklyMissionAllClear = 205,
};

enum class ProfileTitleType : int32_t { Normal = 1, Special = 2 };

enum class ProfileTitleGrade : int32_t { None = 0, Low = 1, Middle = 2, High = 3, Highest = 4 };

// InfoType (what a home banner does) is declared with the banner record in the home schedule.

enum class ConstantValueType : int32_t { String = 1, Integer = 2 };

// Battle skill numbers as the skill lookups hand them out; the battle gives them their members.
enum class PlayerSkillID : int32_t { None = 0 };
enum class BallSkillID : int32_t { Invalid = 0 };

}  // namespace Ovani::Master
