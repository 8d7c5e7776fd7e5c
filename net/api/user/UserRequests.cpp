/*
 * Hands the account replies on to the client's state: the session token goes to the user data and
 * the connection manager, the rest to the user data alone. Sign-up also tests its reply first and
 * keeps the task of the save it starts.
 */
#include "net/api/user/UserRequests.h"

#include "data/user/UserDataManager.h"
#include "pipeline/HttpConnectionManager.h"

OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserAuthorizeBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserAuthorizeResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserSignUpBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserSignUpResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserSignInBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::User::UserMissionGetListResponse)

namespace Ovani::Api::User {

using Utility::UserDataManager;

void UserAuthorizeRequest::ResponseCallback() {
    UserDataManager::Instance().token = ResponseData.Token;
    Network::HttpConnectionManager::Current().token = ResponseData.Token;
}

// An empty string means the reply is usable. Code 0 counts as no code, so a UUID with UserCode 0
// is refused just like UserCode 5 with an empty UUID.
std::string UserSignUpRequest::UnusableReason() const {
    if (ResponseData.UUID.empty() || ResponseData.UserCode == 0) return "the sign-up reply names no UUID or user code";
    return {};
}

void UserSignUpRequest::ResponseCallback() {
    auto& user = UserDataManager::Instance();
    // One save for both fields, so the slot never holds a code without its UUID.
    user.SavedData().UUID = ResponseData.UUID;
    saved = user.SetAndSaveUserCode(ResponseData.UserCode);
}

void UserSignInRequest::ResponseCallback() { UserDataManager::Instance().ApplySignIn(ResponseData); }

void UserMissionGetListRequest::ResponseCallback() {
    UserDataManager::Instance().SetUserMissionList(ResponseData.Missions);
}

}  // namespace Ovani::Api::User
