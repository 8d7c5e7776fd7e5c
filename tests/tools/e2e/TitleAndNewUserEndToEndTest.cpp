// The title and new-user scenes of the client as the boot wires it, against the embedded
// stand-ins, tapped through the UI driver: a new player whose first master step fails is handed
// back to the touch to start; the new-user scene has its screens on the first visit only and
// reaches the icon services as the title does; the name entry sends no more than a name's length.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ClientSession.h"
#include "SessionSupport.h"
#include "EmbeddedStandIns.h"
#include "ScriptedPlayer.h"
#include "app/download/DownloadManager.h"
#include "app/newuser/InitializeUserUIManager.h"
#include "app/ports/BattleCardAssets.h"
#include "app/ports/IconServices.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/title/TitleUIManager.h"
#include "app/ui/UICommonButton.h"
#include "data/storage/FileUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Text.h"
#include "engine/ui/UiDriver.h"
#include "kit/icons/card/CardIconFactory.h"
#include "net/api/user/UserDataRequests.h"
#include "pipeline/ApiPacker.h"

namespace {

using OvaniClient::ClientSession;
using Ovani::TitleUIManager;
using N = Ovani::TitleUIManager::Names;

OvaniClient::SessionOptions Options() { return e2e_test::FixtureOptions(); }

constexpr long long kFrameBudget = 600;

// A new player on a fresh device, tapping by hand.
class NewPlayer {
public:
    NewPlayer() : client_(Options()), scope_(client_.world()), ui_(client_.world()) {
        client_.SetPlayerEnabled(false);
        client_.Launch();
    }

