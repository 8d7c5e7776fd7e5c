/*
 * Holds the player's state for the running client and tells listeners when parts of it change.
 * Server replies come in through ApplySignIn and the setters, which store the records, rebuild the
 * derived collections and fire the events. What the device must remember lives in saved_: a method
 * edits it, and ForceSave passes the write to SaveDataManager. Rank, present windows, bonds and
 * stamina are worked out from the server records, the master rows and the clock. Master source and
 * clock are looked up in the current world on each use, and without them the results fall back to
 * zero or empty.
 */
#include "data/user/UserDataManager.h"

#include <openssl/rand.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "data/ports/StaminaRecoverTimeSink.h"
#include "data/storage/SaveDataManager.h"
#include "data/user/collections/UserCollections.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "pipeline/ports/ServerClock.h"

namespace Ovani::Utility {

namespace {

// The id may be of another type than the elements: a string_view is compared with the stored
// strings without building a string.
template <class List, class Id>
bool Contains(const List& list, const Id& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The first row whose field equals the value, or null.
template <class R, class M, class V>
const R* FirstWhere(const std::vector<R>& rows, M R::*field, const V& value) {
    // The pointer leads into the vector itself, so it holds only until that list is next replaced
    // or changed.
    auto it = std::find_if(rows.begin(), rows.end(), [&](const R& r) { return r.*field == value; });
    return it == rows.end() ? nullptr : &*it;
}

// Null when no world is current, so callers test the result. Nothing is cached: the answer follows
// the current world.
template <class I>
I* WorldService() {
    Engine::World* world = Engine::World::CurrentOrNull();
    return world ? world->Find<I>() : nullptr;
}

}  // namespace

// ----- services -----

uint32_t UserDataManager::Now() const {
    // Without a clock the time is 0, earlier than any dated record: stamina then counts no elapsed
    // time, and presents dated after 0 are outside their window.
    const auto* clock = WorldService<Network::IServerClock>();
    if (!clock) return 0;
    // Past the last second the records can hold, the records' last second.
    return static_cast<uint32_t>(std::min<uint64_t>(clock->UnixNow(), std::numeric_limits<uint32_t>::max()));
}

const IUserDataMasterSource* UserDataManager::MasterSource() const { return WorldService<IUserDataMasterSource>(); }

// ----- saved state -----

Engine::Task<bool> UserDataManager::ForceSave() {
    // Callers edit saved_ before they come here, so the record copied for the write holds the
    // edit. Main thread only, as SaveAsync is. When the write fails the task ends with false, but
    // the edit stays in memory.
    saved_.Dirty = true;
    return SaveDataManager::Instance().SaveAsync(SaveMode::ForceSave);
}

Engine::Task<bool> UserDataManager::SetAndSaveUserCode(uint64_t code) {
    saved_.UserCode = code;
    return ForceSave();
}

std::string UserDataManager::NewUUID() {
    uint8_t b[16];
    // Throwing here leaves the stored ids as they were, since the callers assign only after this
    // returns.
    if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("the secure random source failed");
    // Only the top bits of two bytes are fixed: a random 0xab here becomes 0x4b, and 0xff in byte
    // 8 becomes 0xbf. The other 122 bits stay random.
    b[6] = static_cast<uint8_t>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the usual 8-4-4-4-12 groups, 36 characters in
        // all.
        if (i == 4 || i == 6 || i == 8 || i == 10) s.push_back('-');
        s.push_back(kHex[b[i] >> 4]);
        s.push_back(kHex[b[i] & 15]);
    }
    return s;
}

// Keeps an id that is already there. A new one is only marked dirty, not written, so the caller
// that gets true must see to a save.
bool UserDataManager::InitializeUUID() {
    if (!saved_.UUID.empty()) return false;
    saved_.UUID = NewUUID();
    saved_.Dirty = true;
    return true;
}

Engine::Task<bool> UserDataManager::SetAndSaveUUID(std::string uuid) {
    saved_.UUID = std::move(uuid);
    return ForceSave();
}

// Id and install time are set together, once. A later call finds the id and completes with true
// without a write.
Engine::Task<bool> UserDataManager::InitInstallId() {
    if (!saved_.InstallID.empty()) return Engine::FromResult(true);
    saved_.InstallID = NewUUID();
    saved_.InstalledAt = Now();
    return ForceSave();
}

Engine::Task<bool> UserDataManager::AgreeTerm() {
    saved_.TermVersion = CurrentTermVersion;
    return ForceSave();
}

// Clears everything tied to the running game, the unanswered finish included, so that a later run
// does not send the finish of a game that is gone. Account, deck choice and seen lists stay.
Engine::Task<bool> UserDataManager::ResetGameData() {
    saved_.GameID.clear();
    saved_.IsGameStarted = false;
    saved_.IsGuestGame = false;
    saved_.IsContinueState = false;
    saved_.ContinueCount = 0;
    saved_.PendingFinishRequestId.clear();
    saved_.PendingFinishBody.clear();
    return ForceSave();
}

// Id and body go into the same record and so into the same write: a run after a kill cannot find a
// new id beside an old body.
Engine::Task<bool> UserDataManager::SetAndSavePendingFinish(std::string requestId, std::vector<uint8_t> body) {
    saved_.PendingFinishRequestId = std::move(requestId);
    saved_.PendingFinishBody = std::move(body);
    return ForceSave();
}

// A new game begins as not started and without a pending finish. The continue count and state are
// left alone here; ResetGameData clears those.
Engine::Task<bool> UserDataManager::SetAndSaveGameData(std::string gameID, bool isGuestGame) {
    saved_.GameID = std::move(gameID);
    saved_.IsGameStarted = false;
    saved_.IsGuestGame = isGuestGame;
    saved_.PendingFinishRequestId.clear();
    saved_.PendingFinishBody.clear();
    return ForceSave();
}

Engine::Task<bool> UserDataManager::SetAndSaveIsGameStarted(bool started) {
    saved_.IsGameStarted = started;
    return ForceSave();
}

Engine::Task<bool> UserDataManager::SetAndSaveIsGuestGame(bool guest) {
    saved_.IsGuestGame = guest;
    return ForceSave();
}

Engine::Task<bool> UserDataManager::SetAndSaveContinueCount(uint32_t count, bool isContinueState) {
    saved_.ContinueCount = count;
    saved_.IsContinueState = isContinueState;
    return ForceSave();
}

Engine::Task<bool> UserDataManager::SetAndSaveSelectDeckIndex(uint32_t index) {
    saved_.SelectDeckIndex = index;
    return ForceSave();
}

// Ignores an index out of range or without a deck. The range test must come first, as it guards
// the array access. No write is started here.
void UserDataManager::SetSelectDeckIndex(uint32_t index) {
    if (index < kDeckCount && decks_[index]) saved_.SelectDeckIndex = index;
}

Engine::Task<bool> UserDataManager::SetAndSaveLastPlayStorySectionId(uint32_t id) {
    saved_.LastPlayStorySectionId = id;
    return ForceSave();
}

bool UserDataManager::IsFirstView(uint32_t helpInfoType) const { return !Contains(saved_.ViewTips, helpInfoType); }

// A tip already seen completes with true without a write, which also keeps the list free of
// duplicates.
Engine::Task<bool> UserDataManager::SetAndSaveViewTips(uint32_t helpInfoType) {
    if (!IsFirstView(helpInfoType)) return Engine::FromResult(true);
    saved_.ViewTips.push_back(helpInfoType);
    return ForceSave();
}

bool UserDataManager::IsNewAcquiredCard(std::string_view id) const { return Contains(saved_.NewAcquiredUserCardIds, id); }
bool UserDataManager::IsNewAcquiredCharm(std::string_view id) const { return Contains(saved_.NewAcquiredUserCharmIds, id); }

// Repeats inside `ids` are skipped too, since each id is added before the next is checked: [a]
// with a, b, b becomes [a, b]. The record turns dirty only when something was added, and the write
// is left to a later save.
void UserDataManager::AddNewAcquiredUserCardIds(const std::vector<std::string>& ids) {
    for (const auto& id : ids) {
        if (Contains(saved_.NewAcquiredUserCardIds, id)) continue;
        saved_.NewAcquiredUserCardIds.push_back(id);
        saved_.Dirty = true;
    }
}

void UserDataManager::AddNewAcquiredUserCharmIds(const std::vector<std::string>& ids) {
    for (const auto& id : ids) {
        if (Contains(saved_.NewAcquiredUserCharmIds, id)) continue;
        saved_.NewAcquiredUserCharmIds.push_back(id);
        saved_.Dirty = true;
    }
}

Engine::Task<bool> UserDataManager::RemoveAllNewAquiredUserCardIds() {
    saved_.NewAcquiredUserCardIds.clear();
    return ForceSave();
}

Engine::Task<bool> UserDataManager::RemoveAllNewAquiredUserCharmIds() {
    saved_.NewAcquiredUserCharmIds.clear();
    return ForceSave();
}

bool UserDataManager::IsNewAcquiredProfileTitle(uint32_t id) const {
    return Contains(saved_.NewAcquiredProfileTitleIds, id);
}

Engine::Task<bool> UserDataManager::SetAndSaveNewAcquiredProfileTitleId(uint32_t id) {
    saved_.NewAcquiredProfileTitleIds.push_back(id);
    return ForceSave();
}

// Ids are appended as given. A repeated one changes no answer of IsNewAcquiredProfileTitle and
// goes with the rest when the list is cleared.
Engine::Task<bool> UserDataManager::SetAndSaveNewAcquiredProfileTitleIds(const std::vector<uint32_t>& ids) {
    saved_.NewAcquiredProfileTitleIds.insert(saved_.NewAcquiredProfileTitleIds.end(), ids.begin(), ids.end());
    return ForceSave();
}

Engine::Task<bool> UserDataManager::RemoveAllNewAcquiredProfileTitleIds() {
    saved_.NewAcquiredProfileTitleIds.clear();
    return ForceSave();
}

// Merges the ids into an ascending list without duplicates: [3, 7] with 7, 5 becomes [3, 5, 7].
// ClientUserMission searches it by halves, so the order must be kept. When nothing is new the
// record is not marked dirty; no write is started either way.
void UserDataManager::SetDisplayedMissionIds(const std::vector<uint64_t>& ids) {
    std::vector<uint64_t> merged = saved_.DisplayedMissionIds;
    merged.insert(merged.end(), ids.begin(), ids.end());
    std::sort(merged.begin(), merged.end());
    merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
    if (merged == saved_.DisplayedMissionIds) return;
    saved_.DisplayedMissionIds = std::move(merged);
    saved_.Dirty = true;
}

Engine::Task<bool> UserDataManager::SetAndSaveOpenFriendListTimeStamp(uint32_t t) {
    saved_.OpenFriendListTimeStamp = t;
    return ForceSave();
}

Engine::Task<bool> UserDataManager::SetAndSaveOpenRequestFriendListTimeStamp(uint32_t t) {
    saved_.OpenRequestFriendListTimeStamp = t;
    return ForceSave();
}

// Waits for the end of writing, not for success: a failed write ends the wait too. The singleton
// is fetched again at each check.
Engine::Task<void> UserDataManager::WaitSaving() {
    co_await Engine::WaitUntil([] { return !SaveDataManager::Instance().IsSaving(); });
}

void UserDataManager::ResetSchemeParam() {
    schemeType = SchemeMethodType::None;
    schemeURI.clear();
    schemeParamUserCode.reset();
    schemeParamRoomId.reset();
    schemeTrackTag = DeepLinkTrackTag::Unknown;
}

// ----- replies -----

void UserDataManager::ApplySignIn(const UserSignInResponse& reply) {
    // Optional parts missing from the reply leave the earlier value in place, while the lists are
    // replaced even when the reply's are empty.
    if (reply.Account) SetUserAccount(*reply.Account);
    if (reply.Profile) SetUserProfile(*reply.Profile);
    SetUserCards(reply.UserCards);
    SetUserCharms(reply.UserCharms);
    SetUserDecks(reply.UserDecks);
    if (reply.MyCard) SetUserMyCard(*reply.MyCard);
    SetUserQuests(reply.UserQuests);
    SetUserQuestGroups(reply.UserQuestGroups);
    SetUserScenarios(reply.UserScenarios);
    SetShopTradeHistories(reply.ShopTradeHistories);
    SetMaxGradeCardIds(reply.MaxGradedCardIds);
    SetUserBoxGachas(reply.BoxGachas);
    SetUserBoxGachaDrawHistories(reply.BoxGachaDrawHistories);
    if (reply.SpecialBox) SetUserSpecialBox(*reply.SpecialBox);
    SetLoginBonusInfo(reply.LoginBonusInfos);
    IsFirstVisitHomeAfterSignIn = true;
    // Items before stamina: the stamina maximum follows the rank, which follows the experience.
    SetUserItems(reply.UserItems);
    if (reply.Stamina) InitializeStamina(*reply.Stamina, Now());
    SetUserMissionList(reply.UserMissions);
    SetPresentBoxData(reply.PresentBoxes);
    // Stored directly rather than through SetUserRentalRewardList, which would fire the bond event
    // here and again below. This way sign-in fires it once, with both parts in place.
    rewardReceivableFriends_ = reply.RewardReceivableFriendIds;
    if (reply.KizunaInfo) SetKizunaRewardGetInfo(*reply.KizunaInfo);
    else FireKizuna();
}

void UserDataManager::SetUserAccount(const UserAccount& account) {
    // A new object replaces the old one instead of being edited in place, so a holder of the
    // earlier pointer keeps an unchanged record. It is stored before the event, so listeners read
    // the new one.
    account_ = std::make_shared<UserAccount>(account);
    onAccount_.Invoke();
}

void UserDataManager::SetUserProfile(const UserProfile& profile) {
    profile_ = std::make_shared<UserProfile>(profile);
    onProfile_.Invoke();
}

void UserDataManager::SetUserItems(const std::vector<UserItem>& items) {
    items_.clear();
    for (const auto& item : items) {
        if (item.Count != 0) items_.push_back(item);  // an item held zero times is not held
    }
    // The derived list is rebuilt before the event, so a listener that reads the collections finds
    // the new items.
    Collections().RebuildItemList();
    onItems_.Invoke();
}

uint64_t UserDataManager::ItemCount(uint32_t category, uint32_t itemId) const {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const UserItem& i) { return i.ItemCategory == category && i.ItemId == itemId; });
    return it == items_.end() ? 0 : it->Count;
}

