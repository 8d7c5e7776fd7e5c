#pragma once
// The player's data as the client holds it: the saved part (in the save slots), what a session
// learns (token, pending deep link, last result), the records the game API replies carry, the
// values screens read off them, stamina, and the daily schedules. Everything runs on the main
// thread; screens read, replies write.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/schedules/GachaSchedules.h"
#include "data/master/schedules/HomeSchedules.h"
#include "data/master/schedules/QuestSchedules.h"
#include "data/master/schedules/RegularEventSchedules.h"
#include "data/master/schedules/ShopSchedules.h"
#include "data/user/UserDataMasterSource.h"
#include "data/storage/UserDataSerializedObject.h"
#include "data/user/UserRecords.h"
#include "engine/core/Event.h"
#include "engine/loop/Task.h"
#include "framework/Singleton.h"

namespace Ovani::Utility {

class UserCollections;

enum class SchemeMethodType : int32_t { None = 0, Room = 1, Friend = 2 };
// Other numbers from a link are kept as they are.
enum class DeepLinkTrackTag : int32_t { Unknown = 0, Qr = 1, Line = 2, Twitter = 3, CopiedLink = 4 };
enum class OutGameTransitionID : int32_t { None = 0, HomeResult = 1, StoryResult = 2 };

// Item categories the player values are read from (numbers of the shared item categories).
struct ItemCategoryNumber {
    static constexpr uint32_t Crystal = 2;
    static constexpr uint32_t Coin = 4;
    static constexpr uint32_t UserExp = 9;
    static constexpr uint32_t CardBox = 14;
    static constexpr uint32_t CharmBox = 15;
};

// The special box a player is filling, joined with its master row (an unknown box needs 0 points
// and has no name).
struct ClientUserSpecialBox {
    ClientUserSpecialBox(const UserSpecialBox& record, const SpecialBoxRow& box)
        : SpecialBoxId(record.CurrentSpecialBoxId),
          SpecialBoxName(box.Name),
          SpecialBoxResourceId(box.ResourceId),
          CurrentSpecialPoint(record.CurrentSpecialPoint),
          ActivatedAt(record.ActivatedAt),
          RequiredPoint(box.RequiredPoint) {}
    uint32_t SpecialBoxId;
    std::string SpecialBoxName;
    uint32_t SpecialBoxResourceId;
    uint32_t CurrentSpecialPoint;
    uint32_t ActivatedAt;  // Unix seconds (UTC)
    uint32_t RequiredPoint;
    bool IsCompleted() const { return CurrentSpecialPoint >= RequiredPoint; }
    // Points beyond the requirement leave nothing to go (not a wrapped-around huge number).
    uint32_t RemainPointToComplete() const {
        return CurrentSpecialPoint >= RequiredPoint ? 0 : RequiredPoint - CurrentSpecialPoint;
    }
    // 0 for a box that needs no points, rather than a division by zero.
    float SpecialPointRatio() const {
        return RequiredPoint == 0 ? 0.0f : static_cast<float>(CurrentSpecialPoint) / static_cast<float>(RequiredPoint);
    }
    bool IsCoolTime(uint32_t now) const { return now < ActivatedAt; }
    std::chrono::seconds GetCoolTime(uint32_t now) const {
        return std::chrono::seconds(IsCoolTime(now) ? ActivatedAt - now : 0);
    }
};

// The player's state in one login bonus campaign, joined with the campaign's rows.
class ClientUserLoginBonus {
public:
    ClientUserLoginBonus(const UserLoginBonusInfo& info, const IUserDataMasterSource* master);
    uint32_t BonusId() const { return bonusId_; }
    // 0 when the campaign has no row.
    int32_t BonusType() const { return bonusType_; }
    // Ordered by Idx.
    const std::vector<LoginBonusItemRow>& BonusItems() const { return items_; }
    uint32_t BonusCount() const { return static_cast<uint32_t>(items_.size()); }
    // Idx - 1 of today's item, 0 when no item of the campaign is today's.
    uint32_t CurrentBonusIndex() const { return currentIndex_; }
    bool HasNextBonus() const { return currentIndex_ + 1 < BonusCount(); }
    // Permanet and Event campaigns with 1 to 16 days, Special ones with exactly one; never Apology.
    bool ShouldShow() const;

private:
    uint32_t bonusId_;
    int32_t bonusType_ = 0;
    std::vector<LoginBonusItemRow> items_;
    uint32_t currentIndex_ = 0;
};

class UserDataManager : public Framework::Singleton<UserDataManager> {
public:
    using Seconds = std::chrono::seconds;
    static constexpr uint32_t kDeckCount = 9;
    static constexpr uint32_t kStaminaRecoverSeconds = 180;
    static constexpr uint32_t kDefaultKizunaSeasonId = 202011;

