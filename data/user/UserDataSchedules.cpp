// The daily schedules the user data keeps: each reply replaces its whole family, and the getters
// answer from the kept, sorted lists. A window holds a time when StartAt <= time <= EndAt.
#include <algorithm>

#include "data/user/UserDataManager.h"

namespace Ovani::Utility {

namespace {

// Both edges count: with StartAt 100 and EndAt 200, the times 100 and 200 hold and 201 does not.
// Two windows that share an edge therefore both hold at that value, and the order of the list
// decides which one a first-match getter returns.
template <class R>
bool Holds(const R& row, uint32_t t) {
    return row.StartAt <= t && t <= row.EndAt;
}

// Stable, so rows with the same Id stay in reply order and FirstById then picks the one the reply
// listed first.
template <class R>
void SortById(std::vector<R>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const R& a, const R& b) { return a.Id < b.Id; });
}

// A linear scan that does not rely on the rows being sorted, so it also serves the events, which
// are kept in reply order. The pointer aims into the given vector and is good only until that
// vector is replaced or changed.
template <class R>
const R* FirstById(const std::vector<R>& rows, uint32_t id) {
    for (const auto& r : rows) {
        if (r.Id == id) return &r;
    }
    return nullptr;
}

// Takes the rows by value, so the sort works on a copy and the kept list stays in reply order.
// Highest Priority comes first; equal priorities keep the order they had.
template <class R>
std::vector<R> ByPriority(std::vector<R> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const R& a, const R& b) { return a.Priority > b.Priority; });
    return rows;
}

// Copies the matching rows in their kept order; an event without rows gives an empty list.
template <class R>
std::vector<R> OfEvent(const std::vector<R>& rows, uint32_t eventId) {
    std::vector<R> out;
    for (const auto& r : rows) {
        if (r.RegularEventId == eventId) out.push_back(r);
    }
    return out;
}

}  // namespace

// Replaces the quest family as a whole. Pointers handed out earlier by the quest getters aim into
// the old vectors and must not be used after this call.
void UserDataManager::SetQuestDailySchedule(std::vector<Master::QuestGroupSchedule> schedules,
                                            std::vector<Master::QuestGroup> groups, std::vector<Master::Quest> quests) {
    SortById(schedules);
    SortById(groups);
    SortById(quests);
    questSchedules_ = std::move(schedules);
    questGroupRows_ = std::move(groups);
    questRows_ = std::move(quests);
    // The index holds pointers into questGroupRows_, so it has to be rebuilt after the new rows
    // are in place. Entries left from the previous reply would point at freed rows. Since the rows
    // are already sorted by Id, each category's list starts out in Id order too.
    groupsByCategory_.clear();
    for (const auto& g : questGroupRows_) groupsByCategory_[g.QuestCategory].push_back(&g);
    hasQuestSchedule_ = true;
}

const Master::Quest* UserDataManager::GetQuest(uint32_t questId) const { return FirstById(questRows_, questId); }

const Master::QuestGroup* UserDataManager::GetQuestGroup(uint32_t groupId) const {
    return FirstById(questGroupRows_, groupId);
}

// A group may have several windows. The rows are sorted by Id, so when two of them hold the same
// time the lower Id wins. Null when no window of the group holds it.
const Master::QuestGroupSchedule* UserDataManager::GetQuestGroupSchedule(uint32_t questGroupId, uint32_t time) const {
    for (const auto& s : questSchedules_) {
        if (s.QuestGroupId == questGroupId && Holds(s, time)) return &s;
    }
    return nullptr;
}

// An unknown group gives an empty list, not an error. The pointers are good until the next quest
// reply.
std::vector<const Master::Quest*> UserDataManager::GetQuestList(uint32_t questGroupId) const {
    std::vector<const Master::Quest*> out;
    for (const auto& q : questRows_) {
        if (q.GroupId == questGroupId) out.push_back(&q);
    }
    // Highest Difficulty first, and within one difficulty the highest Id first. Quests as
    // (Difficulty, Id) of (2, 5), (1, 9), (2, 7) come out as 7, 5, 9.
    std::sort(out.begin(), out.end(), [](const Master::Quest* a, const Master::Quest* b) {
        return a->Difficulty != b->Difficulty ? a->Difficulty > b->Difficulty : a->Id > b->Id;
    });
    return out;
}