// The reply is the full set: a slot it does not name ends up empty. A bad index is logged and
// skipped without losing the other decks, and of two decks with one index the later stays.
void UserDataManager::SetUserDecks(const std::vector<UserDeckInfo>& decks) {
    decks_ = {};
    for (const auto& deck : decks) {
        if (deck.DeckIndex >= kDeckCount) {
            Engine::Debug::LogError("[UserData] deck index " + std::to_string(deck.DeckIndex) + " is out of range");
            continue;
        }
        decks_[deck.DeckIndex] = std::make_shared<UserDeckInfo>(deck);
    }
    // Copies the pointers, not the decks: both arrays share the same objects. An edit must put a
    // new object into decks_, since changing a shared one would change the original too.
    originalDecks_ = decks_;
    Collections().RebuildDeckMembership();
}

void UserDataManager::SetUserCards(const std::vector<UserCard>& cards) {
    cards_ = cards;
    Collections().RebuildCardList();
}

void UserDataManager::SetUserCharms(const std::vector<UserCharm>& charms) {
    charms_ = charms;
    Collections().RebuildCharmList();
}

// Puts the same deck into both arrays, so any difference between them at this index ends here. On
// a bad index nothing changes and the result is false.
bool UserDataManager::SetUserDeck(const UserDeckInfo& deck) {
    if (deck.DeckIndex >= kDeckCount) {
        Engine::Debug::LogError("[UserData] deck index " + std::to_string(deck.DeckIndex) + " is out of range");
        return false;
    }
    auto shared = std::make_shared<UserDeckInfo>(deck);
    decks_[deck.DeckIndex] = shared;
    originalDecks_[deck.DeckIndex] = shared;
    Collections().RebuildDeckMembership();
    return true;
}

