/*
 * Drives the screens a new player sees before the account exists: name entry, confirmation,
 * download prompt, comic and opening movie. Scene callbacks and button presses start coroutine
 * sequences, which Run keeps until they end. A sequence usually hides one dialog, then either
 * shows the next or requests the scene's next step, and the scene answers later through another
 * callback. Dialogs wait under an inactive stash node and move under the active node while shown,
 * with activeDialogControllers as the stack that decides which one has the touch guard. Build
 * creates the object tree and fills in the references that Start then wires up.
 */
#include "app/newuser/InitializeUserUIManager.h"

#include <cmath>
#include <utility>

#include "app/AppSoundManager.h"
#include "app/comic/ComicViewerFactory.h"
#include "app/movie/MovieControllers.h"
#include "app/ui/CharacterUtility.h"
#include "app/ui/UiKit.h"
#include "app/ui/dialog/DialogKit.h"
#include "app/scene/TransitionManager.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "app/system/touch/TouchEffectManager.h"
#include "engine/anim/MoviePlayer.h"
#include "engine/core/Debug.h"
#include "engine/device/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "pipeline/HttpConnectionManager.h"

namespace Ovani::NewUser {

namespace {

constexpr const char* kTap = "se_sys_tap01";

using Ui::SetLayer;

}  // namespace

// --- dialogs ---

void InitializeUserNameInputDialogController::InitializeInput() {
    auto* field = inputField.get();
    auto* ok = okButton.get();
    // OK starts disabled, even when the input field is missing, and the value listener below
    // enables it as soon as the text is not empty.
    if (ok) ok->SetInteractable(false);
    if (!field) return;
    // A limit of zero or less, or one above NameCharacterLimit, becomes NameCharacterLimit. A
    // smaller positive limit is kept.
    if (field->characterLimit <= 0 || field->characterLimit > NameCharacterLimit) field->characterLimit = NameCharacterLimit;
    // The name fields' shared filter sees each UTF-16 unit of a typed character: one outside the
    // Basic Multilingual Plane (emoji among them) comes as a surrogate pair and is refused. A
    // filter already set still sees what passes.
    auto previous = field->onValidateInput;
    // Returning 0 refuses the typed character. An accepted character is handed on whole, as one
    // code point, since the split into units serves only the check.
    field->onValidateInput = [previous](const std::string& text, int index, char32_t added) -> char32_t {
        std::u16string units;
        if (added > 0xFFFF) {
            // Standard UTF-16 split. U+1F600 gives v = 0xF600, so the high unit is 0xD800 + 0x3D =
            // 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
            const char32_t v = added - 0x10000;
            units = {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
        } else {
            units = {static_cast<char16_t>(added)};
        }
        for (char16_t unit : units) {
            // Each unit is judged with an empty text, so the shared filter cannot take the
            // characters already typed into account. One refused unit refuses the whole character.
            if (Ui::CharacterUtility::ValidateInput(u"", index, unit) == 0) return 0;
        }
        return previous ? previous(text, index, added) : added;
    };
    // The listener holds a Ref and not the raw pointer, so a change of text after the button has
    // gone does nothing.
    Engine::Ref<TitleUICommonButton> okRef = okButton;
    field->onValueChanged.AddListener([okRef](std::string text) {
        if (auto* b = okRef.get()) b->SetInteractable(!text.empty());
    });
}

std::string InitializeUserDownloadDialogController::DownloadSizeLabel(int64_t size) {
    // Bytes become decimal megabytes, rounded up so that a small download never reads as zero:
    // 12,345,678 bytes is 12.35 and becomes 13, and a single byte becomes 1. The unit is then
    // chosen from the rounded value, not from the raw size.
    const float megabytes = std::ceil(static_cast<float>(size) / 1000.0f / 1000.0f);
    if (megabytes < 1000.0f) return "ダウンロードサイズ：約" + Engine::ToString(megabytes) + "MB";
    return "ダウンロードサイズ：約" + Engine::ToString(megabytes * (1.0f / 1024.0f), "F02") + "GB";
}

void InitializeUserDownloadDialogController::SetDownloadSize(int64_t size) {
    if (auto* t = sizeText.get()) t->set_text(DownloadSizeLabel(size));
}

// --- mask ---

void NewUserScreenMaskController::Initialize() {
    // The mask rests at alpha 0 with its object inactive. Show and Hide switch the object on and
    // off around their fades.
    SetLayer(root.get(), 0.0f, false);
    if (auto* o = sceneObject()) o->SetActive(false);
}

Engine::Task<void> NewUserScreenMaskController::Show() {
    // The screens may go (a scene change) while a fade runs; the fade then stops.
    Engine::Ref<NewUserScreenMaskController> self(this);
    if (auto* o = sceneObject()) o->SetActive(true);
    SetLayer(root.get(), 0.0f, true);
    // Alpha rises by an equal step each frame: with fadeFrames at 10 it goes 0.1, 0.2 and so on to
    // 1.0. With fadeFrames at 0 the loop is skipped, nothing is divided by zero, and the mask is
    // fully shown at once.
    for (int i = 1; i <= fadeFrames; ++i) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        if (auto* g = root.get()) g->set_alpha(static_cast<float>(i) / static_cast<float>(fadeFrames));
    }
    SetLayer(root.get(), 1.0f, true);
}

Engine::Task<void> NewUserScreenMaskController::Hide() {
    Engine::Ref<NewUserScreenMaskController> self(this);
    // Starts one step below full, because Show left alpha at 1. With fadeFrames at 10 the first
    // value is 0.9 and the last is 0. The object goes inactive only after that, so the fade stays
    // visible to its end.
    for (int i = fadeFrames - 1; i >= 0; --i) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        if (auto* g = root.get()) g->set_alpha(static_cast<float>(i) / static_cast<float>(fadeFrames));
    }
    SetLayer(root.get(), 0.0f, false);
    if (auto* o = sceneObject()) o->SetActive(false);
}

