/*
 * Maps a notify id to a newly made request that reads the matching part of the user data again.
 * The request is created here but not sent, which is left to the caller; the user area's replies
 * then reach the user data through the request's own ResponseCallback.
 */
#include "net/api/notify/NotifyRefetcher.h"

#include "net/api/friend/FriendRequests.h"
#include "net/api/user/UserDataRequests.h"
#include "net/api/user/UserRequests.h"

namespace Ovani::Api::Notify {

std::shared_ptr<Network::GameRequestCore> CatalogueNotifyRefetcher::CreateRefetch(NotifyId id) {
    switch (id) {
        // This one reply holds both the account and the profile, so the one notify refreshes the
        // two together.
        case NotifyId::UpdateUser: return std::make_shared<User::UserGetRequest>();
        case NotifyId::UpdateUserItem: return std::make_shared<User::UserItemGetListRequest>();
        // The reply also carries the max graded card ids, so cards need no second refetch. Charms
        // differ: their max graded ids have a notify and a request of their own,
        // UpdateMaxGradeCharm below.
        case NotifyId::UpdateUserCard: return std::make_shared<User::UserCardGetListRequest>();
        case NotifyId::UpdateUserStamina: return std::make_shared<User::UserStaminaGetRequest>();
        case NotifyId::UpdateUserQuest: return std::make_shared<User::UserQuestGetListRequest>();
        case NotifyId::UpdateUserScenario: return std::make_shared<User::UserScenarioGetListRequest>();
        case NotifyId::UpdateUserBoxGacha: return std::make_shared<User::UserBoxGachaGetListRequest>();
        case NotifyId::UpdateUserPresentBox: return std::make_shared<User::UserPresentBoxGetListRequest>();
        case NotifyId::UpdateUserSpecialBox: return std::make_shared<User::UserSpecialBoxGetRequest>();
        case NotifyId::UpdateUserCharm: return std::make_shared<User::UserCharmGetListRequest>();
        case NotifyId::FriendReloadList: return std::make_shared<Friend::FriendGetListRequest>();
        case NotifyId::UpdateUserMyCard: return std::make_shared<User::UserMyCardGetRequest>();
        case NotifyId::UpdateUserKizunaReward: return std::make_shared<User::UserKizunaRewardGetInfoRequest>();
        case NotifyId::UpdateMaxGradeCharm: return std::make_shared<User::UserCharmMaxGradedRequest>();
        case NotifyId::UpdateUserRentalReward: return std::make_shared<User::UserRentalRewardGetListRequest>();
        case NotifyId::UpdateUserShopTradeHistory: return std::make_shared<User::UserShopTradeHistoryGetListRequest>();
        case NotifyId::UpdateMission: return std::make_shared<User::UserMissionGetListRequest>();
        // A new notify id needs a case above; without one it ends here and no refetch is made for
        // it.
        default: return nullptr;
    }
}

}  // namespace Ovani::Api::Notify