// False means only an index out of range; deleting an empty slot succeeds.
bool UserDataManager::DeleteUserDeck(uint32_t deckIndex) {
    if (deckIndex >= kDeckCount) {
        Engine::Debug::LogError("[UserData] deck index " + std::to_string(deckIndex) + " is out of range");
        return false;
    }
    decks_[deckIndex].reset();
    originalDecks_[deckIndex].reset();
    Collections().RebuildDeckMembership();
    return true;
}

bool UserDataManager::IsFriend(std::string_view userId) const {
    return std::any_of(friends_.begin(), friends_.end(), [&](const UserFriendInfo& f) { return f.UserId == userId; });
}

const UserQuest* UserDataManager::GetUserQuest(uint32_t questId) const {
    return FirstWhere(quests_, &UserQuest::QuestId, questId);
}

const UserQuestGroup* UserDataManager::GetUserQusetGroup(uint32_t questGroupId) const {
    return FirstWhere(questGroups_, &UserQuestGroup::QuestGroupId, questGroupId);
}

const UserScenario* UserDataManager::GetUserScenario(uint32_t scenarioId) const {
    return FirstWhere(scenarios_, &UserScenario::ScenarioId, scenarioId);
}

const UserBoxGacha* UserDataManager::GetUserBoxGacha(uint32_t boxGachaId) const {
    return FirstWhere(boxGachas_, &UserBoxGacha::BoxGachaId, boxGachaId);
}

