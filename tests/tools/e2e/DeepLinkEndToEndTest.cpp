// Deep links against the client as it boots: a link that opens the client from the background
// reaches the user data through the title's routes, the resume asks the player, and OK goes back
// to the title with the link kept for the next pass; Cancel forgets it where the player is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClientSession.h"
#include "SessionSupport.h"
#include "ScriptedPlayer.h"
#include "app/boot/ApplicationManager.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/ui/UICommonButton.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiDriver.h"

namespace {

using OvaniClient::ClientSession;
using Ovani::Utility::DeepLinkTrackTag;
using Ovani::Utility::SchemeMethodType;
using Ovani::Utility::UserDataManager;

constexpr long long kFrameBudget = 600;

OvaniClient::SessionOptions Options() { return e2e_test::FixtureOptions(); }

// The player's account on the device, booted to the out-game.
void BootToOutGame(ClientSession& client) {
    ASSERT_TRUE(client.SeedAccount("3f0b8e2c-1d4a-4c55-9a61-0e2d7b9c4a10", 123456789, 3));
    client.Launch();
    ASSERT_TRUE(client.RunUntil([&] { return client.Reached("OutGameUIScene"); }, kFrameBudget))
        << "stopped in " << client.activeScene();
}

// The application goes to the background, the link opens it, and it comes back.
void OpenFromTheBackground(ClientSession& client, const std::string& link) {
    Engine::ApplicationState& app = client.world().Get<Engine::ApplicationState>();
    app.SetPaused(true);
    app.ActivateDeepLink(link);
    app.SetPaused(false);
}

const std::string kConfirmation =
    std::string(Ovani::ApplicationManager::TITLE_CHECK_SCHEME) + ": " + Ovani::ApplicationManager::MSG_CHECK_SCHEME;

size_t Visits(const ClientSession& client, const std::string& scene) {
    const auto& v = client.visits();
    return static_cast<size_t>(std::count_if(v.begin(), v.end(), [&](const auto& s) { return s.name == scene; }));
}

TEST(DeepLinkEndToEnd, AFriendLinkFromTheBackgroundAsksAndOkGoesBackToTheTitleWithTheLinkKept) {
    Engine::LogCapture log;
    ClientSession client(Options());
    BootToOutGame(client);
    Engine::World::Scope scope(client.world());
    EXPECT_TRUE(UserDataManager::Instance().schemeURI.empty());

    OpenFromTheBackground(client, "ovani://app/friend?usercode=987654321&_tr=1");
    UserDataManager& user = UserDataManager::Instance();
    EXPECT_EQ(user.schemeType, SchemeMethodType::Friend) << "the title's route stored it";
    EXPECT_EQ(user.schemeParamUserCode, 987654321u);
    // The scripted player reads the confirmation and answers OK: the reboot, then the title's road
    // back to the out-game.
    ASSERT_TRUE(client.RunUntil([&] { return Visits(client, "RebootScene") == 1; }, kFrameBudget))
        << "no reboot; dialogs seen: " << client.player().dialogs.size();
    EXPECT_EQ(client.player().dialogs, std::vector<std::string>{kConfirmation});
    ASSERT_TRUE(client.RunUntil([&] { return Visits(client, "OutGameUIScene") == 2; }, kFrameBudget))
        << "stopped in " << client.activeScene();
    EXPECT_EQ(Visits(client, "TitleScene"), 2u);

    // The link waits for the home screen, which acts on it after the start-up flow.
    EXPECT_EQ(user.schemeType, SchemeMethodType::Friend);
    EXPECT_EQ(user.schemeURI, "ovani://app/friend?usercode=987654321&_tr=1");
    EXPECT_EQ(user.schemeParamUserCode, 987654321u);
    EXPECT_EQ(user.schemeTrackTag, DeepLinkTrackTag::Qr);
    EXPECT_FALSE(log.Contains(Engine::LogType::Warning, "987654321")) << "the code stays out of the log";
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u);
}

TEST(DeepLinkEndToEnd, CancelForgetsARoomLinkAndThePlayerStaysWhereTheyWere) {
    ClientSession client(Options());
    BootToOutGame(client);
    Engine::World::Scope scope(client.world());
    client.SetPlayerEnabled(false);
    const size_t visitsBefore = client.visits().size();

    OpenFromTheBackground(client, "ovani://app/room?roomid=r-5566&_tr=3");
    EXPECT_EQ(UserDataManager::Instance().schemeParamRoomId, "r-5566");
    Ovani::SystemTwoButtonDialogController* dialog = nullptr;
    ASSERT_TRUE(client.RunUntil(
        [&] {
            for (auto* d : Engine::SceneObject::FindObjectsOfType<Ovani::SystemTwoButtonDialogController>()) {
                if (d->IsShow() && d->canvasGroup && d->canvasGroup->blocksRaycasts()) dialog = d;
            }
            return dialog != nullptr;
        },
        120));
    EXPECT_EQ(dialog->titleText->text(), Ovani::ApplicationManager::TITLE_CHECK_SCHEME);
    EXPECT_EQ(dialog->messageText->text(), Ovani::ApplicationManager::MSG_CHECK_SCHEME);
    Engine::UiDriver ui(client.world());
    ASSERT_TRUE(ui.Tap(dialog->cancelButton->sceneObject()));
    ASSERT_TRUE(client.RunUntil([] { return UserDataManager::Instance().schemeURI.empty(); }, 120));
    const UserDataManager& user = UserDataManager::Instance();
    EXPECT_EQ(user.schemeType, SchemeMethodType::None);
    EXPECT_FALSE(user.schemeParamRoomId.has_value());
    EXPECT_EQ(user.schemeTrackTag, DeepLinkTrackTag::Unknown);
    client.RunUntil([] { return false; }, 30);
    EXPECT_EQ(client.visits().size(), visitsBefore) << "no reboot";
    EXPECT_EQ(client.activeScene(), "OutGameUIScene");
}

TEST(DeepLinkEndToEnd, ALinkTheClientIsLaunchedWithIsKeptWithoutAsking) {
    ClientSession client(Options());
    client.world().Get<Engine::ApplicationState>().ActivateDeepLink("ovani://app/room?roomid=r-1");
    BootToOutGame(client);
    Engine::World::Scope scope(client.world());
    const UserDataManager& user = UserDataManager::Instance();
    EXPECT_EQ(user.schemeType, SchemeMethodType::Room);
    EXPECT_EQ(user.schemeParamRoomId, "r-1");
    EXPECT_TRUE(client.player().dialogs.empty()) << "no resume, no confirmation";
    EXPECT_EQ(Visits(client, "RebootScene"), 0u);
}

}  // namespace
