/*
 * Bodies, replies and requests for listing, adding, removing and finding friends. The replies
 * differ in which of the three lists they carry (friends, sent requests, received requests), and
 * the handled requests write those lists to the user data. Search alone is plain and leaves its
 * result to the caller.
 */
#pragma once
// The friend list and its requests. Each reply carries the lists it changed, which replace the
// user data's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/user/UserRecords.h"
#include "net/api/common/HandledRequest.h"
#include "pipeline/ApiRequest.h"
#include "serialization/Packable.h"

namespace Ovani::Api::Friend {

using FriendList = std::vector<Ovani::Utility::UserFriendInfo>;

struct UserIdBody : Framework::IPackable, Framework::IUnpackable<UserIdBody> {
    OVANI_PACKABLE(UserIdBody, (1, std::string, UserId))
};
// Rejecting takes a list, so several requests can be turned down in one call; the other actions
// name one user.
struct UserIdsBody : Framework::IPackable, Framework::IUnpackable<UserIdsBody> {
    OVANI_PACKABLE(UserIdsBody, (1, std::vector<std::string>, UserIds))
};
// Search goes by the numeric code, not by the string user id that the other bodies send.
struct UserCodeBody : Framework::IPackable, Framework::IUnpackable<UserCodeBody> {
    OVANI_PACKABLE(UserCodeBody, (1, uint64_t, UserCode))
};
// The list requests send an empty map rather than no body.
struct EmptyBody {
    void Pack(Framework::MsgPackWriter& writer) const { writer.WriteMapHeader(0); }
};

struct FriendsResponse : Framework::IPackable, Framework::IUnpackable<FriendsResponse> {
    OVANI_PACKABLE(FriendsResponse, (1, FriendList, Friends))
};
struct SentRequestsResponse : Framework::IPackable, Framework::IUnpackable<SentRequestsResponse> {
    OVANI_PACKABLE(SentRequestsResponse, (1, FriendList, SentRequests))
};
struct ReceivedRequestsResponse : Framework::IPackable, Framework::IUnpackable<ReceivedRequestsResponse> {
    OVANI_PACKABLE(ReceivedRequestsResponse, (1, FriendList, ReceivedRequests))
};
// Key 1 means sent requests here but friends in AcceptResponse, while key 2 is the received
// requests in both. The two types cannot stand in for each other.
struct RequestListResponse : Framework::IPackable, Framework::IUnpackable<RequestListResponse> {
    OVANI_PACKABLE(RequestListResponse, (1, FriendList, SentRequests), (2, FriendList, ReceivedRequests))
};
struct AcceptResponse : Framework::IPackable, Framework::IUnpackable<AcceptResponse> {
    OVANI_PACKABLE(AcceptResponse, (1, FriendList, Friends), (2, FriendList, ReceivedRequests))
};
// Result is a pointer and may be null, so check it before showing a user.
struct SearchResponse : Framework::IPackable, Framework::IUnpackable<SearchResponse> {
    OVANI_PACKABLE(SearchResponse, (1, std::shared_ptr<Ovani::Utility::UserFriendInfo>, Result))
};

// The macro appends "Request" to the name, which makes these easy to mix up: FriendDelete becomes
// FriendDeleteRequest and removes a friend, while FriendDeleteRequest becomes
// FriendDeleteRequestRequest and withdraws a sent request.
OVANI_API_REQUEST_HANDLED(FriendGetList, "/user_friend/list", EmptyBody, FriendsResponse)
OVANI_API_REQUEST_HANDLED(FriendGetRequestList, "/user_friend/request_list", EmptyBody, RequestListResponse)
OVANI_API_REQUEST_HANDLED(FriendDelete, "/user_friend/delete", UserIdBody, FriendsResponse)
OVANI_API_REQUEST_HANDLED(FriendRequest, "/user_friend/request", UserIdBody, SentRequestsResponse)
OVANI_API_REQUEST_HANDLED(FriendDeleteRequest, "/user_friend/delete_request", UserIdBody, SentRequestsResponse)
OVANI_API_REQUEST_HANDLED(FriendAccept, "/user_friend/accept", UserIdBody, AcceptResponse)
OVANI_API_REQUEST_HANDLED(FriendReject, "/user_friend/reject", UserIdsBody, ReceivedRequestsResponse)
OVANI_API_REQUEST_PLAIN(FriendSearch, "/user_friend/search", UserCodeBody, SearchResponse)

}  // namespace Ovani::Api::Friend
