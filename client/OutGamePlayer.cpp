#include "OutGamePlayer.h"

#include "data/user/UserDataManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiDriver.h"
#include "outgame/standin/OutGameStandInScreens.h"
#include "outgame/window/OutGameUIDialogWindow.h"
#include "outgame/window/OutGameUIFooterView.h"
#include "outgame/window/OutGameUIFrameWindow.h"
#include "outgame/window/OutGameUIHeaderView.h"
#include "outgame/window/OutGameUIManager.h"
#include "outgame/window/OutGameUIModalWindow.h"

namespace OvaniClient {

namespace {
namespace N = Ovani::OutGame::StandInNames;
constexpr int kWaitAfterTap = 45;
using Ovani::OutGame::OutGameUIManager;
using Ovani::OutGame::StandInWindow;

using Ovani::OutGame::OutGameUIFooterView;
using Ovani::OutGame::OutGameUIFrameType;
using Ovani::OutGame::OutGameUIHeaderView;

StandInWindow* TopWindow(OutGameUIManager& manager) {
    if (!manager.activeDialogPresenter.empty()) return dynamic_cast<StandInWindow*>(manager.activeDialogPresenter.back());
    if (!manager.activeModalPresenter.empty()) return dynamic_cast<StandInWindow*>(manager.activeModalPresenter.back());
    return dynamic_cast<StandInWindow*>(manager.currentFramePresenter);
}

Engine::SceneObject* Child(StandInWindow* window, const std::string& name) {
    Engine::SceneObject* content = window ? window->content() : nullptr;
    if (!content) return nullptr;
    Engine::SceneObject* found = nullptr;
    content->Walk([&](Engine::SceneObject& node) {
        if (node.name() != name) return true;
        found = &node;
        return false;
    });
    return found;
}
}  // namespace

OutGamePlayer::OutGamePlayer(Engine::World& world, Tap tap)
    : world_(world), tap_(std::move(tap)), ui_(std::make_unique<Engine::UiDriver>(world)) {}
OutGamePlayer::~OutGamePlayer() = default;

std::string OutGamePlayer::currentScreen() const {
    auto* manager = OutGameUIManager::Instance();
    StandInWindow* top = manager ? TopWindow(*manager) : nullptr;
    return top ? top->line().name : "";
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
    StandInWindow* top = TopWindow(*manager);
    if (!top) return true;
    const std::string screen = top->line().name;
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
        TapIfReady(ok, "StoryResult");
        return true;
    }
    if (Tour(screen)) return true;
    if (questToPick == 0) return true;
    if (screen == "Home") {
        TapIfReady(Child(top, N::HomeStageButton), screen);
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
    static const std::vector<TourStep> steps = {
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
    if (TapIfReady(ui_->FindByName(step.node), screen)) ++tourStep_;
    return true;
}

}  // namespace OvaniClient