std::vector<UserBoxGachaDrawHistory> UserDataManager::GetUserBoxGachaDrawHistoryList(uint32_t stepId) const {
    std::vector<UserBoxGachaDrawHistory> out;
    for (const auto& h : boxGachaHistories_) {
        if (h.BoxGachaStepId == stepId) out.push_back(h);
    }
    return out;
}

// Several history rows can match, so their counts are added: rows of 2 and 3 trades give 5. The
// same trade under another event is not counted.
uint64_t UserDataManager::GetShopTradeCount(uint32_t shopTradeId, uint32_t shopTradeEventId) const {
    uint64_t total = 0;
    for (const auto& h : shopTrades_) {
        if (h.ShopTradeId == shopTradeId && h.ShopTradeEventId == shopTradeEventId) total += h.TradeCount;
    }
    return total;
}

// Counts the Achieved missions in two groups: a Challenge, a Weekly and an EventDaily one give 2
// regular and 1 event. Other types, and missions without a master row, count in neither. Listeners
// hear only of a changed regular count and get it as the argument; the stored count and list are
// set after that call.
void UserDataManager::SetUserMissionList(const std::vector<UserMission>& list) {
    int regular = 0, events = 0;
    const IUserDataMasterSource* master = MasterSource();
    for (const auto& m : list) {
        if (m.State != MissionState::Achieved || !master) continue;
        const auto row = master->GetMission(m.MissionId);
        if (!row) continue;
        if (row->MissionType == MissionType::Challenge || row->MissionType == MissionType::Weekly) ++regular;
        if (row->MissionType == MissionType::Event || row->MissionType == MissionType::EventDaily) ++events;
    }
    if (regular != achievedMissionCount_) onMissionCount_.Invoke(regular);
    achievedMissionCount_ = regular;
    achievedRegularEventMissionCount_ = events;
    missions_ = list;
}

