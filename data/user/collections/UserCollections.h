#pragma once
// The player's client collections, kept current from the user data: the card, charm and item
// lists with their stored filter and sort settings, the ids of the cards and charms standing in
// decks, and the lists built on demand (rentals, friends, titles). The user data rebuilds them
// whenever it replaces cards, charms, items or decks; a refetch of any of those lands here
// through the same setters.
#include <memory>
#include <string>
#include <unordered_set>

#include "data/user/collections/ClientUserCard.h"
#include "data/user/collections/ClientUserCharm.h"
#include "data/user/collections/ClientUserItem.h"
#include "data/user/collections/SocialLists.h"

namespace Ovani::Master {
class MasterDataManager;
}

namespace Ovani::Utility {

class UserDataManager;

// Made by the user data and owned by it (shared, so that a list a screen still holds can tell the
// collections are gone).
class UserCollections : public std::enable_shared_from_this<UserCollections> {
public:
    explicit UserCollections(UserDataManager& user) : user_(user) {}

    // The master the views are built from; by default the scene's master data manager.
    void SetMaster(const Master::MasterDataManager* master) { master_ = master; hasMaster_ = true; }

    // ----- rebuilds (called by the user data's setters) -----
    // Ids not in the previous list are recorded as newly acquired; the first build (sign-in)
    // marks none.
    void RebuildCardList();
    void RebuildCharmList();
    void RebuildItemList();
    // Deck membership changed: both lists are rebuilt when they exist.
    void RebuildDeckMembership();

    // ----- lists -----
    // None before the first build.
    const std::shared_ptr<ClientUserCardList>& clientUserCardList() const { return cards_; }
    const std::shared_ptr<ClientUserCharmList>& clientUserCharmList() const { return charms_; }
    const ClientUserItemList& clientUserItemList() const { return items_; }
    const std::unordered_set<std::string>& DeckUserCardIds() const { return deckCardIds_; }
    const std::unordered_set<std::string>& DeckUserCharmIds() const { return deckCharmIds_; }

    ClientUserCardListFilterSortSettingList& CardListFilterSortSettingList() { return *cardSettings_; }
    ClientUserCharmListFilterSortSettingList& CharmListFilterSortSettingList() { return *charmSettings_; }
    UserRentalCardFilterSortSettingList& RentalCardFilterSortSettingList() { return rentalSettings_; }
    UserFriendListFilterSortSettingList& FriendListFilterSortSettingList() { return friendSettings_; }

    // A new list over the received requests (ApprovalList), the sent ones (ApplyingList) or the
    // friends (FriendList, FormRentalList), with that type's stored setting.
    ClientUserFriendList GetFriendList(UserFriendListType type) const;
    // The user data's rental cards with the FormRentalList setting.
    ClientUserRentalCardList GetRentalCardList() const;
    // The held titles, the set one from the player's profile.
    ClientUserTitleList GetTitleList() const;

    // The regular event open now and its bonus cards, as the event filter and sort read it.
    EventBonusInfo CurrentEventBonus() const;

private:
    const Master::MasterDataManager* master() const;
    // Ids new since the list before are recorded as acquired when markAcquired.
    void BuildCardList(bool markAcquired);

    UserDataManager& user_;
    const Master::MasterDataManager* master_ = nullptr;
    bool hasMaster_ = false;
    std::shared_ptr<ClientUserCardList> cards_;
    std::shared_ptr<ClientUserCharmList> charms_;
    ClientUserItemList items_;
    std::unordered_set<std::string> deckCardIds_, deckCharmIds_;
    std::shared_ptr<ClientUserCardListFilterSortSettingList> cardSettings_ = std::make_shared<ClientUserCardListFilterSortSettingList>();
    std::shared_ptr<ClientUserCharmListFilterSortSettingList> charmSettings_ =
        std::make_shared<ClientUserCharmListFilterSortSettingList>();
    UserRentalCardFilterSortSettingList rentalSettings_;
    UserFriendListFilterSortSettingList friendSettings_;
};

}  // namespace Ovani::Utility