// None means that no group has this category. A returned list is never empty, because an entry of
// the index is only created together with its first group.
std::optional<std::vector<const Master::QuestGroup*>> UserDataManager::GetModeSelectQuestGroupList(
    int32_t questCategory) const {
    auto it = groupsByCategory_.find(questCategory);
    if (it == groupsByCategory_.end()) return std::nullopt;
    // A copy of the pointer list, so that sorting for display leaves the index as it was.
    std::vector<const Master::QuestGroup*> out = it->second;
    // Highest DisplayPriority first. Ties go to the lower Id, the opposite of the tie rule in
    // GetQuestList.
    std::sort(out.begin(), out.end(), [](const Master::QuestGroup* a, const Master::QuestGroup* b) {
        return a->DisplayPriority != b->DisplayPriority ? a->DisplayPriority > b->DisplayPriority : a->Id < b->Id;
    });
    return out;
}

// A group is new while at least one of its quests has no user record. A record with no clears is
// enough to make a quest no longer new. A group without quests is not new.
bool UserDataManager::IsNewQuestGroup(uint32_t questGroupId) const {
    const auto quests = GetQuestList(questGroupId);
    return std::any_of(quests.begin(), quests.end(), [&](const Master::Quest* q) { return !GetUserQuest(q->Id); });
}

// Each quest needs a user record with a ClearCount other than 0; a missing record fails the test.
// For a group without quests the answer is true, as std::all_of gives for an empty range.
bool UserDataManager::IsALLClearQuestGroup(uint32_t questGroupId) const {
    const auto quests = GetQuestList(questGroupId);
    return std::all_of(quests.begin(), quests.end(), [&](const Master::Quest* q) {
        const UserQuest* mine = GetUserQuest(q->Id);
        return mine && mine->ClearCount != 0;
    });
}

// Stricter than the clear test: the best rank on record must be exactly SRank for each quest. A
// group without quests gives true here as well.
bool UserDataManager::IsALLClearRankSQuestGroup(uint32_t questGroupId) const {
    const auto quests = GetQuestList(questGroupId);
    return std::all_of(quests.begin(), quests.end(), [&](const Master::Quest* q) {
        const UserQuest* mine = GetUserQuest(q->Id);
        return mine && mine->BestClearRank == QuestClearRank::SRank;
    });
}

// The optional is tested first, so a category without groups answers false and the list is not
// touched.
bool UserDataManager::IsCategoryNewQuest(int32_t questCategory) const {
    const auto groups = GetModeSelectQuestGroupList(questCategory);
    return groups && std::any_of(groups->begin(), groups->end(),
                                 [&](const Master::QuestGroup* g) { return IsNewQuestGroup(g->Id); });
}

void UserDataManager::SetBannerDailySchedule(std::vector<Master::HomeBanner> homeBanners,
                                             std::vector<Master::ShopBanner> shopBanners) {
    homeBanners_ = std::move(homeBanners);
    shopBanners_ = std::move(shopBanners);
}

// No time is checked here: the result holds all banners of the last reply, including ones outside
// their window if the reply contained such rows.
std::vector<Master::HomeBanner> UserDataManager::GetHomeBannes() const { return ByPriority(homeBanners_); }
std::vector<Master::ShopBanner> UserDataManager::GetShopBanners() const { return ByPriority(shopBanners_); }

void UserDataManager::SetHomeDailySchedule(std::vector<Master::HomeUiSetting> settings,
                                           std::vector<Master::HomeAdventureGroup> adventures,
                                           std::vector<Master::LoadingTipsGroup> tipsGroups,
                                           std::vector<Master::LoadingTip> tips) {
    // Latest EndAt first. GetCurrentHomeUISetting depends on this order twice: among overlapping
    // windows it takes the one ending last, and its fallback is the last element.
    std::stable_sort(settings.begin(), settings.end(),
                     [](const Master::HomeUiSetting& a, const Master::HomeUiSetting& b) { return a.EndAt > b.EndAt; });
    homeSettings_ = std::move(settings);
    homeAdventures_ = std::move(adventures);
    tipsGroups_ = std::move(tipsGroups);
    // Cleared first because emplace does not overwrite: without this, a tip of the previous reply
    // would win over a new one with the same Id. Within one reply, the first row of an Id is kept.
    tips_.clear();
    for (auto& t : tips) tips_.emplace(t.Id, std::move(t));
}

