/*
 * Copies the friend lists out of each reply into the user data manager, overwriting the list held
 * there. A callback sets just the lists its reply type carries, so the others keep their earlier
 * contents. Search has no callback here, as its result belongs to the caller.
 */
#include "net/api/friend/FriendRequests.h"

#include "data/user/UserDataManager.h"

OVANI_PACKABLE_DEFINE(Ovani::Api::Friend::UserIdBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Friend::UserIdsBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Friend::UserCodeBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Friend::FriendsResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Friend::SentRequestsResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Friend::ReceivedRequestsResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Friend::RequestListResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Friend::AcceptResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Friend::SearchResponse)

namespace Ovani::Api::Friend {

namespace {
Utility::UserDataManager& Data() { return Utility::UserDataManager::Instance(); }
}  // namespace

void FriendGetListRequest::ResponseCallback() { Data().SetFriendData(ResponseData.Friends); }
void FriendGetRequestListRequest::ResponseCallback() {
    Data().SetSendRequestFriendData(ResponseData.SentRequests);
    Data().SetReceivedRequestFriend(ResponseData.ReceivedRequests);
}
// This is the class for ending a friendship; withdrawing a sent request is
// FriendDeleteRequestRequest below.
void FriendDeleteRequest::ResponseCallback() { Data().SetFriendData(ResponseData.Friends); }
void FriendRequestRequest::ResponseCallback() { Data().SetSendRequestFriendData(ResponseData.SentRequests); }
void FriendDeleteRequestRequest::ResponseCallback() { Data().SetSendRequestFriendData(ResponseData.SentRequests); }
// Accepting changes two lists at once: the friends and the requests still waiting. Setting just
// one would leave the two out of step.
void FriendAcceptRequest::ResponseCallback() {
    Data().SetFriendData(ResponseData.Friends);
    Data().SetReceivedRequestFriend(ResponseData.ReceivedRequests);
}
void FriendRejectRequest::ResponseCallback() { Data().SetReceivedRequestFriend(ResponseData.ReceivedRequests); }

}  // namespace Ovani::Api::Friend
