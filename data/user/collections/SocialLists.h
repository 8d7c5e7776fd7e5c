#pragma once
// The other players' cards a screen lists: the rental cards offered for a battle and the friends
// (or friend requests) with their showcase cards, each filtered and ordered by its setting.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/user/UserRecords.h"
#include "data/user/collections/ClientUserCard.h"
#include "data/user/collections/FilterSortSettings.h"

namespace Ovani::Master {
class MasterDataManager;
}

namespace Ovani::Utility {

struct ClientUserRentalCard {
    std::shared_ptr<const UserRentalCard> Record;
    ClientUserCardPtr Card;
};

class ClientUserRentalCardList {
public:
    ClientUserRentalCardList(const std::vector<UserRentalCard>& records, const UserRentalCardListFilterSortSetting& setting,
                             const Master::MasterDataManager* master, std::string_view myId);
    const std::vector<ClientUserRentalCard>& sortedRentalCardList() const { return sorted_; }

private:
    std::vector<ClientUserRentalCard> sorted_;
};

struct ClientUserFriend {
    std::shared_ptr<const UserFriendInfo> Info;
    ClientUserCardPtr Card;
};

class ClientUserFriendList {
public:
    ClientUserFriendList(const std::vector<UserFriendInfo>& friends, const UserFriendListFilterSortSetting& setting,
                         const Master::MasterDataManager* master, std::string_view myId);
    const std::vector<ClientUserFriend>& SortedFriendList() const { return sorted_; }
    // Players that passed the filter, each once (the Ability sort's extra rows are not counted).
    int32_t SortedFriendCount() const { return count_; }

private:
    std::vector<ClientUserFriend> sorted_;
    int32_t count_ = 0;
};

}  // namespace Ovani::Utility
