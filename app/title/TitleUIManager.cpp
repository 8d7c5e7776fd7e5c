/*
 * Builds the title screen in code and runs its opening animation, its dialog stack and its
 * buttons. Build creates the objects, then Start binds handlers to button names and launches the
 * animation, which finally lets touches through. A touch raises the screen guard and asks the flow
 * to check the game start; the flow answers through notifications that open dialogs, and their
 * buttons request the next step. A dialog opened by ShowWithBackKey adds one back key override,
 * which the handler that closes it must remove. Waiting handlers hold a Ref to the screen to
 * notice its destruction.
 */
#include "app/title/TitleUIManager.h"

#include <algorithm>
#include <map>

#include "app/BuildInfo.h"
#include "app/comic/ComicViewerFactory.h"
#include "app/links/UIWebViewContainer.h"
#include "app/links/WebView.h"
#include "app/system/CanvasScale.h"
#include "app/ui/UiKit.h"
#include "app/ui/dialog/DialogKit.h"
#include "app/tables/TextManager.h"
#include "app/title/TitleTexts.h"
#include "data/user/UserDataManager.h"
#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "net/api/game/GameRequests.h"

namespace Ovani {

using Engine::SceneObject;
using Utility::UserDataManager;

namespace {

constexpr const char* kTap = "se_sys_tap01";
constexpr const char* kCancel = "se_sys_cancel";
constexpr const char* kStart = "se_sys_tap_vorch";

// The fallback covers two cases: no text manager exists yet, or the table has no entry for the id.
// Callers can therefore pass the text already on a label and leave it unchanged.
std::string TextOr(uint32_t id, const std::vector<std::string>& params, const std::string& fallback) {
    if (auto* texts = TextManager::Instance()) {
        if (auto t = texts->GetText(id, params)) return *t;
    }
    return fallback;
}

}  // namespace

// ----- the screen's parts -----

struct TitleUIManager::Parts {
    // These are Refs because the scene owns the objects: a Ref does not keep its target alive and
    // tests false once the target is gone.
    Engine::Ref<Engine::CanvasScaler> canvasScaler;
    Engine::Ref<Engine::CanvasGroup> logo, notice, mainview, screenGuard;
    Engine::Ref<Engine::Animation> logoAnimation, noticeAnimation, contentsAnimation, tapAnimation;
    Engine::Ref<SceneObject> stashDialog, activeDialog;
    Engine::Ref<Engine::Text> userCodeText, versionText, buildDateTimeText, buildRevisionText, buildVersionText;
    Engine::Ref<Engine::Text> downloadSize, progressText;
    Engine::Ref<Engine::Image> progressBar;
    Engine::Ref<Engine::CanvasGroup> mask;
    Engine::Ref<Engine::Animation> maskAnimation;
    Engine::Ref<Engine::RectTransform> centerRect, charactorLogoRect, tapRect;
    Engine::Ref<TitleComicFullScreenController> comic;
    std::vector<Engine::Ref<TitleDialog>> dialogs;
    std::vector<std::pair<std::string, Engine::Ref<TitleUICommonButton>>> buttons;
    // Handlers are kept here by button name as well as on the buttons, so that Press can run one
    // without a click. The back key depends on this.
    std::map<std::string, std::function<void()>> handlers;
    std::map<std::string, Engine::Ref<UIWebViewContainer>> webViews;  // by web dialog name
};

// The name is more than a label: dialog(), the webViews map and ShowWithBackKey all find a web
// dialog by it. Names must stay distinct and end in "Dialog", which WebDialogCloseName cuts off.
// The default name belongs to no dialog that Build makes, so looking it up gives null.
std::string TitleUIManager::WebDialogName(WebViewType type) {
    switch (type) {
        case WebViewType::Legal: return "TitleLegalWebDialog";
        case WebViewType::Privacy: return "TitlePrivacyWebDialog";
        case WebViewType::Help: return "TitleHelpWebDialog";
        case WebViewType::Support: return "TitleSupportWebDialog";
        case WebViewType::News: return "TitleNewsWebDialog";
        default: return "TitleWebDialog";
    }
}

std::string TitleUIManager::WebDialogCloseName(WebViewType type) {
    // Legal, for example, starts as "TitleLegalWebDialog", loses its last six characters and
    // becomes "TitleLegalWebCloseButton". Build and Start both derive the button's name here, so
    // the two cannot drift apart.
    std::string name = WebDialogName(type);
    return name.substr(0, name.size() - std::string("Dialog").size()) + "CloseButton";
}

// Lays out the whole screen under one canvas, collecting what the manager needs later in Parts.
// Nothing is bound or shown here; that waits for Start. The names given to objects are the keys by
// which Start and the handlers find them again.
TitleUIManager* TitleUIManager::Build(Engine::Scene& scene, std::shared_ptr<ITitleServices> services) {
    using Ui::Box;
    SceneObject* root = Ui::ScreenCanvas(scene, "TitleUI");
    auto parts = std::make_shared<Parts>();
    parts->canvasScaler = root->GetComponent<Engine::CanvasScaler>();
    // Collects each button with its name while the tree grows; the list is turned into Refs in
    // Parts once the last dialog is built.
    std::vector<std::pair<std::string, TitleUICommonButton*>> made;
    auto button = [&](SceneObject* parent, const std::string& name, Engine::Vector2 pos, const std::string& label) {
        made.emplace_back(name, Ui::Button<TitleUICommonButton>(parent, name, label, Box(pos, {320, 110})));
    };
    // A full-screen layer that shows and hides as a whole.
    auto layer = [&](const std::string& name) {
        // The picture is fully transparent, so the layer has no look of its own but still covers
        // the screen. Visibility and input blocking come from the CanvasGroup that the caller
        // adds.
        return Ui::Picture(root, name, Ui::Fill(), Engine::Color(0, 0, 0, 0))->sceneObject();
    };

    SceneObject* logo = layer("TitleLogo");
    parts->logo = logo->AddComponent<Engine::CanvasGroup>();
    parts->logoAnimation = logo->AddComponent<Engine::Animation>();
    SceneObject* notice = layer("TitleNotice");
    parts->notice = notice->AddComponent<Engine::CanvasGroup>();
    parts->noticeAnimation = notice->AddComponent<Engine::Animation>();

    SceneObject* main = Ui::Node(root, "TitleMainView");
    parts->mainview = main->AddComponent<Engine::CanvasGroup>();
    parts->contentsAnimation = main->AddComponent<Engine::Animation>();
    parts->centerRect = Ui::Node(main, "Center", Box({0, 0}, {1080, 1920}))->rectTransform();
    parts->charactorLogoRect = Ui::Node(main, "CharactorLogo", Box({0, 380}, {1000, 560}))->rectTransform();
    // The whole touch area is one title button without a look of its own.
    auto* area = Ui::Button<TitleUICommonButton>(main, Names::TouchArea, "", Box({0, -200}, {1080, 1100}));
    // Entered by hand, because the button helper above gives its buttons a fixed 320 by 110 box
    // and the touch area needs its own size.
    made.emplace_back(Names::TouchArea, area);
    parts->tapRect = area->sceneObject()->rectTransform();
    parts->tapAnimation = area->sceneObject()->AddComponent<Engine::Animation>();
    button(main, Names::MenuButton, {430, 860}, "MENU");
    parts->userCodeText = Ui::Label(main, Names::UserCodeText, "", Box({0, -820}, {900, 60}));
    parts->versionText = Ui::Label(main, Names::VersionText, "", Box({0, -880}, {900, 60}));
    // The build line at the foot: the date and the version side by side, the 40-digit revision on
    // a line of its own under them, small and centred, so that none runs into another.
    const Ui::TextStyle build = Ui::Centred(24);
    parts->buildDateTimeText = Ui::Label(main, "TitleBuildDateTime", "", Box({-270, -905}, {520, 36}), build);
    parts->buildVersionText = Ui::Label(main, "TitleBuildVersion", "", Box({270, -905}, {520, 36}), build);
    parts->buildRevisionText = Ui::Label(main, "TitleBuildRevision", "", Box({0, -942}, {1060, 36}), build);

    parts->screenGuard = layer(Names::ScreenGuard)->AddComponent<Engine::CanvasGroup>();

    parts->comic = CreateComicViewer(root, {});
    // The mask that leads a new player from the terms into the comic.
    SceneObject* mask = layer("TitleScreenMask");
    parts->mask = mask->AddComponent<Engine::CanvasGroup>();
    parts->maskAnimation = mask->AddComponent<Engine::Animation>();

    // Dialogs are created under the stash and return there when closed; ShowDialog moves them
    // under ActiveDialog for as long as they are up.
    SceneObject* stash = Ui::Node(root, "StashDialog");
    parts->stashDialog = stash;
    parts->activeDialog = Ui::Node(root, "ActiveDialog");

    // A dialog's frame with its buttons in rows of two from the bottom (one alone is centred).
    auto dialog = [&](const std::string& name, std::vector<std::pair<std::string, std::string>> buttons) {
        // Instant in and out: the editor's clips are not part of the headless screen.
        auto [d, contents] = Ui::Dialog<TitleDialog>(stash, name, {.inSeconds = 0.0f, .outSeconds = 0.0f});
        SceneObject* frame = Ui::Picture(contents, "Frame", Box({0, 0}, {900, 1200}))->sceneObject();
        float x = buttons.size() > 1 ? -200.0f : 0.0f;
        float y = -450.0f;
        for (const auto& [buttonName, label] : buttons) {
            button(frame, buttonName, {x, y}, label);
            x += 200.0f;
            if (x > 250.0f) {
                x = -200.0f;
                y += 150.0f;
            }
        }
        // Registering the dialog here lets dialog() find it by name and lets Start initialize it.
        // A dialog built without this step would be null to the handlers, which dereference the
        // lookup.
        parts->dialogs.emplace_back(d);
        return frame;
    };
    SceneObject* menuFrame = dialog(Names::MenuDialog, {{Names::MenuClose, "閉じる"},
                                                        {Names::MenuTransfer, "データ引き継ぎ"},
                                                        {Names::MenuHelp, "ヘルプ"},
                                                        {Names::MenuSupport, "お問い合わせ"},
                                                        {Names::MenuNews, "お知らせ"},
                                                        {Names::MenuCacheClear, "キャッシュクリア"}});
    Ui::Label(menuFrame, "TitleMenuText", "メニュー", Box({0, 500}, {800, 80}));
    dialog(Names::CacheClearDialog, {{Names::CacheClearOk, "OK"}, {Names::CacheClearCancel, "キャンセル"}});
    dialog(Names::CacheClearCompleteDialog, {{Names::CacheClearCompleteOk, "OK"}});
    dialog(Names::TermsDialog, {{Names::TermsTerms, "利用規約"},
                                {Names::TermsPolicy, "プライバシーポリシー"},
                                {Names::TermsOk, "同意する"},
                                {Names::TermsCancel, "同意しない"}});
    dialog(Names::RejectTermsDialog, {{Names::RejectTermsOk, "OK"}});
    for (auto type : {WebViewType::Legal, WebViewType::Privacy, WebViewType::Help, WebViewType::Support, WebViewType::News}) {
        SceneObject* frame = dialog(WebDialogName(type), {{WebDialogCloseName(type), "閉じる"}});
        // The dialog's page: a web view made from its template on the first load.
        SceneObject* content = Ui::Node(frame, "ContentRoot", Box({0, 50}, {860, 1000}));
        SceneObject* tmpl = content->CreateChild("WebViewTemplate");
        tmpl->AddComponent<WebView>();
        // Inactive, because it serves as the pattern for the page's view and is not itself shown.
        tmpl->SetActive(false);
        auto* container = content->AddComponent<UIWebViewContainer>();
        container->webViewTemplate = tmpl;
        container->webViewRoot = content->CreateChild("WebViewRoot");
        // Keyed by the dialog's name, so that the opening and closing code can reach the container
        // from the WebViewType alone.
        parts->webViews[WebDialogName(type)] = container;
    }
    SceneObject* download =
        dialog(Names::DownloadDialog, {{Names::DownloadOk, "OK"}, {Names::DownloadCancel, "キャンセル"}});
    parts->downloadSize = Ui::Label(download, Names::DownloadSize, "", Box({0, 100}, {800, 80}));
    // No buttons: the player cannot dismiss the progress. It goes when OnFinishDL arrives or when
    // OnError reports a failed download.
    SceneObject* progress = dialog(Names::ProgressDialog, {});
    parts->progressText = Ui::Label(progress, Names::ProgressText, "", Box({0, 100}, {800, 80}));
    auto* bar = Ui::Picture(progress, Names::ProgressBar, Box({0, 0}, {800, 40}));
    // OnStartDL and OnUpdateDL drive the bar through its fill amount, which goes with the filled
    // image type.
    bar->type = Engine::ImageType::Filled;
    parts->progressBar = bar;
    dialog(Names::ResumeDialog, {{Names::ResumeOk, "再開する"}, {Names::ResumeCancel, "破棄する"}});

    for (auto& [name, b] : made) parts->buttons.emplace_back(name, Engine::Ref<TitleUICommonButton>(b));

    // The component is added after the tree is complete and receives its parts directly
    // afterwards. Start does nothing while parts_ is empty, so these lines belong together.
    auto* manager = root->AddComponent<TitleUIManager>();
    manager->parts_ = parts;
    manager->SetServices(std::move(services));
    return manager;
}

void TitleUIManager::SetServices(std::shared_ptr<ITitleServices> services) {
    // A null argument becomes the plain interface with its defaults, so services_ can be used
    // without a null check once this has run.
    services_ = services ? std::move(services) : std::make_shared<ITitleServices>();
}

TitleUICommonButton* TitleUIManager::ButtonNamed(const std::string& name) const {
    if (!parts_) return nullptr;
    // The comic's button belongs to the viewer and is not in the buttons list, so it is asked for
    // each time. Without a comic the result is null, which callers have to expect.
    if (name == Names::ComicNext) return parts_->comic ? parts_->comic->LastPageButton() : nullptr;
    for (const auto& [n, b] : parts_->buttons)
        if (n == name) return b.get();
    return nullptr;
}

TitleComicFullScreenController* TitleUIManager::comic() const { return parts_ ? parts_->comic.get() : nullptr; }

// Runs a button's handler by name, as a click would. It looks only at the handler map, not at
// whether the button is interactable or its dialog is up; an unknown name does nothing.
void TitleUIManager::Press(const std::string& name) {
    if (!parts_) return;
    auto it = parts_->handlers.find(name);
    if (it != parts_->handlers.end() && it->second) it->second();
}

// Finds a dialog by its object name, wherever it currently hangs. The result is null for an
// unknown name or a destroyed dialog, while many handlers dereference it at once, so a name used
// there must be one that Build creates.
TitleDialog* TitleUIManager::dialog(const std::string& name) const {
    if (!parts_) return nullptr;
    for (const auto& d : parts_->dialogs)
        if (d && d->sceneObject() && d->sceneObject()->name() == name) return d.get();
    return nullptr;
}

void TitleUIManager::Bind(const std::string& name, std::function<void()> handler) {
    // The map gets a copy before the button takes the original by move; in the other order the map
    // would store an emptied function. Binding a name again replaces its earlier handler.
    parts_->handlers[name] = handler;
    if (auto* b = ButtonNamed(name)) b->SetOnClickAction(std::move(handler));
}

void TitleUIManager::BindAsync(const std::string& name, std::function<Engine::Task<void>()> handler) {
    // Starts the task and lets it run on by itself. The handlers passed in are plain lambdas that
    // return a member coroutine's task. A lambda that was itself a coroutine would read its
    // captures from the closure, which would then have to outlive the task.
    Bind(name, [handler = std::move(handler)] { handler().Forget("[Title] "); });
}

bool TitleUIManager::IsScreenGuardUp() const {
    // Reads the blocking flag rather than the opacity, so a guard shown with blocking off does not
    // count as up.
    return parts_ && parts_->screenGuard && parts_->screenGuard->blocksRaycasts();
}

bool TitleUIManager::IsComicNextEnabled() const {
    auto* b = ButtonNamed(Names::ComicNext);
    return b && b->Interactable();
}

void TitleUIManager::ShowScreenGuard(bool blocking) { Ui::SetLayer(parts_->screenGuard.get(), 1.0f, blocking); }
void TitleUIManager::HideScreenGuard() { Ui::SetLayer(parts_->screenGuard.get(), 0.0f, false); }

// ----- lifecycle -----

void TitleUIManager::Awake() { SingletonComponent::Awake(); }

// Binds the handlers, resets the layers, fills in the texts and starts the opening animation. It
// runs once: started_ stops a repeat, and a call without parts returns before setting that flag,
// so a later call can still do the work.
void TitleUIManager::Start() {
    if (started_ || !parts_) return;
    started_ = true;
    services_->EnableTouchEffect();
    SetCanvasScale();
    Bind(Names::TouchArea, [this] { OnTouchToStart(); });
    Bind(Names::MenuButton, [this] {
        services_->PlaySe(kTap);
        // Decided each time the menu opens, since sign-up may complete while the screen lives:
        // transfer is offered only to a player who has not signed up.
        if (auto* transfer = ButtonNamed(Names::MenuTransfer))
            transfer->SetInteractable(!UserDataManager::Instance().IsSignupComplete());
        ShowWithBackKey(*dialog(Names::MenuDialog), Names::MenuClose);
    });

    // Everything begins hidden and unblocking; TitleAnimation then brings up the logo, the notice
    // and the main view in turn.
    Ui::SetLayer(parts_->logo.get(), 0.0f, false);
    Ui::SetLayer(parts_->notice.get(), 0.0f, false);
    Ui::SetLayer(parts_->mainview.get(), 0.0f, false);
    HideScreenGuard();
    Ui::SetLayer(parts_->mask.get(), 0.0f, false);
    if (parts_->logoAnimation) parts_->logoAnimation->Stop();
    if (parts_->noticeAnimation) parts_->noticeAnimation->Stop();

    // Menu.
    Bind(Names::MenuClose, [this] { CloseTop(kCancel); });
    BindAsync(Names::MenuTransfer, [this] { return OnTransfer(); });
    const std::pair<const char*, WebViewType> menuPages[] = {
        {Names::MenuHelp, WebViewType::Help}, {Names::MenuSupport, WebViewType::Support}, {Names::MenuNews, WebViewType::News}};
    for (const auto& page : menuPages) {
        // The type is copied into the lambda because the handler outlives both the loop variable
        // and the local array.
        Bind(page.first, [this, type = page.second] {
            services_->PlaySe(kTap);
            ShowWithBackKey(*dialog(WebDialogName(type)), WebDialogCloseName(type));
        });
    }
    for (auto type : {WebViewType::Legal, WebViewType::Privacy, WebViewType::Help, WebViewType::Support, WebViewType::News}) {
        // Covers all five pages, including Legal and Privacy, which open from the terms dialog.
        // CloseTop would not be enough here, because the page and its view have to be hidden along
        // with the dialog.
        Bind(WebDialogCloseName(type), [this, type] {
            services_->PlaySe(kTap);
            services_->RemoveBackKeyOverride();
            auto* d = dialog(WebDialogName(type));
            services_->HideWebPage();
            if (auto it = parts_->webViews.find(WebDialogName(type)); it != parts_->webViews.end() && it->second)
                it->second->Hide();
            HideDialog(*d).Forget("[Title] ");
        });
    }
    Bind(Names::MenuCacheClear, [this] {
        services_->PlaySe(kTap);
        ShowWithBackKey(*dialog(Names::CacheClearDialog), Names::CacheClearCancel);
    });
    Bind(Names::CacheClearOk, [this] {
        services_->PlaySe(kTap);
        // The indicator stays up past this handler: ClearCache only requests a state, and
        // OnClearedCache takes the indicator down when the result arrives.
        services_->ShowLoadingIndicator();
        if (title_) title_->ClearCache();
        services_->RemoveBackKeyOverride();
        HideDialog(*dialog(Names::CacheClearDialog)).Forget("[Title] ");
    });
    Bind(Names::CacheClearCancel, [this] { CloseTop(kTap); });
    Bind(Names::CacheClearCompleteOk, [this] { CloseTop(kTap); });

    // Terms.
    Bind(Names::TermsTerms, [this] {
        services_->PlaySe(kTap);
        ShowWithBackKey(*dialog(WebDialogName(WebViewType::Legal)), WebDialogCloseName(WebViewType::Legal));
    });
    Bind(Names::TermsPolicy, [this] {
        services_->PlaySe(kTap);
        ShowWithBackKey(*dialog(WebDialogName(WebViewType::Privacy)), WebDialogCloseName(WebViewType::Privacy));
    });
    BindAsync(Names::TermsOk, [this] { return OnTermsOk(); });
    BindAsync(Names::TermsCancel, [this] { return OnTermsCancel(); });
    // The screen guard has been up since the touch to start. Refusing the terms ends that attempt,
    // so the guard must fall here or the player could not touch to start again.
    Bind(Names::RejectTermsOk, [this] {
        CloseTop(kTap);
        HideScreenGuard();
    });

    // Download.
    BindAsync(Names::DownloadOk, [this] { return OnDownloadOk(); });
    // As with refused terms, lowering the guard returns the player to the touch area; no request
    // goes to the flow.
    Bind(Names::DownloadCancel, [this] {
        CloseTop(kTap);
        HideScreenGuard();
    });

    // Resume.
    Bind(Names::ResumeOk, [this] {
        // The dialog itself is not hidden, since the flow is asked to go on to the battle. The
        // override still has to be removed, or the back key would keep pointing at the discard
        // button.
        services_->RemoveBackKeyOverride();
        services_->PlaySe(kStart);
        UserDataManager::Instance().ResetSchemeParam();
        if (title_) title_->StartInGame();
    });
    BindAsync(Names::ResumeCancel, [this] { return OnResumeCancel(); });

    for (const auto& d : parts_->dialogs)
        if (d) d->Initialize();
    // The menu's texts come from the text table when it has them.
    if (auto* menuText = sceneObject()->FindChild("StashDialog/TitleMenuDialog/Contents/Frame/TitleMenuText")) {
        // The path leads through the stash, where the menu dialog hangs while it is closed. Once
        // it is shown it sits under ActiveDialog and this lookup would miss it, so the text is set
        // here, before any opening.
        if (auto* t = menuText->GetComponent<Engine::Text>()) t->set_text(TextOr(1000201, {}, t->text()));
    }
    const std::pair<const char*, uint32_t> menuLabels[] = {
        {Names::MenuTransfer, 1000202}, {Names::MenuHelp, 1000203},       {Names::MenuSupport, 1000204},
        {Names::MenuNews, 1000205},     {Names::MenuCacheClear, 1000206}, {Names::MenuClose, 1000207}};
    for (const auto& [button, id] : menuLabels) {
        auto* b = ButtonNamed(button);
        auto* label = b ? b->sceneObject()->FindChild("Label") : nullptr;
        // The label's present text is the fallback, so a button without a table entry keeps the
        // wording given in Build. A missing button or label is skipped.
        if (auto* t = label ? label->GetComponent<Engine::Text>() : nullptr) t->set_text(TextOr(id, {}, t->text()));
    }
    if (parts_->comic) {
        parts_->comic->Initialize();
        parts_->comic->SetVisibleProgress(false);
    }
    Bind(Names::ComicNext, [this] {
        services_->PlaySe(kStart);
        services_->PlaySe("manga_read_end");
        if (title_) title_->StartTutorialInGame();
    });
    // The button stays off until OnStandbyTutorial: the player may read the comic while the flow
    // is still preparing, but cannot leave for the tutorial before it is ready.
    if (auto* next = ButtonNamed(Names::ComicNext)) next->SetInteractable(false);

    if (parts_->buildDateTimeText) parts_->buildDateTimeText->set_text(App::BuildInfo::BUILD_TIMESTAMP);
    if (parts_->buildRevisionText) parts_->buildRevisionText->set_text(App::BuildInfo::COMMIT_HASH);
    if (parts_->buildVersionText)
        parts_->buildVersionText->set_text(Engine::Format("{0} ({1})", std::string(App::BuildInfo::VERSION_STR), 3));

    cancellationTokenSource_ = std::make_unique<Engine::CancellationTokenSource>();
    TitleAnimation(cancellationTokenSource_->Token()).Forget("[Title] ");
}

void TitleUIManager::OnDestroy() {
    // Ends TitleAnimation at its current wait, before the base class finishes the teardown, so
    // that it does not go on to touch layers of a dying screen.
    if (cancellationTokenSource_) cancellationTokenSource_->Cancel();
    SingletonComponent::OnDestroy();
}

void TitleUIManager::SetCanvasScale() {
    const auto& screen = Engine::World::Current().Get<Engine::ScreenState>();
    const TitleTexts::CanvasFit fit = TitleTexts::FitCanvas(screen.width(), screen.height());
    if (parts_ && parts_->canvasScaler) parts_->canvasScaler->matchWidthOrHeight = fit.matchWidthOrHeight;
    // Only the vertical offsets are replaced; the horizontal ones keep their values. On a screen
    // matched by height both insets are zero, so this also clears earlier ones.
    for (auto* rt : safeAreaRectTransforms) {
        if (!rt) continue;
        rt->set_offsetMin({rt->offsetMin().x, fit.safeAreaBottom});
        rt->set_offsetMax({rt->offsetMax().x, fit.safeAreaTop});
    }
}

// Plays logo, notice and main view one after another, each stage waiting for its clip to stop.
// Touches count only after the last stage, when touchReady_ is set; a cancelled run leaves it
// false.
Engine::Task<void> TitleUIManager::TitleAnimation(Engine::CancellationToken token) {
    // A cancelled token (the screen is going) ends the animation at its next wait.
    auto wait = [token](Engine::Ref<Engine::Animation> anim) {
        // A missing animation counts as finished, so a stage without a clip passes on instead of
        // waiting forever. The lambda holds its own copy of the Ref.
        return Engine::WaitUntil([anim] { return !anim || !anim->isPlaying(); }, token);
    };
    // Cancellation is handled both ways it can surface: the token checks cover a wait that simply
    // returns, and the catch covers one that throws. Either way the later stages are skipped.
    try {
    Ui::SetLayer(parts_->logo.get(), 1.0f, true);
    if (parts_->logoAnimation) parts_->logoAnimation->Play();
    // Each wait is made in a statement of its own (GCC 12 destroys temporaries of a co_await
    // full-expression twice).
    auto logoWait = wait(parts_->logoAnimation);
    co_await logoWait;
    if (token.IsCancellationRequested()) co_return;

    Ui::SetLayer(parts_->logo.get(), 0.0f, false);
    Ui::SetLayer(parts_->notice.get(), 1.0f, true);
    if (parts_->noticeAnimation) parts_->noticeAnimation->Play();
    auto noticeWait = wait(parts_->noticeAnimation);
    co_await noticeWait;
    if (token.IsCancellationRequested()) co_return;

    Ui::SetLayer(parts_->notice.get(), 0.0f, false);
    // Placed while the main view is still hidden, so the touch area does not jump in front of the
    // player.
    LayoutMainView();
    const auto& user = UserDataManager::Instance();
    if (parts_->userCodeText) {
        // The code is shown only after sign-up; before that the whole line is switched off rather
        // than left blank.
        if (user.IsSignupComplete()) {
            const std::string code = TitleTexts::UserCodeText(user.MyCode());
            parts_->userCodeText->sceneObject()->SetActive(true);
            parts_->userCodeText->set_text(TextOr(1000101, {code}, code));
        } else {
            parts_->userCodeText->sceneObject()->SetActive(false);
        }
    }
    if (parts_->versionText)
        parts_->versionText->set_text(TextOr(1000102, {App::BuildInfo::VERSION_STR}, App::BuildInfo::VERSION_STR));
    if (parts_->contentsAnimation) parts_->contentsAnimation->Play();
    // Visible but not yet taking input, as the contents are still moving. The same call after the
    // wait turns input on.
    Ui::SetLayer(parts_->mainview.get(), 1.0f, false);
    services_->StopBgm();
    services_->PlayBgm("bgm_title");
    auto contentsWait = wait(parts_->contentsAnimation);
    co_await contentsWait;
    if (token.IsCancellationRequested()) co_return;

    if (parts_->tapAnimation) parts_->tapAnimation->Play();
    Ui::SetLayer(parts_->mainview.get(), 1.0f, true);
    touchReady_ = true;
    } catch (const Engine::OperationCanceledException&) {
    }
}

void TitleUIManager::LayoutMainView() {
    auto* logo = parts_->charactorLogoRect.get();
    auto* center = parts_->centerRect.get();
    auto* tap = parts_->tapRect.get();
    if (!logo || !center || !tap) return;
    // The tap area spans from below the character logo to the lower edge of the centre area.
    const float a = logo->rect().height / 2.0f - logo->localPosition().y;
    const Engine::Vector3 p = tap->localPosition();
    // The logo's lower edge lies at -a. A logo 560 high at y 380 gives a = 280 - 380 = -100, so
    // the tap area is placed at y 100; with a centre area 1920 high its height becomes 960 + 100 =
    // 1060.
    tap->set_localPosition({p.x, -a, p.z});
    tap->set_sizeDelta({tap->sizeDelta().x, center->rect().height / 2.0f - a});
}

// Brings the mask up from transparent and returns when the clip has stopped. It blocks input from
// the first frame, so nothing beneath can be pressed during the change. The mask is left up for
// HideMask to remove.
Engine::Task<void> TitleUIManager::ShowMask() {
    const Engine::Ref<TitleUIManager> self(this);
    Ui::SetLayer(parts_->mask.get(), 0.0f, true);
    Engine::Ref<Engine::Animation> anim = parts_->maskAnimation;
    if (anim) anim->Play("In");
    auto wait = Engine::WaitUntil([anim] { return !anim || !anim->isPlaying(); }, destroyToken()).Quiet();
    co_await wait;
}

// The counterpart of ShowMask: it starts from full cover and keeps blocking input until the out
// clip has ended.
Engine::Task<void> TitleUIManager::HideMask() {
    const Engine::Ref<TitleUIManager> self(this);
    Ui::SetLayer(parts_->mask.get(), 1.0f, true);
    Engine::Ref<Engine::Animation> anim = parts_->maskAnimation;
    if (anim) anim->Play("Out");
    auto wait = Engine::WaitUntil([anim] { return !anim || !anim->isPlaying(); }, destroyToken()).Quiet();
    // A quiet wait reports cancellation as a result instead of throwing, so it has to be tested
    // before the layer is touched.
    const bool canceled = co_await wait;
    if (canceled || !self) co_return;
    // The out clip ends transparent; without one the mask simply goes.
    Ui::SetLayer(parts_->mask.get(), 0.0f, false);
}

// ----- dialog stack -----

void TitleUIManager::ShowDialog(TitleDialog& d) {
    // Holds back presses while the stack changes. The hold is counted, so this call needs its
    // matching EnableBackKey at the end.
    services_->DisableBackKey();
    if (!activeDialogControllers_.empty()) activeDialogControllers_.back()->SetTouchGuardVisible(false);
    activeDialogControllers_.push_back(&d);
    if (parts_ && parts_->activeDialog) d.sceneObject()->SetParent(parts_->activeDialog.get(), false);
    d.SetTouchGuardVisible(true);
    d.Show();
    services_->EnableBackKey();
}

Engine::Task<void> TitleUIManager::HideDialog(TitleDialog& d) {
    // The screen may go (scene change, reboot) while this waits: nothing after a wait touches it then.
    const Engine::Ref<TitleUIManager> self(this);
    services_->DisableBackKey();
    // The dialog leaves the stack before the wait, so one opened during the closing animation
    // already finds the right top.
    std::erase(activeDialogControllers_, &d);
    if (!activeDialogControllers_.empty()) {
        // The guard passes down at once when another dialog remains. When none does, the closing
        // dialog keeps its guard, so touches stay off the screen behind it until it has gone.
        d.SetTouchGuardVisible(false);
        activeDialogControllers_.back()->SetTouchGuardVisible(true);
    }
    // The dialog may be destroyed during the wait as well as the screen. The reference d cannot
    // show that, so this Ref is tested before the dialog goes back to the stash.
    auto guard = Engine::Ref<TitleDialog>(&d);
    co_await d.Hide();
    if (!self) co_return;
    if (guard && parts_ && parts_->stashDialog) d.sceneObject()->SetParent(parts_->stashDialog.get(), false);
    services_->EnableBackKey();
}

void TitleUIManager::ShowWithBackKey(TitleDialog& d, const std::string& backButton) {
    // Opens a dialog whose back press acts as a press of the named button. That button's handler
    // must remove the override itself; otherwise the back key would go on working a closed dialog.
    ShowDialog(d);
    // The web dialogs load their page when they come up.
    for (auto type : {WebViewType::Legal, WebViewType::Privacy, WebViewType::Help, WebViewType::Support, WebViewType::News}) {
        if (d.sceneObject()->name() != WebDialogName(type)) continue;
        const std::string address = services_->WebPageAddress(static_cast<int32_t>(type));
        services_->ShowWebPage(address);
        auto it = parts_->webViews.find(WebDialogName(type));
        // The view is shown only if a container exists and its Load reports success; otherwise the
        // dialog stays up without a page.
        if (it != parts_->webViews.end() && it->second && it->second->Load(address)) it->second->Show();
    }
    services_->PushBackKeyOverride([this, backButton] { PressBack(backButton); });
}

void TitleUIManager::PressBack(const std::string& buttonName) {
    Press(buttonName);
}

void TitleUIManager::CloseTop(const std::string& se) {
    // With nothing open there is neither a sound nor an override to remove, which keeps overrides
    // and dialogs in step. The dialog closed is whichever is on top, so this suits buttons that
    // sit on the top dialog. It does not suit one shown by plain ShowDialog, which has no
    // override.
    if (activeDialogControllers_.empty()) return;
    services_->PlaySe(se);
    services_->RemoveBackKeyOverride();
    HideDialog(*activeDialogControllers_.back()).Forget("[Title] ");
}

// ----- handlers -----

void TitleUIManager::OnTouchToStart() {
    // Touches are ignored until a flow has announced itself through OnSceneOpen and the opening
    // animation has ended.
    if (!title_ || !touchReady_) return;
    services_->PlaySe(kStart);
    // The guard goes up before the request so that a second touch cannot start the check again. It
    // comes down when a dialog is refused or an error arrives.
    ShowScreenGuard(true);
    title_->CheckGameStart();
}

Engine::Task<void> TitleUIManager::OnTermsOk() {
    // The screen may go (scene change, reboot) while this waits: nothing after a wait touches it then.
    const Engine::Ref<TitleUIManager> self(this);
    services_->PlaySe(kTap);
    co_await HideDialog(*dialog(Names::TermsDialog));
    if (!self) co_return;
    services_->RemoveBackKeyOverride();
    // Only a player without a finished sign-up sees the comic; others go straight on to AgreeTerm.
    if (!UserDataManager::Instance().IsSignupComplete()) {
        // Held while the comic is up; an error that takes the comic down gives it back.
        services_->DisableBackKey();
        comicHoldsBackKey_ = true;
        services_->PlaySe("manga_read_start");
        // The order hides the switch: the comic is put up while the mask covers the screen, and
        // only then does the mask fade out.
        Engine::Task<void> maskIn = ShowMask();
        co_await maskIn;
        if (!self) co_return;
        services_->ShowComic();
        if (parts_->comic) parts_->comic->Show();
        Engine::Task<void> maskOut = HideMask();
        co_await maskOut;
        if (!self) co_return;
    }
    // The flow continues after the comic is up, so its work goes on while the player reads.
    // OnStandbyTutorial or OnError reports how it went.
    if (title_) co_await title_->AgreeTerm();
}

Engine::Task<void> TitleUIManager::OnTermsCancel() {
    // The screen may go (scene change, reboot) while this waits: nothing after a wait touches it then.
    const Engine::Ref<TitleUIManager> self(this);
    services_->PlaySe(kCancel);
    co_await HideDialog(*dialog(Names::TermsDialog));
    if (!self) co_return;
    services_->RemoveBackKeyOverride();
    // The rejection message opens only after the terms dialog has closed and its override is gone,
    // so just one override is in place for it.
    ShowWithBackKey(*dialog(Names::RejectTermsDialog), Names::RejectTermsOk);
}

Engine::Task<void> TitleUIManager::OnDownloadOk() {
    // The screen may go (scene change, reboot) while this waits: nothing after a wait touches it then.
    const Engine::Ref<TitleUIManager> self(this);
    services_->RemoveBackKeyOverride();
    services_->PlaySe(kTap);
    co_await HideDialog(*dialog(Names::DownloadDialog));
    if (!self) co_return;
    if (title_) title_->StartDL();
}

Engine::Task<void> TitleUIManager::OnTransfer() {
    // The screen may go (scene change, reboot) while this waits: nothing after a wait touches it then.
    const Engine::Ref<TitleUIManager> self(this);
    services_->RemoveBackKeyOverride();
    services_->PlaySe(kTap);
    // Not awaited: the menu closes while the indicator comes up and the transfer begins.
    HideDialog(*dialog(Names::MenuDialog)).Forget("[Title] ");
    services_->ShowLoadingIndicator();
    co_await services_->StartRestore();
    if (!self) co_return;
    services_->HideLoadingIndicator();
}

Engine::Task<void> TitleUIManager::OnResumeCancel() {
    // The screen may go (scene change, reboot) while this waits: nothing after a wait touches it then.
    const Engine::Ref<TitleUIManager> self(this);
    services_->RemoveBackKeyOverride();
    services_->PlaySe(kTap);
    co_await UserDataManager::Instance().ResetGameData();
    if (!self) co_return;
    // The saved game data is reset before the battle's suspend files go, and the flow is asked for
    // the out-game only after both. Requesting it first could let the scene change begin with the
    // old battle still on record.
    services_->DeleteInterruptedData();
    if (title_) title_->StartOutGame();
}

// ----- the flow's notifications -----

void TitleUIManager::OnSceneOpen(TitleScene& title) { title_ = Engine::Ref<TitleScene>(&title); }

void TitleUIManager::OnStandbyTutorial(TitleScene&) {
    if (auto* next = ButtonNamed(Names::ComicNext)) next->SetInteractable(true);
}

void TitleUIManager::OnStandbyTerms(TitleScene&) { ShowWithBackKey(*dialog(Names::TermsDialog), Names::TermsCancel); }

void TitleUIManager::OnStandbyDL(TitleScene&, int64_t downloadSize) {
    // The size is written before the dialog opens, so it does not come up with an empty or earlier
    // label.
    if (parts_->downloadSize) parts_->downloadSize->set_text(TitleTexts::DownloadSizeLabel(downloadSize));
    ShowWithBackKey(*dialog(Names::DownloadDialog), Names::DownloadCancel);
}

void TitleUIManager::OnStandbyChangeScene(TitleScene&) { SelectTransitionScene().Forget("[Title] "); }

void TitleUIManager::OnStartDL(TitleScene&) {
    // A player who has not signed up gets no progress dialog; OnUpdateDL and OnFinishDL apply the
    // same test.
    if (!UserDataManager::Instance().IsSignupComplete()) return;
    if (parts_->progressBar) parts_->progressBar->set_fillAmount(0.0f);
    if (parts_->progressText) parts_->progressText->set_text("0%");
    // Shown without a back key override, because the dialog has no button for a back press to
    // stand for. Closing it must therefore not remove one.
    ShowDialog(*dialog(Names::ProgressDialog));
}

void TitleUIManager::OnUpdateDL(TitleScene&, float progress) {
    if (!UserDataManager::Instance().IsSignupComplete()) return;
    if (parts_->progressBar) parts_->progressBar->set_fillAmount(progress);
    if (parts_->progressText) parts_->progressText->set_text(TitleTexts::ProgressPercent(progress));
}

void TitleUIManager::OnFinishDL(TitleScene&) {
    if (!UserDataManager::Instance().IsSignupComplete()) return;
    // The shown test avoids closing the dialog twice, or closing one that never opened.
    if (auto* d = dialog(Names::ProgressDialog); d && d->IsShown()) HideDialog(*d).Forget("[Title] ");
}

void TitleUIManager::OnClearedCache(TitleScene&, bool succeeded) {
    services_->HideLoadingIndicator();
    if (!succeeded) {
        // A cache that could not be cleared is not reported as clean.
        services_->OpenOneButtonDialog(TITLE_FAILED_CACHE_CLEAR, MSG_FAILED_CACHE_CLEAR);
        return;
    }
    // The indicator is already down at this point, so the confirmation does not appear beneath it.
    ShowWithBackKey(*dialog(Names::CacheClearCompleteDialog), Names::CacheClearCompleteOk);
}

void TitleUIManager::CloseComic() {
    // The flag pairs the single DisableBackKey of OnTermsOk with one EnableBackKey. A call without
    // a comic up, or a second call, changes nothing and leaves the hold count right.
    if (!comicHoldsBackKey_) return;
    comicHoldsBackKey_ = false;
    if (parts_->comic) parts_->comic->Hide();
    if (auto* next = ButtonNamed(Names::ComicNext)) next->SetInteractable(false);
    services_->EnableBackKey();
}

void TitleUIManager::OnError(TitleScene&, TitleScene::Error error) {
    HideScreenGuard();
    // A new player's first master step failed behind the comic: the comic would stay over the
    // touch to start for good. It goes, and the player is told, even of a refused request that
    // the request layer leaves to its caller.
    const bool fromComic = comicHoldsBackKey_;
    // Clears comicHoldsBackKey_, which is why fromComic is read first; read afterwards, it would
    // always be false.
    CloseComic();
    // Only a request error gets its message here. Other errors behind the comic go on to the
    // switch and their own dialogs.
    if (fromComic && error == TitleScene::Error::RequestError) {
        services_->OpenOneButtonDialog(TITLE_REQUEST_ERROR, MSG_REQUEST_ERROR);
        return;
    }
    switch (error) {
        case TitleScene::Error::DLInitFailed:
            services_->FatalError("通信エラーが発生しました\nタイトルへ戻ります", "通信エラー");
            break;
        case TitleScene::Error::DLFailed:
            if (UserDataManager::Instance().IsSignupComplete()) {
                // The progress dialog is closed along with the failure message; it has no button,
                // so the player could not remove it.
                if (auto* d = dialog(Names::ProgressDialog); d && d->IsShown()) HideDialog(*d).Forget("[Title] ");
            }
            services_->OpenOneButtonDialog(TITLE_FAILED_DOWNLOAD, MSG_FAILED_DOWNLOAD);
            break;
        case TitleScene::Error::DLOutOfDiskSpace:
            services_->OpenOneButtonDialog(TITLE_CHECK_STORAGE, MSG_CHECK_STORAGE);
            break;
        case TitleScene::Error::UserNotAuthorized:
            services_->OpenOneButtonDialog(TITLE_NOT_AUTHORIZED, MSG_NOT_AUTHORIZED);
            break;
        // A request error outside the comic ends here: the guard is down again, so the player can
        // touch to start once more, and this screen adds no message.
        default:
            break;
    }
}

// ----- the unfinished-battle check -----

Engine::Task<void> TitleUIManager::SelectTransitionScene() {
    // The screen may go (scene change, reboot) while this waits: nothing after a wait touches it then.
    const Engine::Ref<TitleUIManager> self(this);
    auto& user = UserDataManager::Instance();
    auto token = destroyToken();
    bool resumable = false;
    if (!user.GameID().empty()) {
        auto request = std::make_shared<Api::Game::GameGameInfoRequest>();
        request->body.GameId = user.GameID();
        request->Send();
        // The task gets a variable of its own for the same reason as the waits in TitleAnimation.
        Engine::Task<void> answered = request->Wait(token);
        co_await answered;
        const auto& info = request->ResponseData.UserGameInfo;
        if (request->Status != ErrorStatus::Success) {
            resumable = false;
        } else if (user.IsGameStarted()) {
            if (services_->IsExistsAnyInterruptedData()) {
                resumable = true;
                if (!user.IsGuestGame() && user.IsContinueState()) {
                    const uint32_t replyCount = info ? info->ContinueCount : 0;
                    // A server count above the local one means the continue went through. With 1
                    // stored and 2 in the reply, 2 is saved and the continue state ends; with 1
                    // and 1 the player is still at the continue choice. A reply without info
                    // counts as 0.
                    const bool stillContinuing = !(user.ContinueCount() < replyCount);
                    co_await user.SetAndSaveContinueCount(replyCount, stillContinuing);
                    if (!self) co_return;
                }
            }
        } else if (user.ContinueCount() == 0) {
            // The battle has not begun, so suspend files found here do not belong to it. They are
            // deleted, and the battle is still offered.
            if (services_->IsExistsAnyInterruptedData()) services_->DeleteInterruptedData();
            resumable = true;
        }
    }
    // Everything that cannot be resumed is cleared, both game data and suspend files, before the
    // out-game is requested, so the same battle is not checked again at the next start.
    if (!resumable) {
        co_await user.ResetGameData();
        if (!self) co_return;
        services_->DeleteInterruptedData();
        if (title_) title_->StartOutGame();
        co_return;
    }
    // Saved only now because the continue check above still needs the old guest flag.
    co_await user.SetAndSaveIsGuestGame(false);
    if (!self) co_return;
    // A back press counts as the discard button, so it gives the battle up rather than just
    // closing the dialog.
    ShowWithBackKey(*dialog(Names::ResumeDialog), Names::ResumeCancel);
}

}  // namespace Ovani
