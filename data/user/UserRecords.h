/*
 * Builds record structs from tables of (key, type, field, optional default), so that one table
 * drives both packing and unpacking. Small records are declared before those that hold them by
 * value: cards and charms go into deck cards, and deck cards into rental cards. The sign-in reply
 * at the end gathers the player's own records into one structure; the rental and friend records
 * are not part of it. The structs hold data only, and links between them are id strings or numbers
 * that the code using them must look up.
 */
#pragma once
// The player's records as the game API replies carry them (maps with decimal keys; a key missing
// from a reply leaves the field's default). The user data keeps them; screens only read them.
// Item categories are the shared item-category numbers of the game API (held as plain numbers
// here: the user data only compares them).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "serialization/Packable.h"

namespace Ovani::Utility {

// There is no enumerator for 0, so a field of this type needs an explicit default, as
// UserRentalCard gives it; a zeroed value would match neither case.
enum class RentalCardType : int32_t { Friend = 1, Trial = 2 };
// The numbers rise from NoRank to SRank, so two ranks can be compared by value. 0 is a real
// enumerator here, so a zeroed field reads as NoRank.
enum class QuestClearRank : int32_t { NoRank = 0, CRank = 1, BRank = 2, ARank = 3, SRank = 4 };
enum class PresentBoxState : int32_t { Unreceived = 1, Received = 2 };
// The values are the numbers carried in the reply: renumbering or inserting a state in the middle
// would change the meaning of data already sent as, say, 3 for Achieved.
enum class MissionState : int32_t { Unreleased = 1, Progressing = 2, Achieved = 3, RewardReceived = 4 };

// Expands to the struct's head only; the braces and closing semicolon stay at the place of use.
// The struct passes itself to IUnpackable as template argument, so the name given here and the one
// given to OVANI_PACKABLE must be the same. The macro is undefined at the end of the header to
// keep it from reaching includers.
#define OVANI_USER_RECORD(Name) struct Name : Framework::IPackable, Framework::IUnpackable<Name>

OVANI_USER_RECORD(UserAccount) {
    OVANI_PACKABLE(UserAccount, (1, std::string, Id), (2, std::string, Name))
};

OVANI_USER_RECORD(UserProfile) {
    OVANI_PACKABLE(UserProfile, (1, std::string, UserId), (2, uint32_t, ProfileTitleId))
};

// Id names the one card a player holds, while CardId names its master row, so two copies of a card
// share CardId but not Id. ClientUserCard derives level and stats from Exp, and a rebuilt card
// list reuses a view only when all eight fields are equal. A field added here must also join
// SameRecord, or a change in it alone would leave the old view in place.
OVANI_USER_RECORD(UserCard) {
    // Sequence is the key of the Get sort and the last tie-break field of the others except Event,
    // larger first.
    OVANI_PACKABLE(UserCard, (1, std::string, Id), (2, std::string, UserId), (3, uint32_t, CardId), (4, uint64_t, Exp),
                   (5, uint32_t, SkillLevel), (6, uint32_t, Grade), (7, bool, IsProtected), (8, uint64_t, Sequence))
};

OVANI_USER_RECORD(UserCharm) {
    OVANI_PACKABLE(UserCharm, (1, std::string, Id), (2, std::string, UserId), (3, uint32_t, CharmId),
                   (4, uint32_t, Grade), (5, bool, IsProtected), (6, uint64_t, Sequence))
};

OVANI_USER_RECORD(UserItem) {
    OVANI_PACKABLE(UserItem, (1, uint32_t, ItemCategory), (2, uint32_t, ItemId), (3, uint64_t, Count))
};

// Refers to the card and charms by id strings, unlike UserDeckCard below, which embeds the whole
// records.
OVANI_USER_RECORD(UserDeckCardSlot) {
    OVANI_PACKABLE(UserDeckCardSlot, (1, std::string, Id), (2, std::string, UserCardId),
                   (3, std::vector<std::string>, CharmSlots))
};

OVANI_USER_RECORD(UserDeckInfo) {
    // Here UserId has key 1 and the record's own id key 2, the reverse of UserCard or UserQuest.
    // Both are strings, so swapping them would still compile and silently exchange the values.
    OVANI_PACKABLE(UserDeckInfo, (1, std::string, UserId), (2, std::string, UserDeckId), (3, uint32_t, DeckIndex),
                   (4, std::string, DeckName), (5, std::vector<UserDeckCardSlot>, CardSlots))
};

OVANI_USER_RECORD(UserMyCard) {
    OVANI_PACKABLE(UserMyCard, (1, std::string, UserCardId), (2, std::vector<std::string>, CharmSlots))
};

OVANI_USER_RECORD(UserDeckCardCharm) {
    OVANI_PACKABLE(UserDeckCardCharm, (1, UserCharm, Charm), (2, uint32_t, CharmIndex))
};

// Holds full copies of the card and its charms, so it can be shown without looking either up in
// the player's own lists.
OVANI_USER_RECORD(UserDeckCard) {
    OVANI_PACKABLE(UserDeckCard, (1, std::string, Id), (2, std::string, UserId), (3, UserCard, Card),
                   (4, std::vector<UserDeckCardCharm>, UserCardCharms))
};

OVANI_USER_RECORD(UserRentalCard) {
    // The outer Card is a UserDeckCard that itself has a Card, so the master id is read as
    // rental.Card.Card.CardId and the charms as rental.Card.UserCardCharms.
    OVANI_PACKABLE(UserRentalCard, (1, UserDeckCard, Card), (2, RentalCardType, Type, RentalCardType::Friend),
                   (3, std::string, PlayerName), (4, uint32_t, Priority), (5, bool, IsFreeCost), (6, uint32_t, Cost),
                   (7, bool, IsDuringCoolTime), (8, uint32_t, ReusableAt), (9, uint32_t, ProfileTitleId))
};

OVANI_USER_RECORD(UserFriendMyCardCharm) {
    OVANI_PACKABLE(UserFriendMyCardCharm, (1, UserCharm, Charm), (2, uint32_t, CharmIndex))
};

// Has the same shape as a deck card but no Id of its own, and its types are distinct, so the two
// cannot be assigned to each other.
OVANI_USER_RECORD(UserFriendMyCard) {
    OVANI_PACKABLE(UserFriendMyCard, (1, std::string, UserId), (2, UserCard, Card),
                   (3, std::vector<UserFriendMyCardCharm>, MyCardCharms))
};

OVANI_USER_RECORD(UserFriendInfo) {
    // Exp is 32 bits here but 64 in UserCard. The times are unsigned, so subtracting a later one
    // from an earlier one wraps to a huge number instead of going negative.
    OVANI_PACKABLE(UserFriendInfo, (1, std::string, UserId), (2, std::string, Name), (3, uint32_t, Exp),
                   (4, uint32_t, SignedInAt), (5, uint32_t, AcceptedAt), (6, uint32_t, InsertedAt),
                   (7, UserFriendMyCard, MyCard), (8, uint32_t, ProfileTitleId))
};

OVANI_USER_RECORD(UserQuest) {
    OVANI_PACKABLE(UserQuest, (1, std::string, Id), (2, std::string, UserId), (3, uint32_t, QuestId),
                   (4, uint32_t, StartCount), (5, uint32_t, ClearCount), (6, uint32_t, BestClearTime),
                   (7, QuestClearRank, BestClearRank))
};

OVANI_USER_RECORD(UserQuestGroup) {
    OVANI_PACKABLE(UserQuestGroup, (1, std::string, Id), (2, std::string, UserId), (3, uint32_t, QuestGroupId),
                   (4, uint32_t, LastClearedAt), (5, uint32_t, DailyClearCount))
};

OVANI_USER_RECORD(UserScenario) {
    OVANI_PACKABLE(UserScenario, (1, std::string, Id), (2, std::string, UserId), (3, uint32_t, ScenarioId),
                   (4, uint32_t, ClearCount))
};

OVANI_USER_RECORD(UserStamina) {
    OVANI_PACKABLE(UserStamina, (1, uint32_t, RecoverStartAt), (2, uint32_t, OverflowStamina))
};

OVANI_USER_RECORD(UserPresentBox) {
    // State starts as Unreceived because a zeroed PresentBoxState would be neither of its two
    // values.
    OVANI_PACKABLE(UserPresentBox, (1, std::string, Id), (2, std::string, UserId), (3, std::string, Description),
                   (4, uint32_t, ItemCategory), (5, uint32_t, ItemId), (6, uint64_t, Count),
                   (7, PresentBoxState, State, PresentBoxState::Unreceived), (8, uint32_t, BoxCreatedAt),
                   (9, uint32_t, ReceivedAt), (10, uint32_t, Grade))
};

OVANI_USER_RECORD(UserMission) {
    // MissionId and both amounts are 64 bits wide, unlike the 32-bit ids of quests and scenarios;
    // storing one in a uint32_t would drop its upper half.
    OVANI_PACKABLE(UserMission, (1, std::string, UserId), (2, uint64_t, MissionId), (3, uint64_t, ProgressCount),
                   (4, MissionState, State, MissionState::Unreleased), (5, uint64_t, MissionTargetAmount))
};

OVANI_USER_RECORD(UserLoginBonusInfo) {
    OVANI_PACKABLE(UserLoginBonusInfo, (1, uint32_t, LoginBonusId), (2, uint32_t, LoginBonusItemId))
};

OVANI_USER_RECORD(UserSpecialBox) {
    OVANI_PACKABLE(UserSpecialBox, (1, std::string, UserId), (2, uint32_t, CurrentSpecialBoxId),
                   (3, uint32_t, CurrentSpecialPoint), (4, uint32_t, ActivatedAt))
};

OVANI_USER_RECORD(UserKizunaReward) {
    OVANI_PACKABLE(UserKizunaReward, (1, std::string, FriendUserId), (2, uint32_t, TodayPoint),
                   (3, uint32_t, SeasonTotalPoint), (4, uint32_t, TotalClearCount))
};

OVANI_USER_RECORD(UserKizunaInfo) {
    OVANI_PACKABLE(UserKizunaInfo, (1, uint32_t, SeasonId), (2, uint32_t, LastReceivedPoint),
                   (3, std::vector<UserKizunaReward>, KizunaPoints))
};

OVANI_USER_RECORD(UserShopTradeHistory) {
    OVANI_PACKABLE(UserShopTradeHistory, (1, std::string, Id), (2, std::string, UserId), (3, uint32_t, ShopTradeId),
                   (4, uint32_t, ShopTradeEventId), (5, uint32_t, TradeCount))
};

OVANI_USER_RECORD(UserBoxGacha) {
    OVANI_PACKABLE(UserBoxGacha, (1, uint32_t, BoxGachaId), (2, uint32_t, CurrentStep))
};

OVANI_USER_RECORD(UserBoxGachaDrawHistory) {
    OVANI_PACKABLE(UserBoxGachaDrawHistory, (1, uint32_t, BoxGachaStepId), (2, uint32_t, BoxGachaLotteryId),
                   (3, uint32_t, DrawCount))
};

using UserCardList = std::vector<UserCard>;
using UserCharmList = std::vector<UserCharm>;

// The sign-in reply: everything the client holds of the player after signing in.
OVANI_USER_RECORD(UserSignInResponse) {
    // The single records are shared pointers, null when the reply leaves out their key, so check
    // them before use. The lists are plain vectors, where a missing key and an empty list look the
    // same.
    OVANI_PACKABLE(UserSignInResponse,
                   (1, std::shared_ptr<UserAccount>, Account),
                   (2, std::shared_ptr<UserProfile>, Profile),
                   (3, std::vector<UserItem>, UserItems),
                   (4, UserCardList, UserCards),
                   (5, UserCharmList, UserCharms),
                   (6, std::vector<UserDeckInfo>, UserDecks),
                   (7, std::shared_ptr<UserMyCard>, MyCard),
                   (8, std::vector<UserQuest>, UserQuests),
                   (9, std::vector<UserQuestGroup>, UserQuestGroups),
                   (10, std::vector<UserScenario>, UserScenarios),
                   (11, std::shared_ptr<UserStamina>, Stamina),
                   (12, std::vector<UserMission>, UserMissions),
                   (13, std::vector<UserPresentBox>, PresentBoxes),
                   (14, std::vector<UserLoginBonusInfo>, LoginBonusInfos),
                   (15, std::shared_ptr<UserSpecialBox>, SpecialBox),
                   (16, std::shared_ptr<UserKizunaInfo>, KizunaInfo),
                   (17, std::vector<UserShopTradeHistory>, ShopTradeHistories),
                   (18, std::vector<uint32_t>, MaxGradedCardIds),
                   (19, std::vector<UserBoxGacha>, BoxGachas),
                   (20, std::vector<UserBoxGachaDrawHistory>, BoxGachaDrawHistories),
                   (21, std::vector<std::string>, RewardReceivableFriendIds))
};

#undef OVANI_USER_RECORD

}  // namespace Ovani::Utility