    ClientSession& client() { return client_; }
    Engine::UiDriver& ui() { return ui_; }
    TitleUIManager* Screen() const { return TitleUIManager::Instance(); }
    bool Until(const std::function<bool()>& done, long long frames = kFrameBudget) { return client_.RunUntil(done, frames); }
    bool TouchReady() const {
        auto* screen = Screen();
        return screen && screen->title() && screen->IsTouchReady() && !screen->IsScreenGuardUp() &&
               screen->activeDialogs().empty();
    }
    bool Shown(const char* dialog) const {
        auto* screen = Screen();
        if (!screen) return false;
        const auto& shown = screen->activeDialogs();
        return !shown.empty() && shown.back()->sceneObject()->name() == dialog && shown.back()->IsShown();
    }
    Engine::UiDriver::Result Tap(const char* name) { return ui_.Tap(ui_.FindByName(name)); }
    // The system dialog that is up and taking touches, if any.
    Ovani::SystemOneButtonDialogController* SystemDialog() const {
        for (auto* d : Engine::SceneObject::FindObjectsOfType<Ovani::SystemOneButtonDialogController>()) {
            if (d->IsShow() && d->canvasGroup && d->canvasGroup->blocksRaycasts()) return d;
        }
        return nullptr;
    }
    int BackKeyHolds() const { return Ovani::BackKeyActionManager::Instance()->invalidCount(); }
    bool ComicUp() const {
        auto* comic = Screen()->comic();
        return comic->canvasGroup->alpha() > 0.0f || comic->canvasGroup->blocksRaycasts();
    }
    // Touch to start, agree to the terms: the comic comes up over the title.
    void StartIntoTheComic() {
        ASSERT_TRUE(Tap(N::TouchArea));
        ASSERT_TRUE(Until([&] { return Shown(N::TermsDialog); }));
        ASSERT_TRUE(Tap(N::TermsOk));
        ASSERT_TRUE(Until([&] { return ComicUp(); }));
    }

private:
    ClientSession client_;
    Engine::World::Scope scope_;
    Engine::UiDriver ui_;
};

TEST(TitleEndToEnd, AFailedFirstMasterStepTakesTheComicDownAndHandsTheTouchBack) {
    struct Case {
        const char* cause;
        std::function<void(NewPlayer&)> fault, mend;
        const char* title;
        const char* message;
    };
    auto firstTable = [](NewPlayer& p) { return p.client().standIns()->master().tables().front().name; };
    const Case cases[] = {
        {"free storage one byte short",
         [](NewPlayer&) {
             Ovani::Utility::FileUtil::SetFreeSpaceQuery(
                 [](const std::filesystem::path&) { return Ovani::DownloadManager::Instance().TotalSize() - 1; });
         },
         [](NewPlayer&) {
             // Exactly enough room is enough.
             Ovani::Utility::FileUtil::SetFreeSpaceQuery(
                 [](const std::filesystem::path&) { return Ovani::DownloadManager::Instance().TotalSize(); });
         },
         TitleUIManager::TITLE_CHECK_STORAGE, TitleUIManager::MSG_CHECK_STORAGE},
        {"a failed master download",
         [&](NewPlayer& p) { p.client().standIns()->master().SetFileBody(firstTable(p), std::vector<uint8_t>{'x'}); },
         [&](NewPlayer& p) { p.client().standIns()->master().SetFileBody(firstTable(p), std::nullopt); },
         TitleUIManager::TITLE_FAILED_DOWNLOAD, TitleUIManager::MSG_FAILED_DOWNLOAD},
        {"\"/tutorial/start\" refused",
         [](NewPlayer& p) {
             OvaniTest::GameApiServer::Script refused;
             refused.status = 2070;
             p.client().standIns()->api().Push("/tutorial/start", refused);
         },
         [](NewPlayer&) {},  // the refusal was for that one request
         TitleUIManager::TITLE_REQUEST_ERROR, TitleUIManager::MSG_REQUEST_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        NewPlayer p;
        ASSERT_TRUE(p.Until([&] { return p.TouchReady(); })) << "stopped in " << p.client().activeScene();
        const int holdsAtTheTitle = p.BackKeyHolds();
        c.fault(p);
        p.StartIntoTheComic();
        ASSERT_TRUE(p.Until([&] { return p.SystemDialog() != nullptr; })) << p.ui().Dump();
        auto* dialog = p.SystemDialog();
        EXPECT_EQ(dialog->titleText->text(), c.title);
        EXPECT_EQ(dialog->messageText->text(), c.message);
        // The comic is down and its last page shut.
        EXPECT_FALSE(p.ComicUp());
        EXPECT_FALSE(p.Screen()->IsComicNextEnabled());
        ASSERT_TRUE(p.ui().Tap(dialog->okButton->sceneObject()));
        // Once the dialog has closed, the touch to start takes touches again.
        ASSERT_TRUE(p.Until([&] { return p.TouchReady() && p.ui().CanTap(p.ui().FindByName(N::TouchArea)); }))
            << p.ui().CanTap(p.ui().FindByName(N::TouchArea)).reason << "\n" << p.ui().Dump();
        EXPECT_EQ(p.BackKeyHolds(), holdsAtTheTitle) << "the comic's back-key hold is given back";

        // Touching again takes the road again; without the fault the comic leads on.
        c.mend(p);
        p.StartIntoTheComic();
        ASSERT_TRUE(p.Until([&] { return p.Screen()->IsComicNextEnabled() || p.SystemDialog() != nullptr; }));
        ASSERT_EQ(p.SystemDialog(), nullptr) << p.SystemDialog()->messageText->text();
        EXPECT_EQ(p.BackKeyHolds(), holdsAtTheTitle + 1) << "the comic holds the back key while it is up";
    }
}

// The icon services as the kit layer would provide them, and the battle's card pictures, writing
// down each call with the scene that was active.
class RecordingIconServices : public Ovani::IIconServices, public Ovani::IBattleCardAssets {
public:
    explicit RecordingIconServices(ClientSession& client) : client_(client) {}
    std::vector<std::string> calls;

    Engine::Task<bool> CreateFactories() override {
        Note("CreateFactories");
        co_return true;
    }
    Engine::Task<void> CreateStampService() override {
        Note("CreateStampService");
        co_return;
    }
    void DestroyCardIcon() override { Note("DestroyCardIcon"); }
    void DestroyItemIcon() override { Note("DestroyItemIcon"); }
    void DestroyIconSpriteLoader() override { Note("DestroyIconSpriteLoader"); }
    void DestroyStampManager() override { Note("DestroyStampManager"); }
    Engine::Task<void> CreateCardIllustService() override {
        Note("CreateCardIllustService");
        co_return;
    }
    void UnloadCardIllusts() override { Note("UnloadCardIllusts"); }
    void UnloadCardIconSprites() override { Note("UnloadCardIconSprites"); }
    void UnloadComboActionIcons() override { Note("UnloadComboActionIcons"); }

    std::vector<std::string> In(const std::string& scene) const {
        std::vector<std::string> out;
        const std::string prefix = scene + ": ";
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c.substr(prefix.size()));
        return out;
    }

private:
    void Note(const std::string& call) { calls.push_back(client_.activeScene() + ": " + call); }
    ClientSession& client_;
};

TEST(NewUserEndToEnd, TheSceneAsTheBootRegistersItHasScreensOnItsFirstVisitOnlyAndTheTitlesIconServices) {
    Engine::LogCapture log;
    ClientSession client(Options());
    Engine::World::Scope scope(client.world());
    auto icons = std::make_shared<RecordingIconServices>(client);
    client.world().Provide<Ovani::IIconServices>(icons);
    client.world().Provide<Ovani::IBattleCardAssets>(icons);
    // Whether the new-user screens were there, by visit of the scene.
    std::map<size_t, bool> screensOnVisit;
    client.SetPerFrame([&](ClientSession& c) {
        if (c.activeScene() != "InitializeUserScene") return;
        screensOnVisit[c.visits().size()] |= Ovani::NewUser::InitializeUserUIManager::Instance() != nullptr;
    });
    client.Launch();
    ASSERT_TRUE(client.RunUntil([&] { return client.ReachedSignedUp("OutGameUIScene"); }, 2 * kFrameBudget))
        << "stopped in " << client.activeScene();
    std::vector<bool> screens;
    for (const auto& [visit, shown] : screensOnVisit) screens.push_back(shown);
    EXPECT_EQ(screens, (std::vector<bool>{true, false}));
    // The tutorial battle's icons on the title; on the first new-user visit the icon services
    // are torn down for the download and made again, with the stamps, for the out-game.
    EXPECT_EQ(icons->In("TitleScene"), (std::vector<std::string>{"CreateFactories"}));
    EXPECT_EQ(icons->In("InitializeUserScene"),
              (std::vector<std::string>{"DestroyCardIcon", "DestroyItemIcon", "UnloadCardIllusts",
                                        "DestroyIconSpriteLoader", "DestroyStampManager", "CreateFactories",
                                        "CreateStampService"}));
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u);
}