// --- movie ---

void InitializeUserMovieController::Initialize() {
    SetLayer(root.get(), 0.0f, false);
    SetLayer(skipButtonGroup.get(), 0.0f, false);
    // The movie must not start by itself. ShowRoutine plays it once the layer has faded in.
    if (auto* m = movieComponent.get()) m->playOnStart = false;
    if (auto* tap = movieTap.get()) tap->onClick.AddListener([this] { ShowSkip(); });
    if (auto* skip = skipButton.get()) skip->onClick.AddListener([this] { SkipMovie(); });
}

// A second Show replaces the first: the old routine is cancelled before finished_ is reset, so it
// cannot report an end on behalf of the new show.
void InitializeUserMovieController::Show() {
    if (showSource_) showSource_->Cancel();
    showSource_ = std::make_unique<Engine::CancellationTokenSource>();
    finished_ = false;
    running_.push_back(ShowRoutine(showSource_->Token()));
}

// The token is taken by value and tested after each wait, before any member is touched. OnDestroy
// cancels it, so a routine resumed later leaves without using this object.
Engine::Task<void> InitializeUserMovieController::ShowRoutine(Engine::CancellationToken token) {
    SetLayer(root.get(), 0.0f, true);
    for (int i = 1; i <= appearFrames; ++i) {
        co_await Engine::NextFrame();
        if (token.IsCancellationRequested()) co_return;
        if (auto* g = root.get()) g->set_alpha(static_cast<float>(i) / static_cast<float>(appearFrames));
    }
    if (token.IsCancellationRequested()) co_return;
    auto* m = movieComponent.get();
    // A missing movie component counts as a finished movie, so the flow still goes on to the
    // out-game tutorial.
    if (!m) {
        Finish();
        co_return;
    }
    m->Play();
    // Polled only while the show is not cancelled, and the show is cancelled when this goes.
    const bool cancelled = co_await Engine::WaitUntil(
                                         [this] {
                                             // A playback error, or a component that has gone,
                                             // ends the wait just as a normal end does. Otherwise
                                             // a movie that fails to play would hold the player
                                             // here.
                                             auto* c = movieComponent.get();
                                             return !c || c->player().status() == Engine::MovieStatus::PlayEnd ||
                                                    c->player().status() == Engine::MovieStatus::Error;
                                         },
                                         token)
                                         .Quiet();
    // A cancelled show must not call Finish. SkipMovie calls it itself, and a newer Show or
    // OnDestroy wants no report from this one.
    if (cancelled || token.IsCancellationRequested()) co_return;
    Finish();
}

// Each tap restarts the countdown. The earlier timer is cancelled first, or it would hide the
// button too soon: if skipShowSeconds were 3, taps at 0 and 2 seconds would hide the button at 5,
// not at 3.
void InitializeUserMovieController::ShowSkip() {
    if (skipSource_) skipSource_->Cancel();
    skipSource_ = std::make_unique<Engine::CancellationTokenSource>();
    SetLayer(skipButtonGroup.get(), 1.0f, true);
    running_.push_back(SkipTimer(skipSource_->Token()));
}

