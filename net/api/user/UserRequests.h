#pragma once
// The account requests of start-up: authorisation by the account UUID, sign-up, sign-in, and
// the mission list.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/user/UserRecords.h"
#include "engine/loop/Task.h"
#include "net/api/common/HandledRequest.h"
#include "pipeline/ApiRequest.h"
#include "pipeline/SharedEnums.h"
#include "serialization/Packable.h"

namespace Ovani::Api::User {

struct UserAuthorizeBody : Framework::IPackable, Framework::IUnpackable<UserAuthorizeBody> {
    OVANI_PACKABLE(UserAuthorizeBody, (1, std::string, UUID))
};
struct UserAuthorizeResponse : Framework::IPackable, Framework::IUnpackable<UserAuthorizeResponse> {
    OVANI_PACKABLE(UserAuthorizeResponse, (1, std::string, Token))
};
OVANI_API_REQUEST(UserAuthorize, "/user/authorize", UserAuthorizeBody, UserAuthorizeResponse)
// The token authorises every following request; it stays in memory only.
class UserAuthorizeRequest : public UserAuthorizeRequestBase {
protected:
    void ResponseCallback() override;
};

struct UserSignUpBody : Framework::IPackable, Framework::IUnpackable<UserSignUpBody> {
    OVANI_PACKABLE(UserSignUpBody, (1, std::string, Name), (2, std::string, UUID),
                   (3, Ovani::Language, Language, Ovani::Language::Ja),
                   (4, Ovani::BinaryType, BinaryType, Ovani::BinaryType::Jp), (5, uint32_t, TutorialCardId),
                   (6, std::string, InstallId), (7, uint32_t, InstallTime))
};
struct UserSignUpResponse : Framework::IPackable, Framework::IUnpackable<UserSignUpResponse> {
    OVANI_PACKABLE(UserSignUpResponse, (1, std::string, UUID), (2, uint64_t, UserCode))
};
OVANI_API_REQUEST(UserSignUp, "/user/sign_up", UserSignUpBody, UserSignUpResponse)
// Saves the account the server made: its UUID and user code. A reply without a user code or
// UUID is unusable (the pipeline's error handling takes it, and nothing is saved): a half account
// could never sign in again, and the new player must not go on without one.
class UserSignUpRequest : public UserSignUpRequestBase {
public:
    // The save the reply started; empty until then.
    std::optional<Engine::Task<bool>> saved;

protected:
    std::string UnusableReason() const override;
    void ResponseCallback() override;
};

struct UserSignInBody : Framework::IPackable, Framework::IUnpackable<UserSignInBody> {
    OVANI_PACKABLE(UserSignInBody, (1, Ovani::BinaryType, BinaryType, Ovani::BinaryType::Jp))
};
OVANI_API_REQUEST_HANDLED(UserSignIn, "/user/sign_in", UserSignInBody, Ovani::Utility::UserSignInResponse)

struct UserMissionGetListResponse : Framework::IPackable, Framework::IUnpackable<UserMissionGetListResponse> {
    OVANI_PACKABLE(UserMissionGetListResponse, (1, std::vector<Ovani::Utility::UserMission>, Missions))
};
OVANI_API_REQUEST_HANDLED(UserMissionGetList, "/user_mission/list", Ovani::Network::NoBody, UserMissionGetListResponse)

}  // namespace Ovani::Api::User
