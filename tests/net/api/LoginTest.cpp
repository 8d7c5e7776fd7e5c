// Sign-up through the login flow: the body the server sees, what is saved, and a reply that would
// leave a half account.
#include <gtest/gtest.h>

#include "ApiFixture.h"
#include "framework/sequence/FlowQueueSystem.h"
#include "net/api/login/LoginManager.h"
#include "serialization/MsgPackWriter.h"
#include "serialization/PythonMsgpack.h"

namespace api_test {
namespace {

using Ovani::Api::Login::LoginManager;

class LoginTest : public ApiTest {
protected:
    // Runs the flow in a queue, a pass a frame, until onComplete; its result.
    template <class Flow>
    std::optional<bool> RunFlow(std::optional<bool>& result, std::shared_ptr<Flow> flow) {
        KORVA::Sequence::Flow::FlowQueueSystem queue(1, 1);
        queue.RegisterFlow(0, flow);
        queue.RunFlow(0);
        client_.StepUntil([&] {
            queue.Execute();
            return result.has_value();
        });
        return result;
    }
};

TEST_F(LoginTest, SignUpSendsTheTutorialRecordAndSavesTheAccount) {
    EXPECT_TRUE(client_.Await(user().InitInstallId()));
    ASSERT_TRUE(LoginManager::Instance().InitializeUUID());
    EXPECT_FALSE(LoginManager::Instance().InitializeUUID());  // one UUID per device
    const std::string uuid = user().UUID();
    user().TutorialUserName = "ボール";
    LoginManager::Instance().TutorialCardId = 1002;

    std::optional<bool> result;
    auto flow = LoginManager::Instance().CreateSignUpFlow([&](bool ok) { result = ok; });
    ASSERT_EQ(RunFlow(result, flow), true);
    EXPECT_TRUE(user().IsSignupComplete());
    EXPECT_EQ(user().MyCode(), 120034567u);
    EXPECT_EQ(user().UUID(), "5b0f6c1e-8a47-4d2b-9e3f-1c2d3e4f5a6b");

    const auto captured = server_.captured();
    ASSERT_EQ(captured.size(), 1u);
    const auto decoded = OvaniTest::PythonDecode({captured[0].body});
    EXPECT_EQ(decoded[0], "{str:1:str:ボール,str:2:str:" + uuid + ",str:3:int:1,str:4:int:1,str:5:int:1002,str:6:str:" +
                              user().InstallID() + ",str:7:int:1000}");

    // The next start of the game reads the account from the slot.
    ASSERT_TRUE(client_.StepUntil([] { return !Ovani::Utility::SaveDataManager::Instance().IsSaving(); }));
    storage_test::Client next(root_);
    Ovani::Utility::FileUtil::Initialize();
    Ovani::Utility::SaveDataManager::Instance().Initialize(Ovani::Utility::UserDataManager::Instance().SavedData());
    ASSERT_TRUE(Ovani::Utility::SaveDataManager::Instance().Load());
    EXPECT_EQ(Ovani::Utility::UserDataManager::Instance().MyCode(), 120034567u);
    EXPECT_EQ(Ovani::Utility::UserDataManager::Instance().UUID(), "5b0f6c1e-8a47-4d2b-9e3f-1c2d3e4f5a6b");
}

TEST_F(LoginTest, SignUpReplyWithoutUserCodeSavesNothing) {
    LoginManager::Instance().InitializeUUID();
    const std::string uuid = user().UUID();
    Framework::MsgPackWriter w;
    w.WriteMapHeader(1);
    w.Write(std::string_view("1"));
    w.Write(std::string_view("other-uuid"));
    OvaniTest::GameApiServer::Script script;
    script.data = w.ToArray();
    server_.Push("/user/sign_up", script);

    std::optional<bool> result;
    RunFlow(result, LoginManager::Instance().CreateSignUpFlow([&](bool ok) { result = ok; }));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(user().IsSignupComplete());
    EXPECT_EQ(user().UUID(), uuid);
}

TEST_F(LoginTest, RefusedAuthorisationKeepsNoTokenAndReportsFailure) {
    LoginManager::Instance().InitializeUUID();
    OvaniTest::GameApiServer::Script script;
    script.status = 2060;  // the account moved to another device
    server_.Push("/user/authorize", script);
    std::optional<bool> result;
    RunFlow(result, LoginManager::Instance().CreateAuthorizeFlow([&](bool ok) { result = ok; }));
    EXPECT_EQ(result, false);
    EXPECT_EQ(manager().token, "");
    EXPECT_EQ(user().token, "");
}

TEST_F(LoginTest, SignInReplyMissingKeysKeepsDefaults) {
    Framework::MsgPackWriter w;
    w.WriteMapHeader(0);
    OvaniTest::GameApiServer::Script script;
    script.data = w.ToArray();
    server_.Push("/user/sign_in", script);
    std::optional<bool> result;
    RunFlow(result, LoginManager::Instance().CreateSignInFlow([&](bool ok) { result = ok; }));
    EXPECT_EQ(result, true);
    EXPECT_EQ(user().PlayerUserAccount(), nullptr);
    EXPECT_TRUE(user().UserCards().empty());
    EXPECT_TRUE(user().IsFirstVisitHomeAfterSignIn);
}

}  // namespace
}  // namespace api_test
