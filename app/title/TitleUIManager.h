#pragma once
// The title screen: opening animation, touch to start, menu, terms, download and resume dialogs,
// the screen mask into the comic, and the title's error messages. It listens to the title flow
// and calls the flow's operations when the player acts; every tappable control carries a stable
// object name (TitleUIManager::Names) by which scripted players and tests find it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/title/TitleScene.h"
#include "app/ui/dialog/TitleBaseDialogController.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/loop/Task.h"
#include "framework/SingletonComponent.h"

namespace Engine {
class Scene;
class SceneObject;
class CanvasGroup;
class CanvasScaler;
class Image;
class Text;
class RectTransform;
class Animation;
}  // namespace Engine

namespace Ovani {

class TitleUICommonButton;
class TitleComicFullScreenController;

// The title's dialogs: the dialog base with its touch guard, shown and hidden through the
// screen's dialog stack.
using TitleDialog = TitleBaseDialogController;

class TitleUIManager : public Framework::SingletonComponent<TitleUIManager>, public TitleScene::IListener {
public:
    // The object names of the controls and dialogs.
    struct Names {
        static constexpr const char* TouchArea = "TitleTouchArea";
        static constexpr const char* MenuButton = "TitleMenuButton";
        static constexpr const char* MenuDialog = "TitleMenuDialog";
        static constexpr const char* MenuClose = "TitleMenuCloseButton";
        static constexpr const char* MenuTransfer = "TitleMenuTransferButton";
        static constexpr const char* MenuHelp = "TitleMenuHelpButton";
        static constexpr const char* MenuSupport = "TitleMenuSupportButton";
        static constexpr const char* MenuNews = "TitleMenuNewsButton";
        static constexpr const char* MenuCacheClear = "TitleMenuCacheClearButton";
        static constexpr const char* CacheClearDialog = "TitleCacheClearDialog";
        static constexpr const char* CacheClearOk = "TitleCacheClearOkButton";
        static constexpr const char* CacheClearCancel = "TitleCacheClearCancelButton";
        static constexpr const char* CacheClearCompleteDialog = "TitleCacheClearCompleteDialog";
        static constexpr const char* CacheClearCompleteOk = "TitleCacheClearCompleteOkButton";
        static constexpr const char* TermsDialog = "TitleTermsDialog";
        static constexpr const char* TermsTerms = "TitleTermsTermsButton";
        static constexpr const char* TermsPolicy = "TitleTermsPolicyButton";
        static constexpr const char* TermsOk = "TitleTermsOkButton";
        static constexpr const char* TermsCancel = "TitleTermsCancelButton";
        static constexpr const char* RejectTermsDialog = "TitleRejectTermsDialog";
        static constexpr const char* RejectTermsOk = "TitleRejectTermsOkButton";
        static constexpr const char* DownloadDialog = "TitleDownloadDialog";
        static constexpr const char* DownloadSize = "TitleDownloadSizeLabel";
        static constexpr const char* DownloadOk = "TitleDownloadOkButton";
        static constexpr const char* DownloadCancel = "TitleDownloadCancelButton";
        static constexpr const char* ProgressDialog = "TitleDownloadProgressDialog";
        static constexpr const char* ProgressText = "TitleDownloadProgressText";
        static constexpr const char* ProgressBar = "TitleDownloadProgressBar";
        static constexpr const char* ResumeDialog = "TitleResumeGameDialog";
        static constexpr const char* ResumeOk = "TitleResumeOkButton";
        static constexpr const char* ResumeCancel = "TitleResumeCancelButton";
        // The comic viewer's closing page: "LastPage/NextButton" under "ComicViewer".
        static constexpr const char* ComicNext = "NextButton";
        static constexpr const char* ScreenGuard = "TitleScreenGuard";
        static constexpr const char* UserCodeText = "TitleUserCodeText";
        static constexpr const char* VersionText = "TitleVersionText";
    };
    // The five web dialogs, in the order of TitleWebViewType 1..5.
    enum class WebViewType : int32_t { None = 0, Legal = 1, Privacy = 2, Help = 3, Support = 4, News = 5 };
    static std::string WebDialogName(WebViewType type);       // "TitleLegalWebDialog" ...
    static std::string WebDialogCloseName(WebViewType type);  // "TitleLegalWebCloseButton" ...

