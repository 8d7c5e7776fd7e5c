/*
 * Builds the player's collections from the user data and holds the current ones. Card and charm
 * rebuilds first collect the ids standing in decks, construct a new list with them, compare it
 * with the list before to record newly acquired ids, and only then replace the held pointer. The
 * item list is simply overwritten. Friend, rental and title lists are made afresh per call and
 * returned by value, with the master data chosen by master().
 */
#include "data/user/collections/UserCollections.h"

#include "data/master/MasterDataManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"

namespace Ovani::Utility {

UserCollections& UserDataManager::Collections() {
    // Has to be made as a shared object: BuildCardList takes weak_from_this, which would be empty
    // otherwise and leave the card list without event bonuses.
    if (!collections_) collections_ = std::make_shared<UserCollections>(*this);
    return *collections_;
}

const Master::MasterDataManager* UserCollections::master() const {
    // The flag tells a master set to null from one never set, so SetMaster(nullptr) really means
    // none and does not fall back to the instance.
    const Master::MasterDataManager* m = hasMaster_ ? master_ : Master::MasterDataManager::Instance();
    if (!m) Engine::Debug::LogWarning("[UserData] no master data: collections carry the user records only");
    return m;
}

namespace {

void CollectDeckIds(const UserDataManager& user, std::unordered_set<std::string>& cards, std::unordered_set<std::string>& charms) {
    // Cleared first, so that ids taken out of a deck disappear. A card used in several decks is
    // held once, and empty slots add no id.
    cards.clear();
    charms.clear();
    for (const auto& deck : user.UserDeckArray()) {
        if (!deck) continue;
        for (const auto& slot : deck->CardSlots) {
            if (!slot.UserCardId.empty()) cards.insert(slot.UserCardId);
            for (const auto& charm : slot.CharmSlots) {
                if (!charm.empty()) charms.insert(charm);
            }
        }
    }
}

// The ids of the next list that the previous one lacks (none for the first build).
template <class List, class Get, class IdOf>
std::vector<std::string> Added(const std::shared_ptr<List>& previous, const std::shared_ptr<List>& next, Get get, IdOf idOf) {
    std::vector<std::string> added;
    // Without an earlier list every id would look new. Ids that have vanished since are not
    // reported.
    if (!previous) return added;
    for (const auto& view : next->GetAll()) {
        if (!get(*previous, idOf(*view))) added.push_back(idOf(*view));
    }
    return added;
}

}  // namespace

void UserCollections::RebuildCardList() { BuildCardList(true); }

void UserCollections::BuildCardList(bool markAcquired) {
    CollectDeckIds(user_, deckCardIds_, deckCharmIds_);
    // The list before keeps the views of the cards that did not change, and its sort index.
    auto next = std::make_shared<ClientUserCardList>(user_.UserCards(), master(), user_.MyId(), deckCardIds_, cardSettings_,
                                                     [weak = weak_from_this()] {
                                                         auto self = weak.lock();
                                                         return self ? self->CurrentEventBonus() : EventBonusInfo{};
                                                     },
                                                     cards_.get());
    if (markAcquired) {
        auto added = Added(cards_, next, [](const ClientUserCardList& l, const std::string& id) { return l.GetCard(id); },
                           [](const ClientUserCard& c) { return c.UserCardId; });
        if (!added.empty()) user_.AddNewAcquiredUserCardIds(added);
    }
    // Replaced last, because both the construction and the comparison above still read the old
    // list. Code run by the acquired-ids call therefore still sees the old one.
    cards_ = std::move(next);
}

void UserCollections::RebuildCharmList() {
    CollectDeckIds(user_, deckCardIds_, deckCharmIds_);
    // Unlike the card list, this gets no earlier list to take views from.
    auto next = std::make_shared<ClientUserCharmList>(user_.UserCharms(), master(), deckCharmIds_, charmSettings_);
    auto added = Added(charms_, next, [](const ClientUserCharmList& l, const std::string& id) { return l.GetCharm(id); },
                       [](const ClientUserCharm& c) { return c.UserCharmId; });
    if (!added.empty()) user_.AddNewAcquiredUserCharmIds(added);
    charms_ = std::move(next);
}

// Assigned in place: a reference from clientUserItemList() stays valid but shows the new contents.
void UserCollections::RebuildItemList() { items_ = ClientUserItemList(user_.UserItems(), master()); }

void UserCollections::RebuildDeckMembership() {
    // The same cards and charms with new deck marks: nothing here is newly acquired.
    if (cards_) BuildCardList(false);
    if (charms_) {
        // Dropping the old list makes the rebuild count as a first build, so no charm is marked as
        // new. Cards use the flag instead, since their old list is still needed for its views.
        charms_.reset();
        RebuildCharmList();
    }
    // Needed when neither list exists yet; the rebuilds above refresh the ids only as part of
    // their own work.
    CollectDeckIds(user_, deckCardIds_, deckCharmIds_);
}

ClientUserFriendList UserCollections::GetFriendList(UserFriendListType type) const {
    static const std::vector<UserFriendInfo> none;
    const std::vector<UserFriendInfo>* source = &none;
    switch (type) {
        case UserFriendListType::ApprovalList: source = &user_.ReceivedRequestFriendInfos(); break;
        case UserFriendListType::ApplyingList: source = &user_.SendRequestFriendInfos(); break;
        case UserFriendListType::FriendList:
        // Both types read the same friends and differ only in the stored setting looked up below.
        case UserFriendListType::FormRentalList: source = &user_.FriendInfoList(); break;
        default: break;  // a number that names no list: an empty list (the setting lookup logs)
    }
    auto setting = friendSettings_.GetFilterSortSetting(type);
    return ClientUserFriendList(*source, setting ? *setting : UserFriendListFilterSortSetting{}, master(), user_.MyId());
}

ClientUserRentalCardList UserCollections::GetRentalCardList() const {
    auto setting = rentalSettings_.GetFilterSortSetting(UserRentalCardListType::FormRentalList);
    return ClientUserRentalCardList(user_.userRentalCardList(), *setting, master(), user_.MyId());
}

ClientUserTitleList UserCollections::GetTitleList() const {
    std::vector<ClientUserItemPtr> titles;
    // Titles come from the item list of the last rebuild, while the title in use is read from the
    // user data now.
    items_.GetItems(Master::ItemCategory::ProfileTitle, titles);
    return ClientUserTitleList(titles, user_.MyProfileTitleId(), master(),
                               [this](uint32_t id) { return user_.IsNewAcquiredProfileTitle(id); });
}

EventBonusInfo UserCollections::CurrentEventBonus() const {
    EventBonusInfo info;
    for (const auto* schedule : user_.GetRegularEventSchedules(user_.Now())) {
        // Set by the schedule itself, so an event without bonus cards still counts as open.
        info.isOpen = true;
        for (const auto& bonus : user_.GetRegularEventRewardBonusCardList(schedule->RegularEventId)) {
            // emplace leaves an existing entry alone, across events too: card 7 listed at 20 and
            // later at 50 keeps 20.
            info.bonusRateByCardId.emplace(bonus.CardId, bonus.BonusRate);  // the first row of a card wins
        }
    }
    return info;
}

}  // namespace Ovani::Utility
