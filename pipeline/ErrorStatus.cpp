/*
 * Sorts the number in a reply's status field into the class that decides how the pipeline goes on,
 * and tells whether the number is a named one. The two functions are independent: a status can be
 * known and still be fatal.
 */
#include "pipeline/ErrorStatus.h"

namespace Ovani::Network {

StatusClass ClassifyStatus(int32_t status) {
    // ErrorStatus has a fixed int32_t base, so the cast is defined for every number, named or not.
    // An unnamed one such as 4999 matches no case and takes the default, Fatal.
    switch (static_cast<ErrorStatus>(status)) {
        case ErrorStatus::Success: return StatusClass::Success;
        case ErrorStatus::VersionUp: return StatusClass::VersionUp;
        case ErrorStatus::Redirect: return StatusClass::Redirect;
        case ErrorStatus::DataUpdated: return StatusClass::DataUpdated;
        case ErrorStatus::UnderMaintenance: return StatusClass::Maintenance;
        case ErrorStatus::UserNotAuthorized:
        case ErrorStatus::Status2070:
        case ErrorStatus::Status2071:
        case ErrorStatus::RoomNotExist:
        case ErrorStatus::RoomIsFull:
        case ErrorStatus::RoomSearchNoResult:
        case ErrorStatus::Status8001:
        case ErrorStatus::GachaEventIsNotOpen:
        case ErrorStatus::AlreadyFriend:
        case ErrorStatus::AlreadyFriendRequested:
        case ErrorStatus::PlayerNotFound:
        case ErrorStatus::MaxFriend:
        case ErrorStatus::MaxSentFriendRequest:
        case ErrorStatus::MaxReceivedFriendRequest:
        case ErrorStatus::FriendRequestNotFound:
        case ErrorStatus::MissionNotExists:
        case ErrorStatus::Status20001:
        case ErrorStatus::Status20002:
        case ErrorStatus::Status20101:
            // These are the statuses left to the caller: the request completes as failed with its
            // status, and the session goes on.
            return StatusClass::Handed;
        // 3006 is fatal although the room start registers an error callback for it: the room
        // cannot go on without every guest ready.
        case ErrorStatus::RoomNotReadyAllGuest:
        case ErrorStatus::Status2062:
        default:
            return StatusClass::Fatal;
    }
}

// This switch has no default, so unnamed numbers drop out to the false below: 2062 gives true and
// 2063 gives false, although both classify as Fatal. A status added to the enum has to be listed
// here as well, or it counts as unknown.
bool IsKnownErrorStatus(int32_t status) {
    switch (static_cast<ErrorStatus>(status)) {
        case ErrorStatus::Success: case ErrorStatus::VersionUp: case ErrorStatus::Redirect:
        case ErrorStatus::DataUpdated: case ErrorStatus::UnderMaintenance: case ErrorStatus::UserNotAuthorized:
        case ErrorStatus::Status2062: case ErrorStatus::Status2070: case ErrorStatus::Status2071:
        case ErrorStatus::RoomNotExist: case ErrorStatus::RoomIsFull: case ErrorStatus::RoomSearchNoResult:
        case ErrorStatus::RoomNotReadyAllGuest: case ErrorStatus::Status8001: case ErrorStatus::GachaEventIsNotOpen:
        case ErrorStatus::AlreadyFriend: case ErrorStatus::AlreadyFriendRequested: case ErrorStatus::PlayerNotFound:
        case ErrorStatus::MaxFriend: case ErrorStatus::MaxSentFriendRequest: case ErrorStatus::MaxReceivedFriendRequest:
        case ErrorStatus::FriendRequestNotFound: case ErrorStatus::MissionNotExists: case ErrorStatus::Status20001:
        case ErrorStatus::Status20002: case ErrorStatus::Status20101:
            return true;
    }
    return false;
}

}  // namespace Ovani::Network