Engine::Task<void> InitializeUserMovieController::SkipTimer(Engine::CancellationToken token) {
    const bool cancelled = co_await Engine::Delay(skipShowSeconds, true, token).Quiet();
    // A cancelled timer leaves the button alone, since either a newer tap now owns it or the
    // controller is going away.
    if (cancelled) co_return;
    SetLayer(skipButtonGroup.get(), 0.0f, false);
}

bool InitializeUserMovieController::IsSkipVisible() const {
    auto* g = skipButtonGroup.get();
    // Alpha alone is not enough: the group must also take touches to count as visible.
    return g && g->alpha() > 0.0f && g->blocksRaycasts();
}

void InitializeUserMovieController::SkipMovie() {
    // Once the movie has finished, a late press neither plays the sound nor stops anything.
    if (finished_) return;
    if (playSe) playSe(kTap);
    // The show is cancelled first, so that a late end of the stopped movie cannot finish twice.
    if (showSource_) showSource_->Cancel();
    if (auto* m = movieComponent.get()) m->Stop();
    Finish();
}

// The common end for a movie that was played, skipped, failed or missing. finished_ lets one show
// report once, and it is set before the callback so that a call back into Finish returns at once.
void InitializeUserMovieController::Finish() {
    if (finished_) return;
    finished_ = true;
    ++finishCount_;
    if (ActionOnFinishMovie) ActionOnFinishMovie();
}

void InitializeUserMovieController::OnDestroy() {
    // Both tokens are cancelled before the tasks are dropped, so any routine that still resumes
    // sees the cancellation first.
    if (showSource_) showSource_->Cancel();
    if (skipSource_) skipSource_->Cancel();
    running_.clear();
}

// --- the manager ---

InitializeUserUIManager::Services InitializeUserUIManager::Services::Defaults() {
    // Each hook looks up its service when called, not when it is made, so these may be built
    // before the services exist. The sound, touch, back key, loading and transition hooks do
    // nothing while their service is absent.
    Services s;
    s.playSe = [](const std::string& cue, float volume) {
        if (auto* sound = AppSoundManager::Instance()) sound->PlaySEOneShot(cue, volume);
    };
    s.playBgm = [](const std::string& cue, bool loop, float fade) {
        if (auto* sound = AppSoundManager::Instance()) sound->PlayBGM(cue, loop, fade);
    };
    s.stopBgm = [](float fade) {
        if (auto* sound = AppSoundManager::Instance()) sound->StopBGM(fade);
    };
    s.fatalError = [](const std::string& message, const std::string& title) {
        Network::HttpConnectionManager::Current().FatalError(message, title, false);
    };
    s.enableTouchEffect = [] {
        if (auto* touch = TouchEffectManager::Instance()) touch->set_Enable(true);
    };
    s.waitTipsFadeIn = []() -> Engine::Task<void> {
        // Without a loading window there is nothing to wait for, and the task completes straight
        // away.
        if (auto* loading = LoadingWindowManager::Instance()) co_await loading->TipsTransitionFadeIn();
    };
    s.enableBackKey = [] {
        if (auto* backKey = BackKeyActionManager::Instance()) backKey->RemoveInvalid();
    };
    s.pushBackKey = [](const Engine::Delegate<void()>& action) {
        if (auto* backKey = BackKeyActionManager::Instance()) backKey->SetOverrideAction(action);
    };
    s.removeBackKey = [](const Engine::Delegate<void()>& action) {
        if (auto* backKey = BackKeyActionManager::Instance()) backKey->RemoveOverrideAction(action);
    };
    // Title comes first here and message second, the reverse of the fatalError hook. Both are
    // strings, so the compiler would not notice a swap.
    s.showOneButtonDialog = [](const std::string& title, const std::string& message, std::function<void()> onOk) {
        if (auto* dialogs = SystemDialogManager::Instance()) {
            dialogs->CreateOkDialog(title, message, std::move(onOk));
        } else {
            // Without the system dialogs the API layer's one-button dialog serves, and its OK
            // goes back to the title as well.
            Network::HttpConnectionManager::Current().FatalError(message, title, false);
        }
    };
    s.reboot = [] {
        if (auto* transitions = TransitionManager::Instance()) transitions->TransitionScene(SceneID::RebootScene);
    };
    return s;
}

// The real services are the starting point. A hook replaced by an empty function is skipped,
// because the callers test each hook before using it.
InitializeUserUIManager::InitializeUserUIManager() : services_(Services::Defaults()) {}