// ----- presents -----

void UserDataManager::SetPresentBoxData(const std::vector<UserPresentBox>& list) {
    // Stored first, because the count sent is taken from the stored list: the unreceived presents
    // inside their window, not the size of `list`.
    presents_ = list;
    onPresents_.Invoke(static_cast<int>(GetPresentBoxList().size()));
}

uint32_t UserDataManager::GiftReceivingPeriodDays() const {
    const IUserDataMasterSource* master = MasterSource();
    std::optional<std::string> text = master ? master->GetCommonConstant("gift_receiving_period") : std::nullopt;
    uint32_t days = 0;
    if (text) {
        // The whole text must be a number that fits: "30" gives 30, while "30d" stops early and
        // falls through to the warning.
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), days);
        if (ec == std::errc() && end == text->data() + text->size()) return days;
    }
    // A bad or missing constant must not take the present box down: no present is in its window.
    if (!giftPeriodWarned_) {
        // Logged once per manager, since this runs every time a present list is asked for.
        giftPeriodWarned_ = true;
        Engine::Debug::LogError("[UserData] the constant gift_receiving_period is missing or not a number; read as 0 days");
    }
    return 0;
}

// `since` names the time field that both opens the window and orders the result: creation for
// unreceived presents, receipt for received ones.
std::vector<UserPresentBox> UserDataManager::PresentsInWindow(PresentBoxState state,
                                                              uint32_t UserPresentBox::*since) const {
    std::vector<UserPresentBox> out;
    const uint64_t now = Now();
    // Taken in 64 bits: 30 days is 2592000 seconds, but from 49711 days on the product would no
    // longer fit in 32.
    const uint64_t period = uint64_t{GiftReceivingPeriodDays()} * 86400;
    for (const auto& p : presents_) {
        if (p.State != state) continue;
        const uint64_t start = p.*since;
        // Both ends count: with a period of 86400, a start of 1000 is listed from 1000 up to and
        // including 87400. A start still ahead of the clock is left out.
        if (start <= now && now <= start + period) out.push_back(p);
    }
    std::stable_sort(out.begin(), out.end(),
                     [since](const UserPresentBox& a, const UserPresentBox& b) { return a.*since > b.*since; });
    return out;
}