// Null until the first home reply; after a reply without settings it is a pointer to an empty
// list.
const std::vector<Master::HomeUiSetting>* UserDataManager::GetHomeUISettings() const {
    return homeSettings_ ? &*homeSettings_ : nullptr;
}

// Null only when there are no settings at all. With settings ending at 300, 200 and 100 and none
// holding the current time, the one ending at 100 is returned, so a caller may get a setting whose
// window is not open.
const Master::HomeUiSetting* UserDataManager::GetCurrentHomeUISetting() const {
    if (!homeSettings_ || homeSettings_->empty()) return nullptr;
    const uint32_t now = Now();
    for (const auto& s : *homeSettings_) {
        if (Holds(s, now)) return &s;
    }
    return &homeSettings_->back();  // the one ending earliest
}

// The caller's list is emptied first, so an unknown group leaves it empty. Rows keep the reply
// order.
void UserDataManager::GetHomeAdventureGroups(uint32_t groupId, std::vector<Master::HomeAdventureGroup>& list) const {
    list.clear();
    for (const auto& a : homeAdventures_) {
        if (a.HomeAdventureGroupId == groupId) list.push_back(a);
    }
}

void UserDataManager::GetLoadingTipsGroups(uint32_t groupId, std::vector<Master::LoadingTipsGroup>& list) const {
    list.clear();
    for (const auto& t : tipsGroups_) {
        if (t.LoadingTipsGroupId == groupId) list.push_back(t);
    }
}

const Master::LoadingTip* UserDataManager::GetLoadingTip(uint32_t id) const {
    auto it = tips_.find(id);
    return it == tips_.end() ? nullptr : &it->second;
}

// Unlike the quest rows, these lists are not sorted; the first-match getters below go by reply
// order.
void UserDataManager::SetRegularEventDailySchedule(std::vector<Master::RegularEventSchedule> schedules,
                                                   std::vector<Master::RegularEvent> events,
                                                   std::vector<Master::RegularEventWarmupRound> warmups,
                                                   std::vector<Master::RegularEventItem> items,
                                                   std::vector<Master::RegularEventRewardBonusCard> bonusCards,
                                                   std::vector<Master::RegularEventPickUpCard> pickUps) {
    eventSchedules_ = std::move(schedules);
    events_ = std::move(events);
    eventWarmups_ = std::move(warmups);
    eventItems_ = std::move(items);
    eventBonusCards_ = std::move(bonusCards);
    eventPickUps_ = std::move(pickUps);
}

const Master::RegularEvent* UserDataManager::GetRegularEvent(uint32_t id) const { return FirstById(events_, id); }

// Ignores time: for an event with several schedules this is the first of the reply, open or not.
// Use IsOpenRegularEvent to learn whether one is open now.
const Master::RegularEventSchedule* UserDataManager::GetRegularEventSchedule(uint32_t regularEventId) const {
    for (const auto& s : eventSchedules_) {
        if (s.RegularEventId == regularEventId) return &s;
    }
    return nullptr;
}

// Can hold several events, and one event more than once if its windows overlap. The pointers are
// good until the next event reply.
std::vector<const Master::RegularEventSchedule*> UserDataManager::GetRegularEventSchedules(uint32_t time) const {
    std::vector<const Master::RegularEventSchedule*> out;
    for (const auto& s : eventSchedules_) {
        if (Holds(s, time)) out.push_back(&s);
    }
    return out;
}

// Checks all schedules of the event, so a later window counts even when the first one has passed.
bool UserDataManager::IsOpenRegularEvent(uint32_t regularEventId) const {
    const uint32_t now = Now();
    return std::any_of(eventSchedules_.begin(), eventSchedules_.end(), [&](const Master::RegularEventSchedule& s) {
        return s.RegularEventId == regularEventId && Holds(s, now);
    });
}