int InitializeUserUIManager::AspectRate(int screenWidth, int screenHeight) {
    // Width per 1000 of height, with the fraction cut off: 1080 by 1920 gives 562.5 and so 562. A
    // height of zero or less is taken as 1 to avoid dividing by zero.
    const float r = static_cast<float>(screenWidth) * 1000.0f / static_cast<float>(screenHeight > 0 ? screenHeight : 1);
    return static_cast<int>(r);
}

void InitializeUserUIManager::FitCanvas(int screenWidth, int screenHeight) {
    // A screen narrower than the target ratio scales by width (0) and gets margins at the top and
    // bottom. Any other screen scales by height (1) and has the margins reset to zero.
    const bool tall = AspectRate(screenWidth, screenHeight) < TargetAspectRate;
    if (auto* scaler = canvasScaler.get()) scaler->matchWidthOrHeight = tall ? 0.0f : 1.0f;
    for (auto& ref : safeAreas) {
        auto* rect = ref.get();
        if (!rect) continue;
        rect->set_offsetMin(Engine::Vector2(rect->offsetMin().x, tall ? SafeAreaBottom : 0.0f));
        // The upper offset is negative because offsetMax is measured from the top anchor, so a
        // negative value moves the edge down into the screen. The horizontal offsets are kept.
        rect->set_offsetMax(Engine::Vector2(rect->offsetMax().x, tall ? -SafeAreaTop : 0.0f));
    }
}

void InitializeUserUIManager::Start() {
    if (services_.enableTouchEffect) services_.enableTouchEffect();
    FitCanvas(Engine::Screen::width(), Engine::Screen::height());
    // The layout is brought up to date after FitCanvas has changed the scale and margins, and
    // before the controllers below are initialized.
    if (auto* canvas = sceneObject()->GetComponent<Engine::Canvas>()) canvas->UpdateLayout();

    if (auto* d = nameInputDialog.get()) {
        d->Initialize();
        d->InitializeInput();
        if (auto* b = d->okButton.get()) b->SetOnClickAction([this] { OnClickNameInputOK(); });
    }
    if (auto* d = errorNameDialog.get()) {
        d->Initialize();
        if (auto* b = d->okButton.get()) b->SetOnClickAction([this] { OnClickErrorNameOK(); });
    }
    if (auto* d = nameDialog.get()) {
        d->Initialize();
        if (auto* b = d->okButton.get()) b->SetOnClickAction([this] { OnClickNameOK(); });
        if (auto* b = d->cancelButton.get()) b->SetOnClickAction([this] { OnClickNameCancel(); });
    }
    if (auto* d = downloadDialog.get()) {
        d->Initialize();
        if (auto* b = d->okButton.get()) b->SetOnClickAction([this] { OnClickDownloadOK(); });
    }
    if (auto* c = comic.get()) {
        c->Initialize();
        c->SetVisibleProgress(true);
        if (auto* b = c->LastPageButton()) {
            // The button that leads on to the movie stays off until OnFinishDL, or until
            // OpenComicWithoutDownload finds there is nothing to fetch.
            b->SetInteractable(false);
            b->SetOnClickAction([this] { OnClickComicNext(); });
        }
    }
    if (auto* m = screenMask.get()) m->Initialize();
    if (auto* m = movie.get()) {
        m->Initialize();
        m->ActionOnFinishMovie = [this] { OnFinishMovie(); };
        m->playSe = [this](const std::string& cue) { PlaySe(cue); };
    }
}

void InitializeUserUIManager::OnDestroy() {
    // The scene may outlive its screens for a frame; it must not call into them then.
    if (auto* scene = scene_.get(); scene && scene->listener() == this) scene->SetListener(nullptr);
    // The pushed delegate points at this object, so it has to leave the back key manager before
    // the object goes.
    RemoveBackKey();
    running_.clear();
    SingletonComponent::OnDestroy();
}

void InitializeUserUIManager::Run(Engine::Task<void> task) {
    // A sequence that has already ended on arrival, such as one that found its dialog not shown,
    // is not stored. One that ends later stays in the list until the next call of Run clears it
    // out.
    if (!task.IsCompleted()) running_.push_back(std::move(task));
    // Drop the sequences that have ended.
    std::erase_if(running_, [](const Engine::Task<void>& t) { return t.IsCompleted(); });
}

void InitializeUserUIManager::PlaySe(const std::string& cue) {
    if (services_.playSe) services_.playSe(cue, 1.0f);
}

void InitializeUserUIManager::PushBackKey(Engine::Delegate<void()> action) {
    // One override at most is held at a time, so the previous one is taken off first. The action
    // is kept because RemoveBackKey has to hand the same delegate back to the service.
    RemoveBackKey();
    if (services_.pushBackKey) services_.pushBackKey(action);
    backKeyOverride_ = std::move(action);
}

