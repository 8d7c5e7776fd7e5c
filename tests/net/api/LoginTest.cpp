// Sign-up through the login flow: the body the server sees, what is saved, and a reply that would
// leave a half account (refused as unusable).
#include <gtest/gtest.h>

#include "ApiFixture.h"
#include "framework/sequence/FlowQueueSystem.h"
#include "net/api/login/LoginManager.h"
#include "serialization/MsgPackWriter.h"
#include "serialization/PythonMsgpack.h"

namespace api_test {
namespace {

using Ovani::Api::Login::LoginManager;

// Runs the sign-up, authorise and sign-in flows of the login manager against a scripted server and
// checks what reaches the user data. A test pushes its scripted reply first, then creates a flow
// whose callback writes an optional bool, and steps the client until that is set. RunFlow holds
// this loop for the flows that finish by themselves. The unusable-reply test pumps its own queue
// instead, because its flow stops at a dialog and finishes only after the test has answered it.
class LoginTest : public ApiTest {
protected:
    // Runs the flow in a queue, a pass a frame, until onComplete; its result.
    template <class Flow>
    std::optional<bool> RunFlow(std::optional<bool>& result, std::shared_ptr<Flow> flow) {
        KORVA::Sequence::Flow::FlowQueueSystem queue(1, 1);
        queue.RegisterFlow(0, flow);
        queue.RunFlow(0);
        // The flow advances only when Execute is called, so each step makes one pass before
        // looking at the result. The caller's callback fills the same optional through the
        // reference.
        client_.StepUntil([&] {
            queue.Execute();
            return result.has_value();
        });
        // Still empty if the stepping ended without the callback, so a comparison with true or
        // false fails as well.
        return result;
    }
};

TEST_F(LoginTest, SignUpSendsTheTutorialRecordAndSavesTheAccount) {
    EXPECT_TRUE(client_.Await(user().InitInstallId()));
    ASSERT_TRUE(LoginManager::Instance().InitializeUUID());
    EXPECT_FALSE(LoginManager::Instance().InitializeUUID());  // one UUID per device
    // Copied before the flow runs, because a successful sign-up replaces the user's UUID with the
    // one from the reply, while the request body carries this local one.
    const std::string uuid = user().UUID();
    user().TutorialUserName = "ボール";
    user().tutorialGachaCardMasterId = 1002;  // the tutorial gacha's card

    std::optional<bool> result;
    auto flow = LoginManager::Instance().CreateSignUpFlow([&](bool ok) { result = ok; });
    ASSERT_EQ(RunFlow(result, flow), true);
    EXPECT_TRUE(user().IsSignupComplete());
    EXPECT_EQ(user().MyCode(), 120034567u);
    EXPECT_EQ(user().UUID(), "5b0f6c1e-8a47-4d2b-9e3f-1c2d3e4f5a6b");

    const auto captured = server_.captured();
    ASSERT_EQ(captured.size(), 1u);
    const auto decoded = OvaniTest::PythonDecode({captured[0].body});
    // Key 2 is the local UUID, not the server's, and key 5 is the tutorial card 1002 set above.
    // The keys are strings, so "1" and not the integer 1.
    EXPECT_EQ(decoded[0], "{str:1:str:ボール,str:2:str:" + uuid + ",str:3:int:1,str:4:int:1,str:5:int:1002,str:6:str:" +
                              user().InstallID() + ",str:7:int:1000}");

    // The next start of the game reads the account from the slot.
    ASSERT_TRUE(client_.StepUntil([] { return !Ovani::Utility::SaveDataManager::Instance().IsSaving(); }));
    // A second client on the same root reads what the first one wrote, which is why the save had
    // to finish first. The save manager is bound to the new user data before Load fills it.
    storage_test::Client next(root_);
    Ovani::Utility::FileUtil::Initialize();
    Ovani::Utility::SaveDataManager::Instance().Initialize(Ovani::Utility::UserDataManager::Instance().SavedData());
    ASSERT_TRUE(Ovani::Utility::SaveDataManager::Instance().Load());
    EXPECT_EQ(Ovani::Utility::UserDataManager::Instance().MyCode(), 120034567u);
    EXPECT_EQ(Ovani::Utility::UserDataManager::Instance().UUID(), "5b0f6c1e-8a47-4d2b-9e3f-1c2d3e4f5a6b");
}

TEST_F(LoginTest, ASignUpReplyWithoutUuidOrUserCodeIsUnusableAndSavesNothing) {
    LoginManager::Instance().InitializeUUID();
    const std::string uuid = user().UUID();
    struct Case {
        const char* name;
        // An empty optional leaves the key out of the reply altogether, whereas a user code of 0
        // is present and gets written.
        std::optional<std::string> uuid;
        std::optional<uint64_t> userCode;
    } cases[] = {{"no user code", "5b0f6c1e-8a47-4d2b-9e3f-1c2d3e4f5a6b", std::nullopt},
                 {"no UUID", std::nullopt, 120034567},
                 {"a zero user code", "5b0f6c1e-8a47-4d2b-9e3f-1c2d3e4f5a6b", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Framework::MsgPackWriter w;
        // The header must equal the number of pairs that follow. The test is for presence, not
        // value: "no user code" gives 1 + 0 = 1, and "a zero user code" gives 1 + 1 = 2.
        w.WriteMapHeader((c.uuid ? 1 : 0) + (c.userCode ? 1 : 0));
        if (c.uuid) {
            w.Write(std::string_view("1"));
            w.Write(std::string_view(*c.uuid));
        }
        if (c.userCode) {
            w.Write(std::string_view("2"));
            w.Write(*c.userCode);
        }
        OvaniTest::GameApiServer::Script script;
        script.data = w.ToArray();
        server_.Push("/user/sign_up", script);
        // Dialogs pile up over the cases of the loop, so the checks count from here and not from
        // zero.
        const size_t shown = dialogs_->shown().size();

        // Declared before the queue so that it outlives the flow that holds a reference to it.
        std::optional<bool> result;
        KORVA::Sequence::Flow::FlowQueueSystem queue(1, 1);
        queue.RegisterFlow(0, LoginManager::Instance().CreateSignUpFlow([&](bool ok) { result = ok; }));
        queue.RunFlow(0);
        auto step = [&] {
            queue.Execute();
            // Stops on a dialog too, since the flow reports no result while one waits for an
            // answer.
            return result.has_value() || dialogs_->shown().size() > shown;
        };
        ASSERT_TRUE(client_.StepUntil(step));
        // The new player does not go on: the pipeline asks whether to retry, and nothing is saved.
        EXPECT_FALSE(result.has_value());
        ASSERT_EQ(dialogs_->shown().size(), shown + 1);
        EXPECT_EQ(dialogs_->shown().back().kind, Ovani::Network::RecordingConnectionDialogs::Kind::Retry);
        EXPECT_FALSE(user().IsSignupComplete());
        // Two of the cases do carry a UUID, and even then the local one stays.
        EXPECT_EQ(user().UUID(), uuid);

        // A resend is the same request to the server, which answers it as before; the player's
        // way out is the reboot.
        ASSERT_TRUE(dialogs_->PressOk(Ovani::Network::RecordingConnectionDialogs::Kind::Retry));
        ASSERT_TRUE(client_.StepUntil([&] {
            queue.Execute();
            return dialogs_->shown().size() > shown + 1;
        }));
        EXPECT_FALSE(user().IsSignupComplete());
        const int reboots = reboot_->reboots;
        ASSERT_TRUE(dialogs_->PressCancel());
        EXPECT_EQ(reboot_->reboots, reboots + 1);
        manager().Cleanup();
        // The flow needs further passes after the cancel and Cleanup before its callback reports
        // false.
        ASSERT_TRUE(client_.StepUntil([&] {
            queue.Execute();
            return result.has_value();
        }));
        EXPECT_EQ(result, false);
        EXPECT_FALSE(user().IsSignupComplete());
        EXPECT_EQ(user().UUID(), uuid);
    }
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
    // An empty map is still a well-formed reply, so sign-in succeeds with every key absent.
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
    // Set by the sign-in itself, as the reply held nothing to set it from.
    EXPECT_TRUE(user().IsFirstVisitHomeAfterSignIn);
}

}  // namespace
}  // namespace api_test