// True when a schedule of whichever event holds the current time.
bool UserDataManager::IsOpenRegularEvent() const { return !GetRegularEventSchedules(Now()).empty(); }

std::vector<Master::RegularEventWarmupRound> UserDataManager::GetRegularEventWarmupRoundList(uint32_t id) const {
    return OfEvent(eventWarmups_, id);
}
std::vector<Master::RegularEventPickUpCard> UserDataManager::GetRegularEventPickUpCardList(uint32_t id) const {
    return OfEvent(eventPickUps_, id);
}
std::vector<Master::RegularEventItem> UserDataManager::GetRegularEventEventItemList(uint32_t id) const {
    return OfEvent(eventItems_, id);
}
std::vector<Master::RegularEventRewardBonusCard> UserDataManager::GetRegularEventRewardBonusCardList(uint32_t id) const {
    return OfEvent(eventBonusCards_, id);
}

}  // namespace Ovani::Utility

namespace Ovani::Utility {

namespace {

// Rows grouped by a key, each group in reply order.
template <class R, class K>
std::map<uint32_t, std::vector<R>> GroupBy(const std::vector<R>& rows, K key) {
    std::map<uint32_t, std::vector<R>> out;
    // The group is created with its first row, so no key ever maps to an empty list.
    for (const auto& r : rows) out[key(r)].push_back(r);
    return out;
}

// One row per key: the first of the reply wins.
template <class R, class K>
std::map<uint32_t, R> IndexBy(const std::vector<R>& rows, K key) {
    std::map<uint32_t, R> out;
    for (const auto& r : rows) out.emplace(key(r), r);
    return out;
}

// Looks up without inserting, which operator[] would do, and so works on a const map. The result
// type follows the map: a row for IndexBy maps, a whole list for GroupBy maps. The pointer is good
// until the map is replaced.
template <class M>
auto Find(const M& map, uint32_t key) -> const typename M::mapped_type* {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// The reply is const, so its lists are copied into the by-value parameters and the setter moves
// those copies on. The other Apply methods work the same way.
void UserDataManager::ApplyQuestDailySchedule(const Master::QuestDailyScheduleResponse& reply) {
    SetQuestDailySchedule(reply.QuestGroupSchedules, reply.QuestGroups, reply.Quests);
}

// One reply feeds two families, so both setters must run for the gacha and box gacha data to stay
// in step.
void UserDataManager::ApplyGachaDailySchedule(const Master::GachaDailyScheduleResponse& reply) {
    SetGachaDailySchedule(reply.GachaEvents, reply.Gachas, reply.GachaTrades, reply.GachaPickups, reply.GachaGainItemSets);
    SetBoxGachaDailySchedule(reply.BoxGachaSchedules, reply.BoxGachas, reply.BoxGachaSteps, reply.BoxGachaLotteries,
                             reply.BoxGachaTrades);
}

void UserDataManager::ApplyRegularEventDailySchedule(const Master::RegularEventDailyScheduleResponse& reply) {
    SetRegularEventDailySchedule(reply.RegularEventSchedules, reply.RegularEvents, reply.RegularEventWarmupRounds,
                                 reply.RegularEventItems, reply.RegularEventRewardBonusCards, reply.RegularEventPickUpCards);
}

void UserDataManager::ApplyShopDailySchedule(const Master::ShopDailyScheduleResponse& reply) {
    SetShopDailySchedule(reply.ShopCategories, reply.ShopTrades, reply.ShopTradeEvents, reply.ShopCostItemSets,
                         reply.ShopGainItemSets);
}

void UserDataManager::ApplyBannerDailySchedule(const Master::BannerDailyScheduleResponse& reply) {
    SetBannerDailySchedule(reply.HomeBanners, reply.ShopBanners);
}

void UserDataManager::ApplyHomeDailySchedule(const Master::HomeDailyScheduleResponse& reply) {
    SetHomeDailySchedule(reply.HomeUiSettings, reply.HomeAdventureGroups, reply.LoadingTipsGroups, reply.LoadingTips);
}

void UserDataManager::SetGachaDailySchedule(std::vector<Master::GachaEvent> events, std::vector<Master::Gacha> gachas,
                                            std::vector<Master::GachaTrade> trades,
                                            std::vector<Master::GachaPickup> pickups,
                                            std::vector<Master::GachaGainItemSet> gainItemSets) {
    gachaEvents_ = std::move(events);
    // Keyed by GroupId, not by the gacha's own id: of two gachas with GroupId 5, only the first of
    // the reply is kept.
    gachasByGroup_ = IndexBy(gachas, [](const Master::Gacha& g) { return g.GroupId; });
    gachaTrades_ = GroupBy(trades, [](const Master::GachaTrade& t) { return t.GroupId; });
    gachaPickups_ = GroupBy(pickups, [](const Master::GachaPickup& p) { return p.GroupId; });
    gachaGainItemSets_ = std::move(gainItemSets);
    hasGachaSchedule_ = true;
}

void UserDataManager::GetGachaEventList(std::vector<Master::GachaEvent>& list) const {
    // Before the first gacha reply the caller's list is left untouched, not emptied.
    // GetShopCategoryList differs: it empties the list in that case.
    if (!hasGachaSchedule_) return;
    list.clear();
    const uint32_t now = Now();
    for (const auto& e : gachaEvents_) {
        if (Holds(e, now)) list.push_back(e);
    }
    // Compared as values: a difference of priorities far apart would overflow 32 bits.
    std::sort(list.begin(), list.end(), [](const Master::GachaEvent& a, const Master::GachaEvent& b) {
        return a.DisplayPriority > b.DisplayPriority;
    });
}

const Master::Gacha* UserDataManager::GetGacha(uint32_t groupId) const { return Find(gachasByGroup_, groupId); }
const std::vector<Master::GachaTrade>* UserDataManager::GetGachaTrades(uint32_t groupId) const {
    return Find(gachaTrades_, groupId);
}
const std::vector<Master::GachaPickup>* UserDataManager::GetGachaPickups(uint32_t groupId) const {
    return Find(gachaPickups_, groupId);
}

void UserDataManager::SetBoxGachaDailySchedule(std::vector<Master::BoxGachaSchedule> schedules,
                                               std::vector<Master::BoxGacha> boxGachas,
                                               std::vector<Master::BoxGachaStep> steps,
                                               std::vector<Master::BoxGachaLottery> lotteries,
                                               std::vector<Master::BoxGachaTrade> trades) {
    boxGachaSchedules_ = std::move(schedules);
    boxGachaRows_ = IndexBy(boxGachas, [](const Master::BoxGacha& b) { return b.Id; });
    boxGachaSteps_ = GroupBy(steps, [](const Master::BoxGachaStep& s) { return s.BoxGachaId; });
    // Sorted after grouping, so that each box gacha's steps read in StepNumber order whatever
    // order the reply had.
    for (auto& [id, list] : boxGachaSteps_) {
        std::stable_sort(list.begin(), list.end(), [](const Master::BoxGachaStep& a, const Master::BoxGachaStep& b) {
            return a.StepNumber < b.StepNumber;
        });
    }
    // Lotteries hang on a step's id, not on the box gacha: a caller goes from box gacha to steps
    // and from each step to its lotteries.
    boxGachaLotteries_ = GroupBy(lotteries, [](const Master::BoxGachaLottery& l) { return l.BoxGachaStepId; });
    boxGachaTrades_ = GroupBy(trades, [](const Master::BoxGachaTrade& t) { return t.GroupId; });
    // Lowest Count first within each trade group; equal counts keep the reply order.
    for (auto& [id, list] : boxGachaTrades_) {
        std::stable_sort(list.begin(), list.end(),
                         [](const Master::BoxGachaTrade& a, const Master::BoxGachaTrade& b) { return a.Count < b.Count; });
    }
}

const Master::BoxGacha* UserDataManager::GetBoxGacha(uint32_t id) const { return Find(boxGachaRows_, id); }

// The schedules are kept in reply order, so among overlapping windows of one box gacha the first
// of the reply wins.
const Master::BoxGachaSchedule* UserDataManager::GetBoxGachaSchedule(uint32_t boxGachaId, uint32_t time) const {
    for (const auto& s : boxGachaSchedules_) {
        if (s.BoxGachaId == boxGachaId && Holds(s, time)) return &s;
    }
    return nullptr;
}

const std::vector<Master::BoxGachaTrade>* UserDataManager::GetBoxGachaTrades(uint32_t groupId) const {
    return Find(boxGachaTrades_, groupId);
}
const std::vector<Master::BoxGachaStep>* UserDataManager::GetBoxGachaSteps(uint32_t boxGachaId) const {
    return Find(boxGachaSteps_, boxGachaId);
}
const std::vector<Master::BoxGachaLottery>* UserDataManager::GetBoxGachaLotteries(uint32_t stepId) const {
    return Find(boxGachaLotteries_, stepId);
}

void UserDataManager::SetShopDailySchedule(std::vector<Master::ShopCategory> categories,
                                           std::vector<Master::ShopTrade> trades,
                                           std::vector<Master::ShopTradeEvent> tradeEvents,
                                           std::vector<Master::ShopCostItemSet> costSets,
                                           std::vector<Master::ShopGainItemSet> gainSets) {
    shopCategories_ = IndexBy(categories, [](const Master::ShopCategory& c) { return c.Id; });
    shopTradeRows_ = IndexBy(trades, [](const Master::ShopTrade& t) { return t.Id; });
    // The same rows are kept twice, by own Id and by category. A repeated Id is dropped from the
    // first map but stays in the category's list. Both maps must be rebuilt together, or the
    // lookup and the list would disagree.
    shopTradeEvents_ = IndexBy(tradeEvents, [](const Master::ShopTradeEvent& e) { return e.Id; });
    shopEventsByCategory_ = GroupBy(tradeEvents, [](const Master::ShopTradeEvent& e) { return e.ShopCategoryId; });
    shopCostSets_ = IndexBy(costSets, [](const Master::ShopCostItemSet& c) { return c.ItemSetId; });
    shopGainSets_ = IndexBy(gainSets, [](const Master::ShopGainItemSet& g) { return g.ItemSetId; });
    hasShopSchedule_ = true;
}

void UserDataManager::GetShopCategoryList(std::vector<Master::ShopCategory>& list) const {
    list.clear();
    if (!hasShopSchedule_) return;
    const uint32_t now = Now();
    for (const auto& [id, c] : shopCategories_) {
        // Categories shown with the gacha point cost are left out of the list even while open;
        // GetShopCategory still finds them by id.
        if (Holds(c, now) && c.DisplayCostItemCategory != Master::ShopCategory::kGachaPointItemCategory) list.push_back(c);
    }
    // Highest DisplayPriority first; the order of equal priorities is not fixed, since std::sort
    // is not stable.
    std::sort(list.begin(), list.end(), [](const Master::ShopCategory& a, const Master::ShopCategory& b) {
        return a.DisplayPriority > b.DisplayPriority;
    });
}

void UserDataManager::GetShopTradeEventList(uint32_t shopCategoryId, std::vector<Master::ShopTradeEvent>& list) const {
    list.clear();
    // Needs no check of hasShopSchedule_: before the first reply the map is empty and the lookup
    // gives null, which leaves the list empty.
    const auto* events = Find(shopEventsByCategory_, shopCategoryId);
    if (!events) return;
    const uint32_t now = Now();
    for (const auto& e : *events) {
        if (Holds(e, now)) list.push_back(e);
    }
}

// The lookups by id ignore the time windows, so they also return rows that are not open now. Null
// for an unknown id.
const Master::ShopCategory* UserDataManager::GetShopCategory(uint32_t id) const { return Find(shopCategories_, id); }
const Master::ShopTradeEvent* UserDataManager::GetShopTradeEvent(uint32_t id) const { return Find(shopTradeEvents_, id); }
const Master::ShopTrade* UserDataManager::GetShopTrade(uint32_t id) const { return Find(shopTradeRows_, id); }
const Master::ShopCostItemSet* UserDataManager::GetShopCostItemSet(uint32_t itemSetId) const {
    return Find(shopCostSets_, itemSetId);
}
const Master::ShopGainItemSet* UserDataManager::GetShopGainItemSet(uint32_t itemSetId) const {
    return Find(shopGainSets_, itemSetId);
}

}  // namespace Ovani::Utility
