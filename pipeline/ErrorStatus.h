#pragma once
// The status of the reply envelope and the class the pipeline handles it by.
#include <cstdint>
#include <optional>

namespace Ovani {

enum class ErrorStatus : int32_t {
    Success = 0,
    VersionUp = 2020,
    Redirect = 2021,
    DataUpdated = 2030,
    UnderMaintenance = 2040,
    UserNotAuthorized = 2060,
    Status2062 = 2062,
    Status2070 = 2070,
    Status2071 = 2071,
    RoomNotExist = 3001,
    RoomIsFull = 3002,
    RoomSearchNoResult = 3003,
    RoomNotReadyAllGuest = 3006,
    Status8001 = 8001,
    GachaEventIsNotOpen = 9000,
    AlreadyFriend = 11000,
    AlreadyFriendRequested = 11001,
    PlayerNotFound = 11002,
    MaxFriend = 11003,
    MaxSentFriendRequest = 11004,
    MaxReceivedFriendRequest = 11005,
    FriendRequestNotFound = 11006,
    MissionNotExists = 12000,
    Status20001 = 20001,
    Status20002 = 20002,
    Status20101 = 20101,
};

namespace Network {

enum class StatusClass {
    Success,
    VersionUp,    // fatal dialog with the store link
    Redirect,     // resend to the reply's redirect_url
    DataUpdated,  // fatal dialog, back to the title
    Maintenance,  // maintenance dialog, back to the title
    Handed,       // the caller's onError decides
    Fatal,        // every other status
};

StatusClass ClassifyStatus(int32_t status);
// Whether the number is one of the named statuses.
bool IsKnownErrorStatus(int32_t status);

}  // namespace Network
}  // namespace Ovani