std::vector<UserPresentBox> UserDataManager::GetPresentBoxList() const {
    return PresentsInWindow(PresentBoxState::Unreceived, &UserPresentBox::BoxCreatedAt);
}

std::vector<UserPresentBox> UserDataManager::GetReceivedPresentBoxList() const {
    return PresentsInWindow(PresentBoxState::Received, &UserPresentBox::ReceivedAt);
}

// Unreceived presents come first, then received ones, each part newest first; the two are not
// mixed by time.
std::vector<UserPresentBox> UserDataManager::GetALLPresentBoxList() const {
    std::vector<UserPresentBox> all = GetPresentBoxList();
    std::vector<UserPresentBox> received = GetReceivedPresentBoxList();
    all.insert(all.end(), std::make_move_iterator(received.begin()), std::make_move_iterator(received.end()));
    return all;
}

// Without a master source only the bonus id is set and the other fields keep their defaults.
ClientUserLoginBonus::ClientUserLoginBonus(const UserLoginBonusInfo& info, const IUserDataMasterSource* master)
    : bonusId_(info.LoginBonusId) {
    if (!master) return;
    if (auto type = master->GetLoginBonusType(bonusId_)) bonusType_ = static_cast<int32_t>(*type);
    items_ = master->GetLoginBonusItems(bonusId_);
    // currentIndex_ is taken from Idx, not from the position in the list. The two agree when the
    // sorted rows run 1, 2, 3 without a gap: Idx 3 gives index 2, the third row.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const LoginBonusItemRow& a, const LoginBonusItemRow& b) { return a.Idx < b.Idx; });
    for (const auto& item : items_) {
        // Idx counts from 1; a row numbered 0 is day one as well, never a wrapped index.
        if (item.Id == info.LoginBonusItemId) currentIndex_ = item.Idx > 0 ? item.Idx - 1 : 0;
    }
}

// A count outside the accepted range hides the bonus, as does any type not named here; a new
// LoginBonusType needs its own case to appear.
bool ClientUserLoginBonus::ShouldShow() const {
    switch (static_cast<LoginBonusType>(bonusType_)) {
        case LoginBonusType::Permanet:
        case LoginBonusType::Event:
            return BonusCount() >= 1 && BonusCount() <= 16;
        case LoginBonusType::Special:
            return BonusCount() == 1;
        default:
            return false;
    }
}