    UserDataManager() = default;

    // ----- services -----
    // Both are the running client's world services, looked up on each read.
    // The server time in Unix seconds (the world's server clock, the app's server time), which
    // judges the schedule windows, the presents, stamina and the install time; 0 without one.
    uint32_t Now() const;
    // The master rows the player values are read from (the world's IUserDataMasterSource); null
    // without one.
    const IUserDataMasterSource* MasterSource() const;

    // ----- saved state -----
    UserDataSerializedObject& SavedData() { return saved_; }
    const UserDataSerializedObject& SavedData() const { return saved_; }

    uint64_t MyCode() const { return saved_.UserCode; }
    bool IsSignupComplete() const { return saved_.UserCode != 0; }
    Engine::Task<bool> SetAndSaveUserCode(uint64_t code);

    // The account UUID: made from the secure random source when none is saved. Never logged.
    const std::string& UUID() const { return saved_.UUID; }
    bool InitializeUUID();
    Engine::Task<bool> SetAndSaveUUID(std::string uuid);
    // A random version-4 UUID in its text form, from OpenSSL's RAND_bytes.
    static std::string NewUUID();

    const std::string& InstallID() const { return saved_.InstallID; }
    uint32_t InstalledAt() const { return saved_.InstalledAt; }
    // With no install id: a new one and the current server time, saved. Else nothing.
    Engine::Task<bool> InitInstallId();

    uint32_t CurrentTermVersion = 0;  // from the version reply; 0 until then
    bool IsUpdatedTerm() const { return saved_.TermVersion < CurrentTermVersion; }
    Engine::Task<bool> AgreeTerm();

    const std::string& GameID() const { return saved_.GameID; }
    bool IsGameStarted() const { return saved_.IsGameStarted; }
    bool IsGuestGame() const { return saved_.IsGuestGame; }
    bool IsContinueState() const { return saved_.IsContinueState; }
    uint32_t ContinueCount() const { return saved_.ContinueCount; }
    // Forgets the game and its pending finish in one write of the save.
    Engine::Task<bool> ResetGameData();
    // The game's finish as sent and not yet answered (empty: none).
    const std::string& PendingFinishRequestId() const { return saved_.PendingFinishRequestId; }
    const std::vector<uint8_t>& PendingFinishBody() const { return saved_.PendingFinishBody; }
    Engine::Task<bool> SetAndSavePendingFinish(std::string requestId, std::vector<uint8_t> body);
    Engine::Task<bool> SetAndSaveGameData(std::string gameID, bool isGuestGame);
    Engine::Task<bool> SetAndSaveIsGameStarted(bool started);
    Engine::Task<bool> SetAndSaveIsGuestGame(bool guest);
    Engine::Task<bool> SetAndSaveContinueCount(uint32_t count, bool isContinueState);

    uint32_t SelectDeckIndex() const { return saved_.SelectDeckIndex; }
    // Stores the index without looking for the deck (readers accept a missing deck) and saves.
    Engine::Task<bool> SetAndSaveSelectDeckIndex(uint32_t index);
    // Memory only, and only when a deck stands at the index.
    void SetSelectDeckIndex(uint32_t index);

    uint32_t LastPlayStorySectionId() const { return saved_.LastPlayStorySectionId; }
    Engine::Task<bool> SetAndSaveLastPlayStorySectionId(uint32_t id);

    bool IsFirstView(uint32_t helpInfoType) const;
    Engine::Task<bool> SetAndSaveViewTips(uint32_t helpInfoType);

    bool IsNewAcquiredCard(std::string_view userCardId) const;
    bool IsNewAcquiredCharm(std::string_view userCharmId) const;
    // Filled by the rebuild of the card and charm lists (ids seen for the first time).
    void AddNewAcquiredUserCardIds(const std::vector<std::string>& ids);
    void AddNewAcquiredUserCharmIds(const std::vector<std::string>& ids);
    Engine::Task<bool> RemoveAllNewAquiredUserCardIds();
    Engine::Task<bool> RemoveAllNewAquiredUserCharmIds();

