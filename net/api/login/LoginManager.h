#pragma once
// The login of start-up: the device's account UUID, and the flows that authorise it, make an
// account for it, and sign in (the sign-in reply fills the user data).
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/Singleton.h"
#include "framework/sequence/ApiRequestFlow.h"
#include "net/api/user/UserRequests.h"

namespace Ovani::Api::Login {

class LoginManager : public Framework::Singleton<LoginManager> {
public:
    // Called at the flow's end with whether the request succeeded.
    using OnComplete = std::function<void(bool succeeded)>;  // same as OnRequestComplete

    // Makes an account UUID from the secure random source when none is saved.
    bool InitializeUUID();

    std::shared_ptr<Framework::Flow::ApiRequestFlow<User::UserAuthorizeRequest>> CreateAuthorizeFlow(OnComplete onComplete);
    // Sends the tutorial's name and card (the user data's tutorialGachaCardMasterId) with the UUID
    // and install record. The reply's UUID and user code are in the user data when onComplete
    // runs; their save to the slot has started then (the request's `saved` task).
    std::shared_ptr<Framework::Flow::ApiRequestFlow<User::UserSignUpRequest>> CreateSignUpFlow(OnComplete onComplete);
    std::shared_ptr<Framework::Flow::ApiRequestFlow<User::UserSignInRequest>> CreateSignInFlow(OnComplete onComplete);
};

}  // namespace Ovani::Api::Login