void InitializeUserUIManager::RemoveBackKey() {
    if (backKeyOverride_ && services_.removeBackKey) services_.removeBackKey(*backKeyOverride_);
    // Resetting makes a second call harmless, so the handlers and OnDestroy can all call this
    // without checking whether an override was pushed.
    backKeyOverride_.reset();
}

void InitializeUserUIManager::ShowDialog(NewUserDialogController& dialog) {
    // Only the top dialog of the stack shows its touch guard, so the guards of stacked dialogs do
    // not darken the screen twice.
    if (!activeDialogControllers.empty()) {
        if (auto* top = activeDialogControllers.back().get()) top->SetTouchGuardVisible(false);
    }
    activeDialogControllers.emplace_back(&dialog);
    // The dialog leaves the inactive stash before Show, because nothing under an inactive parent
    // is active.
    if (auto* parent = activeDialog.get()) dialog.sceneObject()->SetParent(parent, false);
    dialog.SetTouchGuardVisible(true);
    dialog.Show();
}

Engine::Task<void> InitializeUserUIManager::HideDialog(NewUserDialogController& dialog) {
    // The screens may go while the sequence waits; it then ends without touching them.
    Engine::Ref<InitializeUserUIManager> self(this);
    Engine::Ref<NewUserDialogController> ref(&dialog);
    // The dialog leaves the stack before the wait, so code that runs while it is closing already
    // sees the dialog beneath as the top one.
    std::erase_if(activeDialogControllers, [&](const Engine::Ref<NewUserDialogController>& r) { return r.get() == &dialog; });
    // The guard passes to the dialog beneath, if there is one. The last dialog keeps its own guard
    // while it closes.
    if (!activeDialogControllers.empty()) {
        dialog.SetTouchGuardVisible(false);
        if (auto* top = activeDialogControllers.back().get()) top->SetTouchGuardVisible(true);
    }
    co_await dialog.Hide();
    if (!self) co_return;
    // The dialog may have gone during the wait even though the manager is still there, so it is
    // looked up again before it returns to the stash.
    auto* d = ref.get();
    if (auto* stash = stashDialog.get(); d && stash) d->sceneObject()->SetParent(stash, false);
}

// --- scene listener ---

void InitializeUserUIManager::OnSceneOpen(InitializeUserScene& scene) {
    scene_ = Engine::Ref<InitializeUserScene>(&scene);
    // InitTutorial only requests a state. The scene answers with OnInitializedTutorial, which
    // starts Opening.
    scene.InitTutorial();
}

void InitializeUserUIManager::OnInitializedTutorial(InitializeUserScene&) { Run(Opening()); }

Engine::Task<void> InitializeUserUIManager::Opening() {
    // The screens may go while the sequence waits; it then ends without touching them.
    Engine::Ref<InitializeUserUIManager> self(this);
    if (services_.stopBgm) services_.stopBgm(0.5f);
    if (services_.playBgm) services_.playBgm("bgm_home_noon", true, 0.0f);
    if (services_.waitTipsFadeIn) co_await services_.waitTipsFadeIn();
    if (!self) co_return;
    if (auto* d = nameInputDialog.get()) ShowDialog(*d);
    // The back key is released last, after the loading tips have gone and the name entry is up.
    if (services_.enableBackKey) services_.enableBackKey();
}

void InitializeUserUIManager::OnStandbyDL(InitializeUserScene&, int64_t downloadSize) {
    if (auto* d = downloadDialog.get()) {
        d->SetDownloadSize(downloadSize);
        ShowDialog(*d);
    }
}

void InitializeUserUIManager::OnStandbyComics(InitializeUserScene&, bool isDownloadable) {
    // With true nothing opens here: OnStandbyDL shows the size dialog, and the comic follows when
    // its OK is pressed.
    if (!isDownloadable) Run(OpenComicWithoutDownload());
}

std::string InitializeUserUIManager::ProgressLabel(float progress) {
    // Rounds down, so 0.999 still reads 99% and 100% appears only when progress reaches 1.
    return Engine::ToString(static_cast<int>(std::floor(progress * 100.0f))) + "%";
}

void InitializeUserUIManager::OnUpdateDL(InitializeUserScene&, float progress) {
    auto* c = comic.get();
    if (!c) return;
    if (auto* bar = c->ProgressBar()) bar->set_fillAmount(progress);
    if (auto* t = c->ProgressText()) t->set_text(ProgressLabel(progress));
}