    bool IsNewAcquiredProfileTitle(uint32_t id) const;
    Engine::Task<bool> SetAndSaveNewAcquiredProfileTitleId(uint32_t id);
    Engine::Task<bool> SetAndSaveNewAcquiredProfileTitleIds(const std::vector<uint32_t>& ids);
    Engine::Task<bool> RemoveAllNewAcquiredProfileTitleIds();

    const std::vector<uint64_t>& DisplayedMissionIds() const { return saved_.DisplayedMissionIds; }
    // Union, distinct, ascending; marks the save dirty only when the list changed; writes nothing.
    void SetDisplayedMissionIds(const std::vector<uint64_t>& ids);

    uint32_t OpenFriendListTimeStamp() const { return saved_.OpenFriendListTimeStamp; }
    uint32_t OpenRequestFriendListTimeStamp() const { return saved_.OpenRequestFriendListTimeStamp; }
    Engine::Task<bool> SetAndSaveOpenFriendListTimeStamp(uint32_t t);
    Engine::Task<bool> SetAndSaveOpenRequestFriendListTimeStamp(uint32_t t);

    // Ends in the first frame in which no save is writing.
    Engine::Task<void> WaitSaving();

    // ----- session state (never saved) -----
    std::string token;
    std::string TutorialUserName;
    uint32_t tutorialGachaCardMasterId = 0;
    SchemeMethodType schemeType = SchemeMethodType::None;
    std::string schemeURI;
    std::optional<uint64_t> schemeParamUserCode;
    std::optional<std::string> schemeParamRoomId;
    DeepLinkTrackTag schemeTrackTag = DeepLinkTrackTag::Unknown;
    void ResetSchemeParam();
    OutGameTransitionID outGameTransitionID = OutGameTransitionID::None;
    bool IsFirstVisitHomeAfterSignIn = false;

    // ----- replies -----
    // Stores everything the sign-in reply carries (replacing what was held) and fires the
    // callbacks of what changed.
    void ApplySignIn(const UserSignInResponse& reply);

    const UserAccount* PlayerUserAccount() const { return account_.get(); }
    void SetUserAccount(const UserAccount& account);
    const UserProfile* PlayerUserProfile() const { return profile_.get(); }
    void SetUserProfile(const UserProfile& profile);
    const std::vector<UserItem>& UserItems() const { return items_; }
    void SetUserItems(const std::vector<UserItem>& items);
    const std::vector<UserCard>& UserCards() const { return cards_; }
    // Replacing cards, charms, items or decks rebuilds the client collections.
    void SetUserCards(const std::vector<UserCard>& cards);
    const std::vector<UserCharm>& UserCharms() const { return charms_; }
    void SetUserCharms(const std::vector<UserCharm>& charms);
    // Nine places by DeckIndex; an empty pointer is no deck. The original array shares the
    // objects: screens edit a deck in place before they send the update.
    const std::array<std::shared_ptr<UserDeckInfo>, kDeckCount>& UserDeckArray() const { return decks_; }
    const std::array<std::shared_ptr<UserDeckInfo>, kDeckCount>& OriginalUserDeckArray() const { return originalDecks_; }
    void SetUserDecks(const std::vector<UserDeckInfo>& decks);
    // A deck whose index is outside the nine places is refused with an error log.
    bool SetUserDeck(const UserDeckInfo& deck);
    bool DeleteUserDeck(uint32_t deckIndex);
    const UserMyCard* userMyCard() const { return myCard_.get(); }
    void SetUserMyCard(const UserMyCard& card) { myCard_ = std::make_shared<UserMyCard>(card); }
    const std::vector<UserRentalCard>& userRentalCardList() const { return rentalCards_; }
    void SetUserRentalCardList(const std::vector<UserRentalCard>& list) { rentalCards_ = list; }

    const std::vector<UserFriendInfo>& FriendInfoList() const { return friends_; }
    const std::vector<UserFriendInfo>& ReceivedRequestFriendInfos() const { return receivedRequests_; }
    const std::vector<UserFriendInfo>& SendRequestFriendInfos() const { return sentRequests_; }
    void SetFriendData(const std::vector<UserFriendInfo>& list) { friends_ = list; }
    void SetReceivedRequestFriend(const std::vector<UserFriendInfo>& list) { receivedRequests_ = list; }
    void SetSendRequestFriendData(const std::vector<UserFriendInfo>& list) { sentRequests_ = list; }
    bool IsFriend(std::string_view userId) const;