// The shipping wiring: the kit's own icon services, started by the title, rebuilt by the
// new-user scene around its download and ready for the out-game, where an icon gets its picture.
TEST(NewUserEndToEnd, TheKitsCardIconFactoryIsStartedForRealAndHandsOutPictures) {
    Engine::LogCapture log;
    ClientSession client(Options());
    Engine::World::Scope scope(client.world());
    std::map<std::string, int> started;  // factory instances seen, by scene
    const Ovani::CardIconFactory* last = nullptr;
    client.SetPerFrame([&](ClientSession& c) {
        const Ovani::CardIconFactory* now = Ovani::CardIconFactory::Instance();
        if (now && now != last && now->IsReady()) {
            ++started[c.activeScene()];
            last = now;
        }
    });
    client.Launch();
    ASSERT_TRUE(client.RunUntil([&] { return client.ReachedSignedUp("OutGameUIScene"); }, 2 * kFrameBudget))
        << "stopped in " << client.activeScene();
    EXPECT_EQ(started["TitleScene"], 1);
    EXPECT_EQ(started["InitializeUserScene"], 1);
    Ovani::CardIconFactory* cards = Ovani::CardIconFactory::Instance();
    ASSERT_TRUE(cards && cards->IsReady());
    Ovani::CardIconView* icon = cards->GetCardIcon(Ovani::CardIconType::OutGameStartCheckDeck, 9501);
    ASSERT_TRUE(client.RunUntil([&] { return icon->IsCompleteLoading(); }, 30));
    ASSERT_TRUE(icon->sprite() && icon->sprite()->texture());
    EXPECT_EQ(icon->sprite()->texture()->GetPixel32(0, 0).r, 9501 % 251);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u);
}

TEST(NewUserEndToEnd, TheNameEntryTakesNoMoreThanANamesLength) {
    ClientSession client(Options());
    Engine::World::Scope scope(client.world());
    std::string typed;
    for (int i = 0; i < 300; ++i) typed += "あ";
    client.player().playerName = typed;
    client.Launch();
    auto validated = [&]() -> std::optional<std::string> {
        for (const auto& r : client.standIns()->log()) {
            if (r.server != "api" || r.path != "/user/validate_name") continue;
            auto body = Ovani::Network::ApiPacker::Unpack<Ovani::Api::User::NameBody>(r.body);
            return body ? std::optional<std::string>(body->Name) : std::nullopt;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(client.RunUntil([&] { return validated().has_value(); }, 2 * kFrameBudget))
        << "stopped in " << client.activeScene();
    const std::string sent = *validated();
    const int limit = Ovani::NewUser::InitializeUserNameInputDialogController::NameCharacterLimit;
    EXPECT_EQ(Engine::Strings::Utf16Length(sent), static_cast<size_t>(limit));
    EXPECT_EQ(sent, typed.substr(0, static_cast<size_t>(limit) * std::string("あ").size()));
}

}  // namespace