std::vector<ClientUserLoginBonus> UserDataManager::LoginBonuses() const {
    std::vector<ClientUserLoginBonus> out;
    const IUserDataMasterSource* master = MasterSource();
    for (const auto& info : loginBonuses_) {
        ClientUserLoginBonus bonus(info, master);
        if (bonus.ShouldShow()) out.push_back(std::move(bonus));
    }
    return out;
}

// No box gives no value, but a box whose master row is missing is still returned, with a default
// row.
std::optional<ClientUserSpecialBox> UserDataManager::GetClientUserSpecialBox() const {
    if (!specialBox_) return std::nullopt;
    const IUserDataMasterSource* master = MasterSource();
    auto row = master ? master->GetSpecialBox(specialBox_->CurrentSpecialBoxId) : std::nullopt;
    return ClientUserSpecialBox(*specialBox_, row.value_or(SpecialBoxRow{}));
}

// ----- bonds -----

void UserDataManager::SetKizunaRewardGetInfo(const UserKizunaInfo& info) {
    kizuna_ = std::make_shared<UserKizunaInfo>(info);
    FireKizuna();
}

void UserDataManager::SetUserRentalRewardList(const std::vector<std::string>& friendIds) {
    rewardReceivableFriends_ = friendIds;
    FireKizuna();
}

// The result can be ignored: TryGetKizunaInfo clears its outputs first, so a season without
// rewards reaches the listeners as zeros and false.
void UserDataManager::FireKizuna() {
    int view = 0, rental = 0;
    bool unreceived = false, complete = false;
    TryGetKizunaInfo(KizunaSeasonId(), view, rental, unreceived, complete);
    onKizuna_.Invoke(view, rental, unreceived, complete);
}

// Compares the season's points with the last reward taken. With thresholds 100, 300 and 600, a
// total of 350 and 100 last received, the view shows 250, and the reward at 300 is waiting.
bool UserDataManager::TryGetKizunaInfo(uint32_t seasonId, int& viewKizunaPoint, int& unReceivedRentalReward,
                                       bool& unReceivedKizunaReward, bool& isComplete) const {
    unReceivedRentalReward = 0;
    viewKizunaPoint = 0;
    unReceivedKizunaReward = false;
    isComplete = false;
    const IUserDataMasterSource* master = MasterSource();
    std::vector<uint32_t> points = master ? master->GetKizunaRewardPoints(seasonId) : std::vector<uint32_t>{};
    // A season without rewards has nothing to show at all, the rental rewards included.
    if (points.empty()) return false;
    unReceivedRentalReward = static_cast<int>(rewardReceivableFriends_.size());
    std::sort(points.begin(), points.end());
    int64_t total = 0;
    uint32_t last = 0;
    // Bond info of another season counts as none: total and last stay 0, and the next reward is
    // the first threshold.
    if (kizuna_ && kizuna_->SeasonId == seasonId) {
        for (const auto& k : kizuna_->KizunaPoints) total += k.SeasonTotalPoint;
        last = kizuna_->LastReceivedPoint;
    }
    // The last threshold has been received, so the season is complete. The view stays 0, while the
    // rental count set above is still reported.
    if (last == points.back()) {
        isComplete = true;
        return true;
    }
    viewKizunaPoint = static_cast<int>(total - last);
    // Finds the first threshold strictly above the last one received, which needs the ascending
    // order made above.
    auto next = std::upper_bound(points.begin(), points.end(), last);
    unReceivedKizunaReward = next != points.end() && total >= *next;
    return true;
}

// ----- player values -----

uint32_t UserDataManager::PlayerRank() const {
    // Worked out from the experience on each call, so it follows the items without being updated.
    const IUserDataMasterSource* master = MasterSource();
    return master ? master->GetPlayerRankIndex(UserExp()) : 0;
}