    // The card and charm master ids whose top-grade reward the player has received. Every reply
    // that may carry a list replaces it; one without the key leaves it empty.
    const std::vector<uint32_t>& MaxGradeCardIds() const { return maxGradeCardIds_; }
    void SetMaxGradeCardIds(const std::vector<uint32_t>& ids) { maxGradeCardIds_ = ids; }
    const std::vector<uint32_t>& MaxGradeCharmIds() const { return maxGradeCharmIds_; }
    void SetMaxGradeCharmIds(const std::vector<uint32_t>& ids) { maxGradeCharmIds_ = ids; }

    const UserQuest* GetUserQuest(uint32_t questId) const;
    const UserQuestGroup* GetUserQusetGroup(uint32_t questGroupId) const;
    const UserScenario* GetUserScenario(uint32_t scenarioId) const;
    const std::vector<UserScenario>& userScenarioList() const { return scenarios_; }
    void SetUserQuests(const std::vector<UserQuest>& list) { quests_ = list; }
    void SetUserQuestGroups(const std::vector<UserQuestGroup>& list) { questGroups_ = list; }
    void SetUserScenarios(const std::vector<UserScenario>& list) { scenarios_ = list; }

    const UserBoxGacha* GetUserBoxGacha(uint32_t boxGachaId) const;
    std::vector<UserBoxGachaDrawHistory> GetUserBoxGachaDrawHistoryList(uint32_t stepId) const;
    void SetUserBoxGachas(const std::vector<UserBoxGacha>& list) { boxGachas_ = list; }
    void SetUserBoxGachaDrawHistories(const std::vector<UserBoxGachaDrawHistory>& list) { boxGachaHistories_ = list; }

    void SetShopTradeHistories(const std::vector<UserShopTradeHistory>& list) { shopTrades_ = list; }
    uint64_t GetShopTradeCount(uint32_t shopTradeId, uint32_t shopTradeEventId) const;

    // Missions: the achieved count of Challenge and Weekly missions is announced (before it is
    // stored) whenever a new list changes it.
    const std::vector<UserMission>& GetUserMissionList() const { return missions_; }
    void SetUserMissionList(const std::vector<UserMission>& list);
    int AchievedMissionCount() const { return achievedMissionCount_; }
    int AchievedRegularEventMissionCount() const { return achievedRegularEventMissionCount_; }

    // Presents, each list inside its window of "gift_receiving_period" days at the server time.
    void SetPresentBoxData(const std::vector<UserPresentBox>& list);
    // Unreceived, newest first (stable), inside [BoxCreatedAt, BoxCreatedAt + the period].
    std::vector<UserPresentBox> GetPresentBoxList() const;
    // Received, last received first (stable), inside [ReceivedAt, ReceivedAt + the period].
    std::vector<UserPresentBox> GetReceivedPresentBoxList() const;
    // The receivable list followed by the received one.
    std::vector<UserPresentBox> GetALLPresentBoxList() const;

    void SetLoginBonusInfo(const std::vector<UserLoginBonusInfo>& list) { loginBonuses_ = list; }
    const std::vector<UserLoginBonusInfo>& LoginBonusInfos() const { return loginBonuses_; }
    // The day's campaigns that are to be shown, in the order the reply gave them.
    std::vector<ClientUserLoginBonus> LoginBonuses() const;
    bool ShouldShowLoginBonus() const { return !LoginBonuses().empty(); }

    const UserSpecialBox* userSpecialBox() const { return specialBox_.get(); }
    void SetUserSpecialBox(const UserSpecialBox& box) { specialBox_ = std::make_shared<UserSpecialBox>(box); }
    std::optional<ClientUserSpecialBox> GetClientUserSpecialBox() const;

    // Bonds.
    void SetKizunaRewardGetInfo(const UserKizunaInfo& info);
    void SetUserRentalRewardList(const std::vector<std::string>& friendIds);
    const std::vector<std::string>& RewardReceivableFriendIds() const { return rewardReceivableFriends_; }
    uint32_t KizunaSeasonId() const { return kizuna_ ? kizuna_->SeasonId : kDefaultKizunaSeasonId; }
    uint32_t KizunaLastReceivedPoint() const { return kizuna_ ? kizuna_->LastReceivedPoint : 0; }
    std::vector<UserKizunaReward> KizunaPoints() const { return kizuna_ ? kizuna_->KizunaPoints : std::vector<UserKizunaReward>{}; }
    bool TryGetKizunaInfo(uint32_t seasonId, int& viewKizunaPoint, int& unReceivedRentalReward,
                          bool& unReceivedKizunaReward, bool& isComplete) const;

