#include "OutGamePlayer.h"

#include <string_view>
#include "app/system/backkey/BackKeyActionManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiDriver.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "outgame/standin/OutGameStandInScreens.h"
#include "outgame/window/OutGameUIDialogWindow.h"
#include "outgame/window/OutGameUIFooterView.h"
#include "outgame/window/OutGameUIFrameWindow.h"
#include "outgame/window/OutGameUIHeaderView.h"
#include "outgame/window/OutGameUIManager.h"
#include "outgame/window/OutGameUIModalWindow.h"
#include "outgame/window/OutGameUIProductionWindow.h"

namespace OvaniClient {

namespace {
namespace N = Ovani::OutGame::StandInNames;
constexpr int kWaitAfterTap = 45;
// A tour step that presses the back key instead of tapping (the tap callback's node-less label).
constexpr const char* kBackKey = "BackKey";
using Ovani::OutGame::OutGameUIManager;
using Ovani::OutGame::OutGameUIHomeFrameWindowPresenter;
using Ovani::OutGame::OutGameUIHomeView;
using Ovani::OutGame::StandInWindow;

using Ovani::OutGame::OutGameUIFooterView;
using Ovani::OutGame::OutGameUIFrameType;
using Ovani::OutGame::OutGameUIHeaderView;

// The top window as the player sees it: its name and its content's node. The home frame is a
// real screen; the other windows are still the stand-ins' lines.
struct Screen {
    std::string name;
    Engine::SceneObject* content = nullptr;
    explicit operator bool() const { return !name.empty(); }
};

Screen Describe(Ovani::OutGame::OutGameUIBaseWindowPresenter* window) {
    if (auto* standIn = dynamic_cast<StandInWindow*>(window)) return {standIn->line().name, standIn->content()};
    if (auto* home = dynamic_cast<OutGameUIHomeFrameWindowPresenter*>(window)) {
        return {"Home", home->homeView() ? home->homeView()->sceneObject() : nullptr};
    }
    return {};
}

Screen TopWindow(OutGameUIManager& manager) {
    if (!manager.activeDialogPresenter.empty()) return Describe(manager.activeDialogPresenter.back());
    if (!manager.activeModalPresenter.empty()) return Describe(manager.activeModalPresenter.back());
    return Describe(manager.currentFramePresenter);
}

Engine::SceneObject* Find(Engine::SceneObject* content, const std::string& name) {
    if (!content) return nullptr;
    Engine::SceneObject* found = nullptr;
    content->Walk([&](Engine::SceneObject& node) {
        if (node.name() != name) return true;
        found = &node;
        return false;
    });
    return found;
}

Engine::SceneObject* Child(const Screen& screen, const std::string& name) { return Find(screen.content, name); }

// The dismissal of the top production (a login bonus), when one is shown.
Engine::SceneObject* TopProductionClose(OutGameUIManager& manager) {
    if (manager.activeProductionWindows.empty() || !manager.activeProductionWindows.back()) return nullptr;
    return Find(manager.activeProductionWindows.back()->sceneObject(), N::ProductionCloseButton);
}

// The top production's screen, as the player names it: its stand-in line, whose content view is
// "<line>View" (the day's login bonus and the event's are two screens).
std::string TopProductionName(OutGameUIManager& manager) {
    const char* fallback = "LoginBonus";
    if (manager.activeProductionWindows.empty() || !manager.activeProductionWindows.back()) return fallback;
    auto* view = manager.activeProductionWindows.back()->view();
    std::string_view name = view && view->sceneObject() ? view->sceneObject()->name() : std::string_view();
    for (std::string_view suffix : {std::string_view("(Clone)"), std::string_view("View")}) {
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) name.remove_suffix(suffix.size());
    }
    return Ovani::OutGame::FindStandInScreen(name) ? std::string(name) : fallback;
}

}  // namespace

OutGamePlayer::OutGamePlayer(Engine::World& world, Tap tap)
    : world_(world), tap_(std::move(tap)), ui_(std::make_unique<Engine::UiDriver>(world)) {}
OutGamePlayer::~OutGamePlayer() = default;

bool OutGamePlayer::BackHomeAfterStoryResult() const {
    if (storyResult_ == StoryResultStep::None) return true;
    Engine::World::Scope scope(world_);
    auto* manager = OutGameUIManager::Instance();
    return storyResult_ == StoryResultStep::HomeTapped && manager && !manager->IsChangingFrame() &&
           dynamic_cast<OutGameUIHomeFrameWindowPresenter*>(manager->currentFramePresenter) != nullptr;
}

std::string OutGamePlayer::currentScreen() const {
    auto* manager = OutGameUIManager::Instance();
    return manager ? TopWindow(*manager).name : "";
}

bool OutGamePlayer::TapIfReady(Engine::SceneObject* node, const std::string& screen) {
    // A control still behind a cover or an entrance is looked at again next frame.
    if (!node || !node->activeInHierarchy() || !ui_->CanTap(node)) return false;
    if (!tap_(node, node->name(), screen)) return false;
    tappedOn_ = screen;
    waitFrames_ = kWaitAfterTap;
    return true;
}

