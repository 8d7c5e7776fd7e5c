#include "ScriptedPlayer.h"

#include <cstdio>
#include <cstdlib>

#include "app/newuser/InitializeUserUIManager.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/ui/UICommonButton.h"
#include "app/comic/TitleComicFullScreenController.h"
#include "app/title/TitleUIManager.h"
#include "app/ui/dialog/TitleUICommonButton.h"
#include "engine/anim/Animation.h"
#include "engine/anim/MoviePlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiDriver.h"

namespace OvaniClient {

namespace {
using N = Ovani::TitleUIManager::Names;
// The title must rest this many frames with the touch handed back before it is touched, as a
// player would look at the screen first.
constexpr int kLookFrames = 2;
constexpr int kAnswerAgainFrames = 30;
}  // namespace

ScriptedPlayer::ScriptedPlayer(Engine::World& world) : world_(world), ui_(std::make_unique<Engine::UiDriver>(world)) {}
ScriptedPlayer::~ScriptedPlayer() = default;

bool ScriptedPlayer::TapNamed(const char* name) {
    const auto result = ui_->Tap(ui_->FindByName(name));
    if (result) {
        taps.emplace_back(name);
    } else {
        missed.push_back(std::string(name) + ": " + result.reason);
        if (std::getenv("OVANI_PLAYER_DEBUG") && missed.size() == 1) std::fprintf(stderr, "%s\n", ui_->Dump().c_str());
    }
    return static_cast<bool>(result);
}

// A system dialog that has finished opening: its text is read, its OK tapped.
bool ScriptedPlayer::SystemDialogs() {
    for (auto* dialog : Engine::SceneObject::FindObjectsOfType<Ovani::SystemOneButtonDialogController>()) {
        if (!dialog->IsShow() || !dialog->canvasGroup || !dialog->canvasGroup->blocksRaycasts()) continue;
        const std::string title = dialog->titleText ? dialog->titleText->text() : "";
        const std::string message = dialog->messageText ? dialog->messageText->text() : "";
        dialogs.push_back(title + ": " + message);
        Engine::SceneObject* ok = dialog->okButton ? dialog->okButton->sceneObject() : nullptr;
        const auto result = ui_->Tap(ok);
        if (result) {
            taps.push_back("dialog " + title + ": OK");
        } else {
            missed.push_back("dialog " + title + ": " + result.reason);
        }
        return true;
    }
    return false;
}

bool ScriptedPlayer::TitleScreen() {
    auto* screen = Ovani::TitleUIManager::Instance();
    if (screen == nullptr || screen->title() == nullptr) return false;
    const auto& shown = screen->activeDialogs();
    if (!shown.empty()) {
        idleFrames_ = 0;
        const std::string top = shown.back()->sceneObject()->name();
        if (top == N::TermsDialog) TapNamed(N::TermsOk);
        else if (top == N::DownloadDialog) TapNamed(N::DownloadOk);
        else if (top == N::ResumeDialog) TapNamed(N::ResumeCancel);
        return true;
    }
    if (screen->IsComicNextEnabled()) {
        idleFrames_ = 0;
        // The comic's last page is left once; the scene change follows.
        if (comicLeftOn_ != screen && TapNamed(N::ComicNext)) comicLeftOn_ = screen;
        return true;
    }
    if (screen->IsTouchReady() && !screen->IsScreenGuardUp()) {
        if (++idleFrames_ < kLookFrames) return true;
        idleFrames_ = 0;
        if (TapNamed(N::TouchArea)) ++touches;
        return true;
    }
    idleFrames_ = 0;
    return true;
}

bool ScriptedPlayer::NewUserScreens() {
    auto* screens = Ovani::NewUser::InitializeUserUIManager::Instance();
    if (screens == nullptr) return false;
    auto shownTop = [&]() -> Ovani::NewUser::NewUserDialogController* {
        const auto& shown = screens->ActiveDialogs();
        return shown.empty() ? nullptr : shown.back().get();
    };
    auto* top = shownTop();
    // A dialog is read once its opening clip has played.
    if (top != nullptr && top->contentsAnimation && top->contentsAnimation->isPlaying()) return true;
    // A dialog stays on top while it closes: it is answered again only when it is still there
    // a while later (a tap during its opening clip is not taken).
    if (top != nullptr && top == answered_ && ++answeredFrames_ < kAnswerAgainFrames) return true;
    answered_ = nullptr;
    answeredFrames_ = 0;
    if (top != nullptr && top == screens->nameInputDialog.get() && top->IsShown()) {
        auto* field = screens->nameInputDialog->inputField.get();
        if (field != nullptr && field->text().empty()) {
            if (TapNamed("NameInputField")) field->Type(playerName);
            return true;
        }
        if (screens->nameInputDialog->okButton && screens->nameInputDialog->okButton->Interactable() &&
            TapNamed("NameInputOKButton")) {
            answered_ = top;
        }
        return true;
    }
    if (top != nullptr && top == screens->nameDialog.get() && top->IsShown()) {
        if (TapNamed("NameConfirmOKButton")) answered_ = top;
        return true;
    }
    if (top != nullptr && top == screens->downloadDialog.get() && top->IsShown()) {
        if (TapNamed("DownloadOKButton")) answered_ = top;
        return true;
    }
    if (auto* comic = screens->comic.get(); comic != nullptr && comic->canvasGroup &&
                                             comic->canvasGroup->alpha() == 1.0f && comic->LastPageButton() &&
                                             comic->LastPageButton()->Interactable()) {
        if (comicLeftOn_ != screens && TapNamed("NextButton")) comicLeftOn_ = screens;
        return true;
    }
    auto* movie = screens->movie.get();
    if (skipMovie && movie != nullptr && movie->movieComponent &&
        movie->movieComponent->player().status() == Engine::MovieStatus::Playing) {
        if (movieTappedOn_ != screens) {
            if (TapNamed("MovieTapArea")) movieTappedOn_ = screens;
        } else if (movieSkippedOn_ != screens && movie->IsSkipVisible()) {
            if (TapNamed("MovieSkipButton")) movieSkippedOn_ = screens;
        }
        return true;
    }
    return true;
}

void ScriptedPlayer::Step() {
    if (SystemDialogs()) return;
    if (TitleScreen()) return;
    NewUserScreens();
}

}  // namespace OvaniClient
