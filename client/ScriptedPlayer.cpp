#include "ScriptedPlayer.h"

#include "OutGamePlayer.h"

#include <algorithm>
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

ScriptedPlayer::ScriptedPlayer(Engine::World& world)
    : world_(world),
      ui_(std::make_unique<Engine::UiDriver>(world)),
      outGame_(std::make_unique<OutGamePlayer>(
          world, [this](Engine::SceneObject* node, const std::string& label, const std::string& screen) {
              return TapNode(node, label, screen);
          })) {}
ScriptedPlayer::~ScriptedPlayer() = default;

void ScriptedPlayer::Emit(PlayerEvent::Kind kind, std::string what, std::string detail) {
    if (onEvent) onEvent(PlayerEvent{kind, std::move(what), std::move(detail)});
}

bool ScriptedPlayer::TapNode(Engine::SceneObject* node, const std::string& tappedLabel, const std::string& screen,
                             const std::string& seenAs) {
    // The label may be the tapped node's own name, and the tap may close the node's screen.
    const std::string label = tappedLabel;
    // Announced before the tap goes in: the tap itself runs frames, and what they bring (the
    // requests it starts, the next screen) comes after it.
    // No node and the label "BackKey": the device's back key, announced as a tap.
    const bool backKey = node == nullptr && label == "BackKey";
    auto result = backKey ? Engine::UiDriver::Result{true, ""} : ui_->CanTap(node);
    if (result) {
        const std::string& key = seenAs.empty() ? screen : seenAs;
        if (std::find(seenScreens_.begin(), seenScreens_.end(), key) == seenScreens_.end()) {
            seenScreens_.push_back(key);
            Emit(PlayerEvent::Kind::Screen, screen);
        }
        Emit(PlayerEvent::Kind::Tap, label);
        if (backKey) {
            ui_->BackKey();
        } else {
            // CanTap has just answered for this frame: nothing has stepped since.
            ui_->TapAt(ui_->CenterOf(node));
        }
    }
    if (result) {
        taps.push_back(label);
    } else {
        missed.push_back(label + ": " + result.reason);
        Emit(PlayerEvent::Kind::Missed, label, result.reason);
        if (std::getenv("OVANI_PLAYER_DEBUG") && missed.size() == 1) std::fprintf(stderr, "%s\n", ui_->Dump().c_str());
    }
    return static_cast<bool>(result);
}

bool ScriptedPlayer::TapNamed(const char* name, const std::string& screen) {
    return TapNode(ui_->FindByName(name), name, screen);
}

// A system dialog that has finished opening: its text is read, its OK tapped.
bool ScriptedPlayer::SystemDialogs() {
    // Only a shown dialog is answered: with none shown anywhere, the search through every object
    // of the loaded scenes (each frame, the costliest part of the player's step) finds nothing.
    if (Ovani::SystemOneButtonDialogController::ShownCount() == 0) return false;
    for (auto* dialog : Engine::SceneObject::FindObjectsOfType<Ovani::SystemOneButtonDialogController>()) {
        if (!dialog->IsShow() || !dialog->canvasGroup || !dialog->canvasGroup->blocksRaycasts()) continue;
        const std::string title = dialog->titleText ? dialog->titleText->text() : "";
        const std::string message = dialog->messageText ? dialog->messageText->text() : "";
        const std::string key = title + ": " + message;
        if (dialogAnswers_[key] >= maxDialogAnswers) {
            if (gaveUp_.empty()) {
                gaveUp_ = "the player answered the dialog \"" + title + "\" " + std::to_string(maxDialogAnswers) +
                          (maxDialogAnswers == 1 ? " time" : " times") + " and gave up";
                Emit(PlayerEvent::Kind::GaveUp, title, gaveUp_);
            }
            return true;
        }
        ++dialogAnswers_[key];
        dialogs.push_back(key);
        Emit(PlayerEvent::Kind::Dialog, title, message);
        Engine::SceneObject* ok = dialog->okButton ? dialog->okButton->sceneObject() : nullptr;
        // Two dialogs with one title and different messages are two screens.
        TapNode(ok, "dialog " + title + ": OK", "SystemDialog " + title, key);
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
        if (top == N::TermsDialog) TapNamed(N::TermsOk, top);
        else if (top == N::DownloadDialog) TapNamed(N::DownloadOk, top);
        else if (top == N::ResumeDialog && !takeResume) TapNamed(N::ResumeCancel, top);
        // Taken once: the dialog stays up while the battle's scene loads.
        else if (top == N::ResumeDialog && !tookResume_) tookResume_ = TapNamed(N::ResumeOk, top);
        return true;
    }
    if (screen->IsComicNextEnabled()) {
        idleFrames_ = 0;
        // The comic's last page is left once; the scene change follows.
        if (comicLeftOn_ != screen && TapNamed(N::ComicNext, "TitleComic")) comicLeftOn_ = screen;
        return true;
    }
    if (screen->IsTouchReady() && !screen->IsScreenGuardUp()) {
        if (++idleFrames_ < kLookFrames) return true;
        idleFrames_ = 0;
        if (TapNamed(N::TouchArea, "TitleScreen")) ++touches;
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
            if (TapNamed("NameInputField", "NameInputDialog")) field->Type(playerName);
            return true;
        }
        if (screens->nameInputDialog->okButton && screens->nameInputDialog->okButton->Interactable() &&
            TapNamed("NameInputOKButton", "NameInputDialog")) {
            answered_ = top;
        }
        return true;
    }
    if (top != nullptr && top == screens->nameDialog.get() && top->IsShown()) {
        if (TapNamed("NameConfirmOKButton", "NameConfirmDialog")) answered_ = top;
        return true;
    }
    if (top != nullptr && top == screens->downloadDialog.get() && top->IsShown()) {
        if (TapNamed("DownloadOKButton", "NewUserDownloadDialog")) answered_ = top;
        return true;
    }
    if (auto* comic = screens->comic.get(); comic != nullptr && comic->canvasGroup &&
                                             comic->canvasGroup->alpha() == 1.0f && comic->LastPageButton() &&
                                             comic->LastPageButton()->Interactable()) {
        if (comicLeftOn_ != screens && TapNamed("NextButton", "NewUserComic")) comicLeftOn_ = screens;
        return true;
    }
    auto* movie = screens->movie.get();
    if (skipMovie && movie != nullptr && movie->movieComponent &&
        movie->movieComponent->player().status() == Engine::MovieStatus::Playing) {
        if (movieTappedOn_ != screens) {
            if (TapNamed("MovieTapArea", "OpeningMovie")) movieTappedOn_ = screens;
        } else if (movieSkippedOn_ != screens && movie->IsSkipVisible()) {
            if (TapNamed("MovieSkipButton", "OpeningMovieSkip")) movieSkippedOn_ = screens;
        }
        return true;
    }
    return true;
}

void ScriptedPlayer::Step() {
    if (!gaveUp_.empty()) return;
    if (SystemDialogs()) return;
    if (TitleScreen()) return;
    if (outGame_->Step()) return;
    NewUserScreens();
}

}  // namespace OvaniClient