    // The card, charm and item lists with their filter and sort settings.
    UserCollections& Collections();

    // ----- player values -----
    std::string MyId() const { return account_ ? account_->Id : std::string(); }
    std::string UserName() const { return account_ ? account_->Name : std::string(); }
    uint32_t MyProfileTitleId() const { return profile_ ? profile_->ProfileTitleId : 0; }
    uint64_t ItemCount(uint32_t category, uint32_t itemId) const;
    uint64_t Coin() const { return IsSignupComplete() ? ItemCount(ItemCategoryNumber::Coin, 0) : 0; }
    uint64_t PaidCrystal() const { return ItemCount(ItemCategoryNumber::Crystal, 1); }
    uint64_t FreeCrystal() const { return ItemCount(ItemCategoryNumber::Crystal, 2); }
    uint64_t Crystal() const { return IsSignupComplete() ? PaidCrystal() + FreeCrystal() : 0; }
    uint64_t UserExp() const { return IsSignupComplete() ? ItemCount(ItemCategoryNumber::UserExp, 0) : 0; }
    uint64_t CardBoxLimit() const { return ItemCount(ItemCategoryNumber::CardBox, 0); }
    uint64_t CharmBoxLimit() const { return ItemCount(ItemCategoryNumber::CharmBox, 0); }
    // Compared in 64 bits: a limit of 2^31 or more is a large limit, not a negative one.
    bool IsCardBoxOver() const { return cards_.size() > CardBoxLimit(); }
    bool IsCharmBoxOver() const { return charms_.size() > CharmBoxLimit(); }
    uint32_t PlayerRank() const;
    uint64_t NextRankUpUserExp() const;
    uint32_t FriendMax() const;

    // ----- stamina -----
    // Stores the record, takes the maximum from the current rank and recomputes.
    void InitializeStamina(const UserStamina& stamina, uint32_t now);
    // Recomputes at the given server time (driven once a second by the game loop).
    void Tick(uint32_t now);
    uint32_t MaxStamina() const { return maxStamina_; }
    uint32_t CurrentStamina() const { return currentStamina_; }
    Seconds NextStaminaRecoverTimeSpan() const { return nextRecover_; }
    Seconds AllStaminaRecoverTimeSpan() const { return allRecover_; }
    // When the stamina-full notification fires (Unix seconds); 0 while stamina overflows. Each
    // recount hands it to the world's IStaminaRecoverTimeSink.
    uint32_t StaminaRecoverNotificationTime() const { return staminaNotificationTime_; }
    const UserStamina* userStamina() const { return stamina_.get(); }

    // ----- callbacks -----
    void AddOnChangeUserAccountAction(Engine::Delegate<void()> d) { onAccount_.Add(std::move(d)); }
    void RemoveOnChangeUserAccountAction(const Engine::Delegate<void()>& d) { onAccount_.Remove(d); }
    void AddOnChangeUserProfileAction(Engine::Delegate<void()> d) { onProfile_.Add(std::move(d)); }
    void RemoveOnChangeUserProfileAction(const Engine::Delegate<void()>& d) { onProfile_.Remove(d); }
    void AddOnChangeUserItemAction(Engine::Delegate<void()> d) { onItems_.Add(std::move(d)); }
    void RemoveOnChangeUserItemAction(const Engine::Delegate<void()>& d) { onItems_.Remove(d); }
    void AddOnChangeCurrentStaminaAction(Engine::Delegate<void(uint32_t)> d) { onStamina_.Add(std::move(d)); }
    void RemoveOnChangeCurrentStaminaAction(const Engine::Delegate<void(uint32_t)>& d) { onStamina_.Remove(d); }
    void AddOnChangeNextStaminaRecoverTimeSpanAction(Engine::Delegate<void(Seconds)> d) { onNextRecover_.Add(std::move(d)); }
    void RemoveOnChangeNextStaminaRecoverTimeSpanAction(const Engine::Delegate<void(Seconds)>& d) { onNextRecover_.Remove(d); }
    void AddOnChangeAllStaminaRecoverTimeSpanAction(Engine::Delegate<void(Seconds)> d) { onAllRecover_.Add(std::move(d)); }
    void RemoveOnChangeAllStaminaRecoverTimeSpanAction(const Engine::Delegate<void(Seconds)>& d) { onAllRecover_.Remove(d); }
    void AddOnChangeAchievedMissionCount(Engine::Delegate<void(int)> d) { onMissionCount_.Add(std::move(d)); }
    void RemoveOnChangeAchievedMissionCount(const Engine::Delegate<void(int)>& d) { onMissionCount_.Remove(d); }
    void AddOnChangePresentBoxBatchAction(Engine::Delegate<void(int)> d) { onPresents_.Add(std::move(d)); }
    void RemoveOnChangePresentBoxBatchAction(const Engine::Delegate<void(int)>& d) { onPresents_.Remove(d); }
    using KizunaAction = void(int viewKizunaPoint, int unReceivedRentalReward, bool unReceivedKizunaReward, bool isComplete);
    void AddOnChangeKizunaInfoAction(Engine::Delegate<KizunaAction> d) { onKizuna_.Add(std::move(d)); }
    void RemoveOnChangeKizunaInfoAction(const Engine::Delegate<KizunaAction>& d) { onKizuna_.Remove(d); }