    static constexpr const char* TITLE_CHECK_STORAGE = "容量不足";
    static constexpr const char* MSG_CHECK_STORAGE =
        "ストレージの空き容量が足りません\nストレージに空きをつくってから\n再度お試しください";
    static constexpr const char* TITLE_FAILED_DOWNLOAD = "確認";
    static constexpr const char* MSG_FAILED_DOWNLOAD =
        "ダウンロードに失敗しました\nストレージの空き容量や\n通信状態を確認してから\n再度お試しください";
    static constexpr const char* TITLE_NOT_AUTHORIZED = "ログインできません";
    static constexpr const char* MSG_NOT_AUTHORIZED = "プレイデータの引き継ぎが完了しています\nご利用の端末からは利用できません";
    static constexpr const char* TITLE_REQUEST_ERROR = "通信エラー";
    static constexpr const char* MSG_REQUEST_ERROR = "通信エラーが発生しました\n再度お試しください";
    static constexpr const char* TITLE_FAILED_CACHE_CLEAR = "確認";
    static constexpr const char* MSG_FAILED_CACHE_CLEAR = "キャッシュの削除に失敗しました\n再度お試しください";

    // Builds the title screen's objects under a new full-screen canvas of the scene and returns
    // the manager (its first frame runs the set-up).
    static TitleUIManager* Build(Engine::Scene& scene, std::shared_ptr<ITitleServices> services);

    void SetServices(std::shared_ptr<ITitleServices> services);
    ITitleServices& services() const { return *services_; }

    // ----- the flow's notifications -----
    void OnSceneOpen(TitleScene& title) override;
    void OnStartJob(TitleScene&) override {}
    void OnFinishJob(TitleScene&) override {}
    void OnStandbyTutorial(TitleScene& title) override;
    void OnStandbyBan(TitleScene&) override {}
    void OnStandbyTerms(TitleScene& title) override;
    void OnStandbyDL(TitleScene& title, int64_t downloadSize) override;
    void OnStandbyChangeScene(TitleScene& title) override;
    void OnStartDL(TitleScene& title) override;
    void OnUpdateDL(TitleScene& title, float progress) override;
    void OnFinishDL(TitleScene& title) override;
    void OnClearedCache(TitleScene& title, bool succeeded) override;
    void OnError(TitleScene& title, TitleScene::Error error) override;

    // ----- operations -----
    void ShowDialog(TitleDialog& dialog);
    Engine::Task<void> HideDialog(TitleDialog& dialog);
    void SetCanvasScale();
    Engine::Task<void> TitleAnimation(Engine::CancellationToken token);
    // The unfinished-battle check: resume dialog or the out-game.
    Engine::Task<void> SelectTransitionScene();

    // ----- what tests and scripted players read -----
    TitleScene* title() const { return title_.get(); }
    const std::vector<TitleDialog*>& activeDialogs() const { return activeDialogControllers_; }
    TitleDialog* dialog(const std::string& name) const;
    bool IsScreenGuardUp() const;
    bool IsTouchReady() const { return touchReady_; }
    bool IsComicNextEnabled() const;
    TitleComicFullScreenController* comic() const;
    // Runs the handler of the named control as a tap would (the back key acts through it).
    void Press(const std::string& name);
    std::vector<Engine::RectTransform*> safeAreaRectTransforms;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Parts;
    TitleUICommonButton* ButtonNamed(const std::string& name) const;
    void Bind(const std::string& name, std::function<void()> handler);
    void BindAsync(const std::string& name, std::function<Engine::Task<void>()> handler);
    void ShowScreenGuard(bool blocking);
    void HideScreenGuard();
    void ShowWithBackKey(TitleDialog& dialog, const std::string& backButton);
    void CloseTop(const std::string& se);
    void PressBack(const std::string& buttonName);
    Engine::Task<void> OnTermsOk();
    Engine::Task<void> OnTermsCancel();
    Engine::Task<void> OnDownloadOk();
    Engine::Task<void> OnTransfer();
    Engine::Task<void> OnResumeCancel();
    void OnTouchToStart();
    void LayoutMainView();
    Engine::Task<void> ShowMask();
    Engine::Task<void> HideMask();
    // Takes the comic down after a failure of the first master step (nothing when it is not up).
    void CloseComic();

    std::shared_ptr<ITitleServices> services_ = std::make_shared<ITitleServices>();
    std::shared_ptr<Parts> parts_;
    Engine::Ref<TitleScene> title_;
    std::vector<TitleDialog*> activeDialogControllers_;
    std::unique_ptr<Engine::CancellationTokenSource> cancellationTokenSource_;
    bool touchReady_ = false;
    bool started_ = false;
    // A new player's comic is up and holds one back-key disable.
    bool comicHoldsBackKey_ = false;
};

}  // namespace Ovani