uint64_t UserDataManager::NextRankUpUserExp() const {
    const IUserDataMasterSource* master = MasterSource();
    if (!master) return 0;
    const uint32_t rank = PlayerRank();
    // At the highest rank there is no next row, so that rank's own experience is given: with a
    // maximum of 50, ranks 49 and 50 both read row 50.
    const uint32_t next = rank >= master->MaxPlayerRank() ? rank : rank + 1;
    auto row = master->GetPlayerRank(next);
    return row ? row->PlayerRankExp : 0;
}

uint32_t UserDataManager::FriendMax() const {
    const IUserDataMasterSource* master = MasterSource();
    if (!master) return 0;
    auto row = master->GetPlayerRank(PlayerRank());
    return row ? row->FriendMax : 0;
}

// ----- stamina -----

void UserDataManager::InitializeStamina(const UserStamina& stamina, uint32_t now) {
    stamina_ = std::make_shared<UserStamina>(stamina);
    const IUserDataMasterSource* master = MasterSource();
    auto row = master ? master->GetPlayerRank(PlayerRank()) : std::nullopt;
    // Kept for Tick, which does not look the rank up again. Without a row the maximum is 0: only
    // the overflow stamina shows and both recovery times are 0.
    maxStamina_ = row ? row->StaminaMax : 0;
    RecomputeStamina(now);
}

void UserDataManager::Tick(uint32_t now) {
    // RecomputeStamina reads the record without a test, so ticks before the first one arrives must
    // stop here.
    if (stamina_) RecomputeStamina(now);
}

// Derives everything from the record and `now`, so missed ticks do no harm. If a point took 300
// seconds, a maximum of 10, an overflow of 5 and 750 seconds elapsed would give 2 steps and a
// stamina of 7, the next point in 150 seconds and all in 2250.
void UserDataManager::RecomputeStamina(uint32_t now) {
    const UserStamina& s = *stamina_;
    // A clock behind the record (a reply from a server ahead of ours) is no time elapsed, not a
    // wrapped-around eternity that shows full stamina.
    const int64_t elapsed = std::max<int64_t>(0, int64_t{now} - int64_t{s.RecoverStartAt});
    const int64_t steps = elapsed / kStaminaRecoverSeconds;
    const int64_t full = int64_t{maxStamina_} * kStaminaRecoverSeconds;
    // The steps are capped before the cast, so a long absence cannot wrap the number. Overflow is
    // added on top and may lift the value above the maximum.
    const uint32_t current = s.OverflowStamina + static_cast<uint32_t>(std::min<int64_t>(steps, maxStamina_));
    Seconds next{0}, all{0};
    if (steps < maxStamina_) {
        next = Seconds(kStaminaRecoverSeconds - elapsed % kStaminaRecoverSeconds);
        all = Seconds(full - elapsed);
    }
    // Runs on every recompute, before the events, so listeners find the notification time up to
    // date.
    CalculateStaminaRecoverTime();
    // Each event fires only on a change and after its field is stored, so frequent ticks stay
    // silent between changes.
    if (current != currentStamina_) {
        currentStamina_ = current;
        onStamina_.Invoke(current);
    }
    if (next != nextRecover_) {
        nextRecover_ = next;
        onNextRecover_.Invoke(next);
    }
    if (all != allRecover_) {
        allRecover_ = all;
        onAllRecover_.Invoke(all);
    }
}

// Gives the second at which the last point is back, or 0 while there is overflow. If a point took
// 300 seconds, a start of 1000 and a maximum of 10 would give 4000. The time is stored even when
// no sink is there to receive it.
void UserDataManager::CalculateStaminaRecoverTime() {
    const UserStamina& s = *stamina_;
    // Unsigned 32-bit, as the notification's time is kept.
    staminaNotificationTime_ = s.OverflowStamina > 0 ? 0 : s.RecoverStartAt + maxStamina_ * kStaminaRecoverSeconds;
    if (auto* sink = WorldService<IStaminaRecoverTimeSink>()) sink->SetStaminaRecoverTime(staminaNotificationTime_);
}

}  // namespace Ovani::Utility