    // ----- daily schedules -----
    // The replies of the six daily schedule requests, each handed to its setter.
    void ApplyQuestDailySchedule(const Master::QuestDailyScheduleResponse& reply);
    void ApplyGachaDailySchedule(const Master::GachaDailyScheduleResponse& reply);
    void ApplyRegularEventDailySchedule(const Master::RegularEventDailyScheduleResponse& reply);
    void ApplyShopDailySchedule(const Master::ShopDailyScheduleResponse& reply);
    void ApplyBannerDailySchedule(const Master::BannerDailyScheduleResponse& reply);
    void ApplyHomeDailySchedule(const Master::HomeDailyScheduleResponse& reply);

    void SetQuestDailySchedule(std::vector<Master::QuestGroupSchedule> schedules, std::vector<Master::QuestGroup> groups,
                               std::vector<Master::Quest> quests);
    const Master::Quest* GetQuest(uint32_t questId) const;
    const Master::QuestGroup* GetQuestGroup(uint32_t groupId) const;
    const Master::QuestGroupSchedule* GetQuestGroupSchedule(uint32_t questGroupId, uint32_t time) const;
    std::vector<const Master::Quest*> GetQuestList(uint32_t questGroupId) const;
    // The groups of a category by DisplayPriority descending, ties by Id; none for a category
    // without groups.
    std::optional<std::vector<const Master::QuestGroup*>> GetModeSelectQuestGroupList(int32_t questCategory) const;
    // Over the group's quests and the player's quest records. A group without quests is not new
    // and counts as all cleared (and all cleared with rank S).
    bool IsNewQuestGroup(uint32_t questGroupId) const;
    bool IsALLClearQuestGroup(uint32_t questGroupId) const;
    bool IsALLClearRankSQuestGroup(uint32_t questGroupId) const;
    bool IsCategoryNewQuest(int32_t questCategory) const;

    void SetGachaDailySchedule(std::vector<Master::GachaEvent> events, std::vector<Master::Gacha> gachas,
                               std::vector<Master::GachaTrade> trades, std::vector<Master::GachaPickup> pickups,
                               std::vector<Master::GachaGainItemSet> gainItemSets);
    // Clears the list and fills it with the open events by DisplayPriority descending; before the
    // first gacha schedule the caller's list is left as it is.
    void GetGachaEventList(std::vector<Master::GachaEvent>& list) const;
    const Master::Gacha* GetGacha(uint32_t groupId) const;
    const std::vector<Master::GachaTrade>* GetGachaTrades(uint32_t groupId) const;
    const std::vector<Master::GachaPickup>* GetGachaPickups(uint32_t groupId) const;
    bool IsSetPickUp(uint32_t groupId) const { return GetGachaPickups(groupId) != nullptr; }
    const std::vector<Master::GachaGainItemSet>& GachaGainItemSets() const { return gachaGainItemSets_; }

    void SetBoxGachaDailySchedule(std::vector<Master::BoxGachaSchedule> schedules, std::vector<Master::BoxGacha> boxGachas,
                                  std::vector<Master::BoxGachaStep> steps, std::vector<Master::BoxGachaLottery> lotteries,
                                  std::vector<Master::BoxGachaTrade> trades);
    const Master::BoxGacha* GetBoxGacha(uint32_t id) const;
    const Master::BoxGachaSchedule* GetBoxGachaSchedule(uint32_t boxGachaId, uint32_t time) const;
    const std::vector<Master::BoxGachaTrade>* GetBoxGachaTrades(uint32_t groupId) const;
    const std::vector<Master::BoxGachaStep>* GetBoxGachaSteps(uint32_t boxGachaId) const;
    const std::vector<Master::BoxGachaLottery>* GetBoxGachaLotteries(uint32_t stepId) const;

