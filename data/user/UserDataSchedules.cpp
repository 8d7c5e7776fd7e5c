// The daily schedules the user data keeps: each reply replaces its whole family, and the getters
// answer from the kept, sorted lists. A window holds a time when StartAt <= time <= EndAt.
#include <algorithm>

#include "data/user/UserDataManager.h"

namespace Ovani::Utility {

namespace {

template <class R>
bool Holds(const R& row, uint32_t t) {
    return row.StartAt <= t && t <= row.EndAt;
}

template <class R>
void SortById(std::vector<R>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const R& a, const R& b) { return a.Id < b.Id; });
}

template <class R>
const R* FirstById(const std::vector<R>& rows, uint32_t id) {
    for (const auto& r : rows) {
        if (r.Id == id) return &r;
    }
    return nullptr;
}

template <class R>
std::vector<R> ByPriority(std::vector<R> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const R& a, const R& b) { return a.Priority > b.Priority; });
    return rows;
}

template <class R>
std::vector<R> OfEvent(const std::vector<R>& rows, uint32_t eventId) {
    std::vector<R> out;
    for (const auto& r : rows) {
        if (r.RegularEventId == eventId) out.push_back(r);
    }
    return out;
}

}  // namespace

void UserDataManager::SetQuestDailySchedule(std::vector<Master::QuestGroupSchedule> schedules,
                                            std::vector<Master::QuestGroup> groups, std::vector<Master::Quest> quests) {
    SortById(schedules);
    SortById(groups);
    SortById(quests);
    questSchedules_ = std::move(schedules);
    questGroupRows_ = std::move(groups);
    questRows_ = std::move(quests);
    groupsByCategory_.clear();
    for (const auto& g : questGroupRows_) groupsByCategory_[g.QuestCategory].push_back(&g);
    hasQuestSchedule_ = true;
}

const Master::Quest* UserDataManager::GetQuest(uint32_t questId) const { return FirstById(questRows_, questId); }

const Master::QuestGroup* UserDataManager::GetQuestGroup(uint32_t groupId) const {
    return FirstById(questGroupRows_, groupId);
}

const Master::QuestGroupSchedule* UserDataManager::GetQuestGroupSchedule(uint32_t questGroupId, uint32_t time) const {
    for (const auto& s : questSchedules_) {
        if (s.QuestGroupId == questGroupId && Holds(s, time)) return &s;
    }
    return nullptr;
}

std::vector<const Master::Quest*> UserDataManager::GetQuestList(uint32_t questGroupId) const {
    std::vector<const Master::Quest*> out;
    for (const auto& q : questRows_) {
        if (q.GroupId == questGroupId) out.push_back(&q);
    }
    std::sort(out.begin(), out.end(), [](const Master::Quest* a, const Master::Quest* b) {
        return a->Difficulty != b->Difficulty ? a->Difficulty > b->Difficulty : a->Id > b->Id;
    });
    return out;
}

std::optional<std::vector<const Master::QuestGroup*>> UserDataManager::GetModeSelectQuestGroupList(
    int32_t questCategory) const {
    auto it = groupsByCategory_.find(questCategory);
    if (it == groupsByCategory_.end()) return std::nullopt;
    std::vector<const Master::QuestGroup*> out = it->second;
    std::sort(out.begin(), out.end(), [](const Master::QuestGroup* a, const Master::QuestGroup* b) {
        return a->DisplayPriority != b->DisplayPriority ? a->DisplayPriority > b->DisplayPriority : a->Id < b->Id;
    });
    return out;
}

void UserDataManager::SetBannerDailySchedule(std::vector<Master::HomeBanner> homeBanners,
                                             std::vector<Master::ShopBanner> shopBanners) {
    homeBanners_ = std::move(homeBanners);
    shopBanners_ = std::move(shopBanners);
}

std::vector<Master::HomeBanner> UserDataManager::GetHomeBannes() const { return ByPriority(homeBanners_); }
std::vector<Master::ShopBanner> UserDataManager::GetShopBanners() const { return ByPriority(shopBanners_); }

void UserDataManager::SetHomeDailySchedule(std::vector<Master::HomeUiSetting> settings,
                                           std::vector<Master::HomeAdventureGroup> adventures,
                                           std::vector<Master::LoadingTipsGroup> tipsGroups,
                                           std::vector<Master::LoadingTip> tips) {
    std::stable_sort(settings.begin(), settings.end(),
                     [](const Master::HomeUiSetting& a, const Master::HomeUiSetting& b) { return a.EndAt > b.EndAt; });
    homeSettings_ = std::move(settings);
    homeAdventures_ = std::move(adventures);
    tipsGroups_ = std::move(tipsGroups);
    tips_.clear();
    for (auto& t : tips) tips_.emplace(t.Id, std::move(t));
}

const std::vector<Master::HomeUiSetting>* UserDataManager::GetHomeUISettings() const {
    return homeSettings_ ? &*homeSettings_ : nullptr;
}

const Master::HomeUiSetting* UserDataManager::GetCurrentHomeUISetting() const {
    if (!homeSettings_ || homeSettings_->empty()) return nullptr;
    const uint32_t now = Now();
    for (const auto& s : *homeSettings_) {
        if (Holds(s, now)) return &s;
    }
    return &homeSettings_->back();  // the one ending earliest
}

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

const Master::RegularEventSchedule* UserDataManager::GetRegularEventSchedule(uint32_t regularEventId) const {
    for (const auto& s : eventSchedules_) {
        if (s.RegularEventId == regularEventId) return &s;
    }
    return nullptr;
}

std::vector<const Master::RegularEventSchedule*> UserDataManager::GetRegularEventSchedules(uint32_t time) const {
    std::vector<const Master::RegularEventSchedule*> out;
    for (const auto& s : eventSchedules_) {
        if (Holds(s, time)) out.push_back(&s);
    }
    return out;
}

bool UserDataManager::IsOpenRegularEvent(uint32_t regularEventId) const {
    const uint32_t now = Now();
    return std::any_of(eventSchedules_.begin(), eventSchedules_.end(), [&](const Master::RegularEventSchedule& s) {
        return s.RegularEventId == regularEventId && Holds(s, now);
    });
}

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