bool OutGamePlayer::Step() {
    auto* manager = OutGameUIManager::Instance();
    if (!manager || !manager->IsStarted()) return false;
    if (manager->IsChangingFrame()) return true;
    // A login bonus production lies over the frame until the player dismisses it.
    if (Engine::SceneObject* close = TopProductionClose(*manager)) {
        TapIfReady(close, TopProductionName(*manager));
        return true;
    }
    const Screen top = TopWindow(*manager);
    if (!top) return true;
    const std::string screen = top.name;
    if (waitFrames_ > 0) {
        --waitFrames_;
        if (screen == tappedOn_) return true;
        waitFrames_ = 0;
    }

    // The new player's tutorial: its start hint points at the footer's gacha tab, then the
    // tutorial gacha's draw, then its finish step.
    if (auto* hint = ui_->FindByName(N::TutorialStartHint); hint && hint->activeInHierarchy()) {
        TapIfReady(ui_->FindByName(OutGameUIFooterView::Names::Tab(OutGameUIFrameType::Gacha)), "TutorialStart");
        return true;
    }
    if (auto* node = ui_->FindByName(N::TutorialFinishButton); node && node->activeInHierarchy()) {
        TapIfReady(node, "TutorialFinish");
        return true;
    }
    if (screen == "TutorialGacha") {
        TapIfReady(Child(top, N::TutorialGachaDrawButton), screen);
        return true;
    }
    // Back from a story battle: its result is taken first.
    if (auto* ok = Child(top, N::StoryResultOkButton); ok && ok->activeInHierarchy()) {
        if (TapIfReady(ok, "StoryResult")) storyResult_ = StoryResultStep::Taken;
        return true;
    }
    // The story result taken, the player goes back home from the story frame.
    if (storyResult_ == StoryResultStep::Taken) {
        if (screen == "StoryMap" &&
            TapIfReady(ui_->FindByName(OutGameUIFooterView::Names::Tab(OutGameUIFrameType::Home)), screen)) {
            storyResult_ = StoryResultStep::HomeTapped;
        }
        return true;
    }
    // Back from a battle started from home: its result is read and closed with OK.
    if (screen == "InGameResult" || screen == "InGameResultKizuna") {
        TapIfReady(Child(top, N::ResultOkButton), screen);
        return true;
    }
    // The news the arrival chain shows is read and closed.
    if (screen == "NewsWebView") {
        TapIfReady(Child(top, N::NewsCloseButton), screen);
        return true;
    }
    if (Tour(screen)) return true;
    if (questToPick == 0) return true;
    if (screen == "Home") {
        TapIfReady(Child(top, OutGameUIHomeView::Names::StageButton), screen);
    } else if (screen == "ModeSelect") {
        Engine::SceneObject* row = Child(top, N::ModeSelectQuestPrefix + std::to_string(questToPick));
        if (!row) {
            Ovani::OutGame::StandInState().startFailure =
                "quest " + std::to_string(questToPick) + " is not in the quest schedule";
            questToPick = 0;
            return true;
        }
        TapIfReady(row, screen);
    } else if (screen == "StartCheck") {
        if (TapIfReady(Child(top, N::StartCheckStartButton), screen)) questToPick = 0;
    }
    return true;
}

bool OutGamePlayer::Tour(const std::string& screen) {
    // Once, for a signed-up player: each footer tab in turn, back to Home, and the header's menu
    // opened and closed. Each step waits for the screen the step before brought.
    struct TourStep {
        const char* on;  // the screen the step is taken on
        std::string node;
    };
    // First the home screen itself: a talk scene on its view, played to its end, and the present
    // box, left with the back key.
    static const std::vector<TourStep> steps = {
        {"Home", OutGameUIHomeView::Names::TalkArea},
        {"Home", OutGameUIHomeView::Names::PresentButton},
        {"PresentBox", kBackKey},
        {"Home", OutGameUIFooterView::Names::Tab(OutGameUIFrameType::Card)},
        {"Card", OutGameUIFooterView::Names::Tab(OutGameUIFrameType::Story)},
        {"StoryMap", OutGameUIFooterView::Names::Tab(OutGameUIFrameType::Gacha)},
        {"Gacha", OutGameUIFooterView::Names::Tab(OutGameUIFrameType::Shop)},
        {"Shop", OutGameUIFooterView::Names::BackButton},
        {"Home", OutGameUIHeaderView::Names::MenuButton},
        {"MenuDialog", N::MenuCloseButton},
    };
    if (tourStep_ >= steps.size() || !Ovani::Utility::UserDataManager::Instance().IsSignupComplete()) return false;
    const TourStep& step = steps[tourStep_];
    if (screen != step.on) return true;
    // The arrival chain (login bonuses, news) is seen through before the tour goes on.
    auto* manager = OutGameUIManager::Instance();
    auto* home = manager ? dynamic_cast<OutGameUIHomeFrameWindowPresenter*>(manager->currentFramePresenter) : nullptr;
    if (home && home->IsArrivalChainRunning()) return true;
    auto* talk = world_.FindOptional<Ovani::OutGame::IOutGameHomeAdventure>();
    if (talk && talk->IsPlay()) return true;  // the talk scene plays to its end
    if (step.node == kBackKey) {
        // A window's entrance holds the back key off until it has played.
        auto* backKey = Ovani::BackKeyActionManager::Instance();
        if (backKey && backKey->invalidCount() > 0) return true;
        if (!tap_(nullptr, kBackKey, screen)) return true;
        tappedOn_ = screen;
        waitFrames_ = kWaitAfterTap;
        ++tourStep_;
        return true;
    }
    if (TapIfReady(ui_->FindByName(step.node), screen)) ++tourStep_;
    return true;
}

}  // namespace OvaniClient