void InitializeUserUIManager::OnFinishDL(InitializeUserScene&) {
    if (auto* c = comic.get()) {
        // The comic can be read during the download, but its last button, and so the movie, has to
        // wait for the end, since the movie file is part of what is downloaded.
        if (auto* b = c->LastPageButton()) b->SetInteractable(true);
    }
}

void InitializeUserUIManager::OnError(InitializeUserScene&, InitializeUserScene::Error error) {
    using E = InitializeUserScene::Error;
    switch (error) {
        case E::None:
        case E::RequestError:  // the scene itself reports it
            break;
        case E::DLInitFailed:
            if (services_.fatalError) services_.fatalError(MSG_COMMUNICATION_ERROR, TITLE_COMMUNICATION_ERROR);
            break;
        case E::DLFailed:
        case E::DLOutOfDiskSpace: {
            // The two failures differ only in their texts. OK reboots in both cases.
            const bool failed = error == E::DLFailed;
            auto onOk = [this] {
                if (services_.reboot) services_.reboot();
            };
            if (services_.showOneButtonDialog) {
                services_.showOneButtonDialog(failed ? TITLE_FAILED_DOWNLOAD : TITLE_CHECK_STORAGE,
                                              failed ? MSG_FAILED_DOWNLOAD : MSG_CHECK_STORAGE, onOk);
            }
            break;
        }
    }
}

void InitializeUserUIManager::OnValidateText(InitializeUserScene&, bool valid) {
    if (valid) {
        auto* d = nameDialog.get();
        auto* input = nameInputDialog.get();
        if (!d) return;
        // The input dialog is back in the stash by now, but its field still holds the text that
        // was sent for validation.
        if (auto* t = d->nameText.get(); t && input && input->inputField.get()) t->set_text(input->inputField->text());
        ShowDialog(*d);
        PushBackKey(Engine::Delegate<void()>(this, &InitializeUserUIManager::OnClickNameCancel));
    } else if (auto* d = errorNameDialog.get()) {
        ShowDialog(*d);
        // The error dialog has a single button, so the back key does what its OK does. In the
        // confirmation above, the back key means cancel.
        PushBackKey(Engine::Delegate<void()>(this, &InitializeUserUIManager::OnClickErrorNameOK));
    }
}

// --- handlers ---

void InitializeUserUIManager::OnClickNameInputOK() { Run(NameInputOK()); }

Engine::Task<void> InitializeUserUIManager::NameInputOK() {
    // The screens may go while the sequence waits; it then ends without touching them.
    Engine::Ref<InitializeUserUIManager> self(this);
    auto* d = nameInputDialog.get();
    if (!d || !d->IsShown()) co_return;
    PlaySe(kTap);
    // The name is copied before the wait, so the scene validates the text as it was when OK was
    // pressed.
    const std::string name = d->inputField.get() ? d->inputField->text() : std::string();
    co_await HideDialog(*d);
    if (!self) co_return;
    if (auto* scene = scene_.get()) scene->ValidateUserName(name);
}

Engine::Task<void> InitializeUserUIManager::CloseAndReturnToEntry(NewUserDialogController& dialog) {
    // The screens may go while the sequence waits; it then ends without touching them.
    Engine::Ref<InitializeUserUIManager> self(this);
    // The override goes before the wait, so a back key press during the closing no longer reaches
    // this dialog's handler. The entry dialog that follows has no override of its own.
    RemoveBackKey();
    PlaySe(kTap);
    co_await HideDialog(dialog);
    if (!self) co_return;
    if (auto* d = nameInputDialog.get()) ShowDialog(*d);
}

void InitializeUserUIManager::OnClickErrorNameOK() {
    if (auto* d = errorNameDialog.get(); d && d->IsShown()) Run(CloseAndReturnToEntry(*d));
}

void InitializeUserUIManager::OnClickNameCancel() {
    if (auto* d = nameDialog.get(); d && d->IsShown()) Run(CloseAndReturnToEntry(*d));
}

void InitializeUserUIManager::OnClickNameOK() { Run(NameOK()); }

Engine::Task<void> InitializeUserUIManager::NameOK() {
    // The screens may go while the sequence waits; it then ends without touching them.
    Engine::Ref<InitializeUserUIManager> self(this);
    auto* d = nameDialog.get();
    if (!d || !d->IsShown()) co_return;
    // The back key stands for cancel in this dialog, so it is released as soon as the name is
    // accepted.
    RemoveBackKey();
    PlaySe(kTap);
    co_await HideDialog(*d);
    if (!self) co_return;
    if (auto* scene = scene_.get()) scene->ConfirmUserName();
}