    void SetShopDailySchedule(std::vector<Master::ShopCategory> categories, std::vector<Master::ShopTrade> trades,
                              std::vector<Master::ShopTradeEvent> tradeEvents, std::vector<Master::ShopCostItemSet> costSets,
                              std::vector<Master::ShopGainItemSet> gainSets);
    // Clears the list; when a shop schedule is held, the open pages not paid in gacha points, by
    // DisplayPriority descending.
    void GetShopCategoryList(std::vector<Master::ShopCategory>& list) const;
    // Clears the list and fills it with the page's open offers in reply order.
    void GetShopTradeEventList(uint32_t shopCategoryId, std::vector<Master::ShopTradeEvent>& list) const;
    const Master::ShopCategory* GetShopCategory(uint32_t id) const;
    const Master::ShopTradeEvent* GetShopTradeEvent(uint32_t id) const;
    const Master::ShopTrade* GetShopTrade(uint32_t id) const;
    const Master::ShopCostItemSet* GetShopCostItemSet(uint32_t itemSetId) const;
    const Master::ShopGainItemSet* GetShopGainItemSet(uint32_t itemSetId) const;

    void SetBannerDailySchedule(std::vector<Master::HomeBanner> homeBanners, std::vector<Master::ShopBanner> shopBanners);
    std::vector<Master::HomeBanner> GetHomeBannes() const;
    std::vector<Master::ShopBanner> GetShopBanners() const;

    void SetHomeDailySchedule(std::vector<Master::HomeUiSetting> settings, std::vector<Master::HomeAdventureGroup> adventures,
                              std::vector<Master::LoadingTipsGroup> tipsGroups, std::vector<Master::LoadingTip> tips);
    // None before the home schedule arrived.
    const std::vector<Master::HomeUiSetting>* GetHomeUISettings() const;
    const Master::HomeUiSetting* GetCurrentHomeUISetting() const;
    void GetHomeAdventureGroups(uint32_t groupId, std::vector<Master::HomeAdventureGroup>& list) const;
    void GetLoadingTipsGroups(uint32_t groupId, std::vector<Master::LoadingTipsGroup>& list) const;
    const Master::LoadingTip* GetLoadingTip(uint32_t id) const;

    void SetRegularEventDailySchedule(std::vector<Master::RegularEventSchedule> schedules,
                                      std::vector<Master::RegularEvent> events,
                                      std::vector<Master::RegularEventWarmupRound> warmups,
                                      std::vector<Master::RegularEventItem> items,
                                      std::vector<Master::RegularEventRewardBonusCard> bonusCards,
                                      std::vector<Master::RegularEventPickUpCard> pickUps);
    const Master::RegularEvent* GetRegularEvent(uint32_t id) const;
    const Master::RegularEventSchedule* GetRegularEventSchedule(uint32_t regularEventId) const;
    std::vector<const Master::RegularEventSchedule*> GetRegularEventSchedules(uint32_t time) const;
    bool IsOpenRegularEvent(uint32_t regularEventId) const;
    bool IsOpenRegularEvent() const;
    std::vector<Master::RegularEventWarmupRound> GetRegularEventWarmupRoundList(uint32_t id) const;
    std::vector<Master::RegularEventPickUpCard> GetRegularEventPickUpCardList(uint32_t id) const;
    std::vector<Master::RegularEventItem> GetRegularEventEventItemList(uint32_t id) const;
    std::vector<Master::RegularEventRewardBonusCard> GetRegularEventRewardBonusCardList(uint32_t id) const;

private:
    Engine::Task<bool> ForceSave();
    void FireKizuna();
    void RecomputeStamina(uint32_t now);
    void CalculateStaminaRecoverTime();
    uint32_t GiftReceivingPeriodDays() const;
    std::vector<UserPresentBox> PresentsInWindow(PresentBoxState state, uint32_t UserPresentBox::*since) const;

    UserDataSerializedObject saved_;

