/*
 * Builds the three login requests as flows, each body filled by a lambda that captures nothing and
 * reads what it needs when it runs. Authorise and sign-up copy the account UUID out of the user
 * data, so InitializeUUID has to run before either body is filled.
 */
#include "net/api/login/LoginManager.h"

#include "data/user/UserDataManager.h"
#include "net/api/common/RequestFlow.h"

namespace Ovani::Api::Login {

using Utility::UserDataManager;

bool LoginManager::InitializeUUID() { return UserDataManager::Instance().InitializeUUID(); }

std::shared_ptr<Framework::Flow::ApiRequestFlow<User::UserAuthorizeRequest>> LoginManager::CreateAuthorizeFlow(
    OnComplete onComplete) {
    return MakeRequestFlow<User::UserAuthorizeRequest>(
        [](User::UserAuthorizeRequest& r) { r.body.UUID = UserDataManager::Instance().UUID(); }, std::move(onComplete));
}

std::shared_ptr<Framework::Flow::ApiRequestFlow<User::UserSignUpRequest>> LoginManager::CreateSignUpFlow(
    OnComplete onComplete) {
    return MakeRequestFlow<User::UserSignUpRequest>(
        [](User::UserSignUpRequest& r) {
            const auto& user = UserDataManager::Instance();
            // The name, the card id and the install record must already be in the user data when
            // this runs; nothing here checks that they are set.
            r.body.Name = user.TutorialUserName;
            r.body.UUID = user.UUID();
            // Language and binary type are fixed constants, not read from the device or the user
            // data.
            r.body.Language = Ovani::Language::Ja;
            r.body.BinaryType = Ovani::BinaryType::Jp;
            r.body.TutorialCardId = user.tutorialGachaCardMasterId;
            r.body.InstallId = user.InstallID();
            r.body.InstallTime = user.InstalledAt();
        },
        std::move(onComplete));
}

std::shared_ptr<Framework::Flow::ApiRequestFlow<User::UserSignInRequest>> LoginManager::CreateSignInFlow(
    OnComplete onComplete) {
    return MakeRequestFlow<User::UserSignInRequest>(
        [](User::UserSignInRequest& r) { r.body.BinaryType = Ovani::BinaryType::Jp; }, std::move(onComplete));
}

}  // namespace Ovani::Api::Login