Engine::Task<void> InitializeUserUIManager::OpenComicWithoutDownload() {
    // The screens may go while the sequence waits; it then ends without touching them.
    Engine::Ref<InitializeUserUIManager> self(this);
    if (auto* m = screenMask.get()) co_await m->Show();
    if (!self) co_return;
    if (auto* c = comic.get()) {
        // No download will report progress on this path, so the bar, the text and the last button
        // are set to their finished state by hand, while the mask covers the screen.
        if (auto* bar = c->ProgressBar()) bar->set_fillAmount(1.0f);
        if (auto* t = c->ProgressText()) t->set_text("100%");
        if (auto* b = c->LastPageButton()) b->SetInteractable(true);
        c->Show();
    }
    if (auto* m = screenMask.get()) co_await m->Hide();
    if (!self) co_return;
}

void InitializeUserUIManager::OnClickDownloadOK() { Run(DownloadOK()); }

Engine::Task<void> InitializeUserUIManager::DownloadOK() {
    // The screens may go while the sequence waits; it then ends without touching them.
    Engine::Ref<InitializeUserUIManager> self(this);
    auto* d = downloadDialog.get();
    if (!d || !d->IsShown()) co_return;
    PlaySe(kTap);
    co_await HideDialog(*d);
    if (!self) co_return;
    PlaySe("manga_read_start");
    if (auto* m = screenMask.get()) co_await m->Show();
    if (!self) co_return;
    if (auto* c = comic.get()) {
        // Progress is reset behind the mask and the download is requested only at the end, so the
        // first OnUpdateDL cannot be overwritten by these zeros.
        if (auto* bar = c->ProgressBar()) bar->set_fillAmount(0.0f);
        if (auto* t = c->ProgressText()) t->set_text("0%");
        c->Show();
    }
    if (auto* m = screenMask.get()) co_await m->Hide();
    if (!self) co_return;
    if (auto* scene = scene_.get()) scene->StartDL();
}

void InitializeUserUIManager::OnClickComicNext() {
    auto* c = comic.get();
    auto* next = c ? c->LastPageButton() : nullptr;
    // The button is tested again here, so a press that arrives while it is off starts no second
    // movie.
    if (!next || !next->Interactable()) return;
    // One movie per comic: the button goes off once pressed.
    next->SetInteractable(false);
    PlaySe(kTap);
    PlaySe("manga_read_end");
    if (services_.stopBgm) services_.stopBgm(0.0f);
    if (auto* m = movie.get()) m->Show();
}

void InitializeUserUIManager::OnFinishMovie() {
    // Reached after a skip or a failed movie as well, because the movie controller ends through
    // the same Finish.
    if (auto* scene = scene_.get()) scene->StartOutGameTutorial();
}

// --- layout ---

namespace {

using Ui::Box;
using Ui::Fill;

TitleUICommonButton* AddButton(Engine::SceneObject* parent, const char* name, const std::string& label, Engine::Vector2 position) {
    return Ui::Button<TitleUICommonButton>(parent, name, label, Box(position, {300, 100}));
}

template <class D>
Ui::BuiltDialog<D> AddDialog(Engine::SceneObject* stash, const char* name) {
    // The dialogs come and go at once: no clips.
    return Ui::Dialog<D>(stash, name, {.guard = Engine::Color(0, 0, 0, 0.5f), .clips = false});
}

}  // namespace