    std::shared_ptr<UserAccount> account_;
    std::shared_ptr<UserProfile> profile_;
    std::vector<UserItem> items_;
    std::vector<UserCard> cards_;
    std::vector<UserCharm> charms_;
    std::shared_ptr<UserCollections> collections_;
    std::array<std::shared_ptr<UserDeckInfo>, kDeckCount> decks_{};
    std::array<std::shared_ptr<UserDeckInfo>, kDeckCount> originalDecks_{};
    std::shared_ptr<UserMyCard> myCard_;
    std::vector<UserRentalCard> rentalCards_;
    std::vector<UserFriendInfo> friends_, receivedRequests_, sentRequests_;
    std::vector<uint32_t> maxGradeCardIds_, maxGradeCharmIds_;
    std::vector<UserQuest> quests_;
    std::vector<UserQuestGroup> questGroups_;
    std::vector<UserScenario> scenarios_;
    std::vector<UserBoxGacha> boxGachas_;
    std::vector<UserBoxGachaDrawHistory> boxGachaHistories_;
    std::vector<UserShopTradeHistory> shopTrades_;
    std::vector<UserMission> missions_;
    int achievedMissionCount_ = 0;
    int achievedRegularEventMissionCount_ = 0;
    std::vector<UserPresentBox> presents_;
    std::vector<UserLoginBonusInfo> loginBonuses_;
    std::shared_ptr<UserSpecialBox> specialBox_;
    std::shared_ptr<UserKizunaInfo> kizuna_;
    std::vector<std::string> rewardReceivableFriends_;
    mutable bool giftPeriodWarned_ = false;

    std::shared_ptr<UserStamina> stamina_;
    uint32_t maxStamina_ = 0;
    uint32_t currentStamina_ = 0;
    Seconds nextRecover_{0};
    Seconds allRecover_{0};
    uint32_t staminaNotificationTime_ = 0;

    Engine::Event<void()> onAccount_, onProfile_, onItems_;
    Engine::Event<void(uint32_t)> onStamina_;
    Engine::Event<void(Seconds)> onNextRecover_, onAllRecover_;
    Engine::Event<void(int)> onMissionCount_, onPresents_;
    Engine::Event<KizunaAction> onKizuna_;

    // Schedules; each set replaces the whole family.
    bool hasQuestSchedule_ = false;
    std::vector<Master::QuestGroupSchedule> questSchedules_;
    std::vector<Master::QuestGroup> questGroupRows_;
    std::vector<Master::Quest> questRows_;
    std::map<int32_t, std::vector<const Master::QuestGroup*>> groupsByCategory_;
    bool hasGachaSchedule_ = false;
    std::vector<Master::GachaEvent> gachaEvents_;
    std::map<uint32_t, Master::Gacha> gachasByGroup_;
    std::map<uint32_t, std::vector<Master::GachaTrade>> gachaTrades_;
    std::map<uint32_t, std::vector<Master::GachaPickup>> gachaPickups_;
    std::vector<Master::GachaGainItemSet> gachaGainItemSets_;
    std::vector<Master::BoxGachaSchedule> boxGachaSchedules_;
    std::map<uint32_t, Master::BoxGacha> boxGachaRows_;
    std::map<uint32_t, std::vector<Master::BoxGachaStep>> boxGachaSteps_;
    std::map<uint32_t, std::vector<Master::BoxGachaLottery>> boxGachaLotteries_;
    std::map<uint32_t, std::vector<Master::BoxGachaTrade>> boxGachaTrades_;
    bool hasShopSchedule_ = false;
    std::map<uint32_t, Master::ShopCategory> shopCategories_;
    std::map<uint32_t, Master::ShopTrade> shopTradeRows_;
    std::map<uint32_t, Master::ShopTradeEvent> shopTradeEvents_;
    std::map<uint32_t, std::vector<Master::ShopTradeEvent>> shopEventsByCategory_;
    std::map<uint32_t, Master::ShopCostItemSet> shopCostSets_;
    std::map<uint32_t, Master::ShopGainItemSet> shopGainSets_;
    std::vector<Master::HomeBanner> homeBanners_;
    std::vector<Master::ShopBanner> shopBanners_;
    std::optional<std::vector<Master::HomeUiSetting>> homeSettings_;
    std::vector<Master::HomeAdventureGroup> homeAdventures_;
    std::vector<Master::LoadingTipsGroup> tipsGroups_;
    std::map<uint32_t, Master::LoadingTip> tips_;
    std::vector<Master::RegularEventSchedule> eventSchedules_;
    std::vector<Master::RegularEvent> events_;
    std::vector<Master::RegularEventWarmupRound> eventWarmups_;
    std::vector<Master::RegularEventItem> eventItems_;
    std::vector<Master::RegularEventRewardBonusCard> eventBonusCards_;
    std::vector<Master::RegularEventPickUpCard> eventPickUps_;
};

}  // namespace Ovani::Utility