InitializeUserUIManager* InitializeUserUIManager::Build(Engine::Scene& scene,
                                                       std::vector<std::shared_ptr<Engine::Sprite>> comicPictures) {
    Engine::SceneObject* rootObject = Ui::ScreenCanvas(scene, "InitializeUserUI");
    auto* scaler = rootObject->GetComponent<Engine::CanvasScaler>();
    Engine::SceneObject* safe = Ui::Node(rootObject, "SafeArea");
    Engine::SceneObject* stash = Ui::Node(safe, "StashDialog");
    // Being inactive, the stash keeps the dialogs built under it hidden until ShowDialog moves one
    // out.
    stash->SetActive(false);

    auto [input, inputBody] = AddDialog<InitializeUserNameInputDialogController>(stash, Names::NameInputDialog);
    auto* field = Ui::Picture(inputBody, Names::NameInputField, Box({0, 50}, {800, 100}))->sceneObject()->AddComponent<Engine::InputField>();
    field->targetGraphic = Engine::Ref<Engine::Graphic>(field->sceneObject()->GetComponent<Engine::Image>());
    field->textComponent = Ui::Label(field->sceneObject(), "NameInputText", "");
    input->inputField = field;
    input->okButton = AddButton(inputBody, Names::NameInputOk, "OK", {0, -200});

    auto [confirm, confirmBody] = AddDialog<InitializeUserNameDialogController>(stash, Names::NameConfirmDialog);
    confirm->nameText = Ui::Label(confirmBody, Names::NameConfirmText, "", Box({0, 100}, {800, 100}));
    confirm->okButton = AddButton(confirmBody, Names::NameConfirmOk, "OK", {180, -200});
    confirm->cancelButton = AddButton(confirmBody, Names::NameConfirmCancel, "キャンセル", {-180, -200});

    auto [error, errorBody] = AddDialog<InitializeUserErrorNameDialogController>(stash, Names::ErrorNameDialog);
    Ui::Label(errorBody, "ErrorNameText", "この名前は使用できません", Box({0, 100}, {800, 100}));
    error->okButton = AddButton(errorBody, Names::ErrorNameOk, "OK", {0, -200});

    auto [download, downloadBody] = AddDialog<InitializeUserDownloadDialogController>(stash, Names::DownloadDialog);
    download->sizeText = Ui::Label(downloadBody, Names::DownloadSize, "", Box({0, 100}, {800, 100}));
    download->okButton = AddButton(downloadBody, Names::DownloadOk, "OK", {0, -200});

    TitleComicFullScreenController* comicCtrl = CreateComicViewer(safe, std::move(comicPictures));
    // Dialogs show above the comic.
    Engine::SceneObject* active = Ui::Node(safe, "ActiveDialog");

    // Later siblings draw on top, so the mask covers the safe area with its comic and dialogs, and
    // the movie, created next, covers the mask.
    Engine::SceneObject* maskObject = Ui::Picture(rootObject, "ScreenMask")->sceneObject();
    auto* mask = maskObject->AddComponent<NewUserScreenMaskController>();
    mask->root = maskObject->AddComponent<Engine::CanvasGroup>();

    Engine::SceneObject* movieObject = Ui::Node(rootObject, "Movie");
    auto* movieCtrl = movieObject->AddComponent<InitializeUserMovieController>();
    movieCtrl->root = movieObject->AddComponent<Engine::CanvasGroup>();
    Engine::SceneObject* screen = Ui::Node(movieObject, "MovieScreen");
    screen->AddComponent<Engine::RawImage>();
    // The movie file comes with the sound download.
    auto* player = screen->AddComponent<Framework::Movie::MovieControllerForUI>();
    player->moviePath = "movie/opening.usm";
    player->playOnStart = false;
    movieCtrl->movieComponent = Engine::Ref<Engine::MovieController>(player);
    movieCtrl->movieTap = Ui::Button<Engine::Button>(movieObject, Names::MovieTapArea, "", Fill());
    // Created after the tap area so that it lies above it. In the other order the full-size tap
    // area would catch the presses meant for the skip button.
    Engine::SceneObject* skipObject = Ui::Node(movieObject, "MovieSkip");
    movieCtrl->skipButtonGroup = skipObject->AddComponent<Engine::CanvasGroup>();
    movieCtrl->skipButton = Ui::Button<Engine::Button>(skipObject, Names::MovieSkip, "スキップ", Box({380, 850}, {300, 100}));

    // The manager sits on the canvas object because Start looks for the Canvas there. Its
    // references have to be filled in before Start runs, since Start passes over an empty one and
    // leaves that screen without its handlers.
    auto* manager = rootObject->AddComponent<InitializeUserUIManager>();
    manager->canvasScaler = Engine::Ref<Engine::CanvasScaler>(scaler);
    manager->safeAreas.emplace_back(safe->rectTransform());
    manager->stashDialog = Engine::Ref<Engine::SceneObject>(stash);
    manager->activeDialog = Engine::Ref<Engine::SceneObject>(active);
    manager->nameInputDialog = Engine::Ref<InitializeUserNameInputDialogController>(input);
    manager->nameDialog = Engine::Ref<InitializeUserNameDialogController>(confirm);
    manager->errorNameDialog = Engine::Ref<InitializeUserErrorNameDialogController>(error);
    manager->downloadDialog = Engine::Ref<InitializeUserDownloadDialogController>(download);
    manager->comic = Engine::Ref<TitleComicFullScreenController>(comicCtrl);
    manager->screenMask = Engine::Ref<NewUserScreenMaskController>(mask);
    manager->movie = Engine::Ref<InitializeUserMovieController>(movieCtrl);
    return manager;
}

}  // namespace Ovani::NewUser
