#pragma once
// The new-user scene's screens: the name entry with its confirmation and invalid-name dialogs,
// the download confirmation, the comic that covers the download, a full-screen mask for the
// cross-fade into the comic, and the opening movie with its skip button. They listen to the
// scene and call its operations when the player acts; a handler's scene call is made only after
// its dialog has finished hiding.
//
// Objects the scripted player taps by name are InitializeUserUIManager::Names; the comic
// viewer's own are its RightButton (next page) and its closing page's NextButton.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/comic/TitleComicFullScreenController.h"
#include "app/newuser/InitializeUserScene.h"
#include "app/ui/dialog/TitleBaseDialogController.h"
#include "app/ui/dialog/TitleUICommonButton.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/loop/Task.h"
#include "engine/scene/Component.h"
#include "framework/SingletonComponent.h"

namespace Engine {
class Button;
class CanvasGroup;
class CanvasScaler;
class Image;
class InputField;
class MovieController;
class RectTransform;
class Scene;
class Sprite;
class SceneObject;
class Text;
}  // namespace Engine

namespace Ovani::NewUser {

// The dialogs of the new-user screens are the title's dialogs.
using NewUserDialogController = TitleBaseDialogController;

class InitializeUserNameInputDialogController : public NewUserDialogController {
public:
    // The most a name field takes, in UTF-16 units (what the server judges a name by is its own).
    static constexpr int NameCharacterLimit = 10;

    Engine::Ref<Engine::InputField> inputField;
    Engine::Ref<TitleUICommonButton> okButton;
    // Adds the character filter (keeping one already set), the length limit (keeping a shorter
    // one already set) and the OK rule.
    void InitializeInput();
};

class InitializeUserNameDialogController : public NewUserDialogController {
public:
    Engine::Ref<Engine::Text> nameText;
    Engine::Ref<TitleUICommonButton> okButton;
    Engine::Ref<TitleUICommonButton> cancelButton;
};

class InitializeUserErrorNameDialogController : public NewUserDialogController {
public:
    Engine::Ref<TitleUICommonButton> okButton;
};

class InitializeUserDownloadDialogController : public NewUserDialogController {
public:
    Engine::Ref<Engine::Text> sizeText;
    Engine::Ref<TitleUICommonButton> okButton;
    void SetDownloadSize(int64_t size);
    static std::string DownloadSizeLabel(int64_t size);
};

// A full-screen cover for cross-fades; showing and hiding take a few frames.
class NewUserScreenMaskController : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> root;
    int fadeFrames = 6;
    void Initialize();
    Engine::Task<void> Show();
    Engine::Task<void> Hide();
};

class InitializeUserMovieController : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> root;
    Engine::Ref<Engine::CanvasGroup> skipButtonGroup;
    Engine::Ref<Engine::Button> movieTap;
    Engine::Ref<Engine::Button> skipButton;
    Engine::Ref<Engine::MovieController> movieComponent;
    int appearFrames = 6;
    float skipShowSeconds = 3.0f;
    std::function<void()> ActionOnFinishMovie;
    std::function<void(const std::string& cue)> playSe;

    void Initialize();
    void Show();
    void ShowSkip();
    void SkipMovie();
    void OnDestroy() override;
    bool IsSkipVisible() const;
    int finishCount() const { return finishCount_; }

private:
    Engine::Task<void> ShowRoutine(Engine::CancellationToken token);
    Engine::Task<void> SkipTimer(Engine::CancellationToken token);
    // The finish runs once per show, whether the movie ended or was skipped.
    void Finish();

    std::unique_ptr<Engine::CancellationTokenSource> showSource_;
    std::unique_ptr<Engine::CancellationTokenSource> skipSource_;
    std::vector<Engine::Task<void>> running_;
    bool finished_ = true;
    int finishCount_ = 0;
};

class InitializeUserUIManager : public Framework::SingletonComponent<InitializeUserUIManager>,
                                public InitializeUserScene::IListener {
public:
    // The object names of the controls and dialogs.
    struct Names {
        static constexpr const char* NameInputDialog = "NameInputDialog";
        static constexpr const char* NameInputField = "NameInputField";
        static constexpr const char* NameInputOk = "NameInputOKButton";
        static constexpr const char* NameConfirmDialog = "NameConfirmDialog";
        static constexpr const char* NameConfirmText = "NameConfirmText";
        static constexpr const char* NameConfirmOk = "NameConfirmOKButton";
        static constexpr const char* NameConfirmCancel = "NameConfirmCancelButton";
        static constexpr const char* ErrorNameDialog = "ErrorNameDialog";
        static constexpr const char* ErrorNameOk = "ErrorNameOKButton";
        static constexpr const char* DownloadDialog = "DownloadDialog";
        static constexpr const char* DownloadSize = "DownloadSizeText";
        static constexpr const char* DownloadOk = "DownloadOKButton";
        static constexpr const char* ComicNext = "NextButton";
        static constexpr const char* MovieTapArea = "MovieTapArea";
        static constexpr const char* MovieSkip = "MovieSkipButton";
    };

    static constexpr int TargetAspectRate = 562;
    static constexpr float SafeAreaTop = 54.0f;
    static constexpr float SafeAreaBottom = 34.0f;
    static constexpr const char* TITLE_CHECK_STORAGE = "容量不足";
    static constexpr const char* MSG_CHECK_STORAGE =
        "ストレージの空き容量が足りません\nストレージに空きをつくってから\n再度お試しください\n\nタイトルへ戻ります";
    static constexpr const char* TITLE_FAILED_DOWNLOAD = "確認";
    static constexpr const char* MSG_FAILED_DOWNLOAD =
        "ダウンロードに失敗しました\nストレージの空き容量や\n通信状態を確認してから\n再度お試しください\n\nタイトルへ戻ります";
    static constexpr const char* TITLE_COMMUNICATION_ERROR = "通信エラー";
    static constexpr const char* MSG_COMMUNICATION_ERROR = "通信エラーが発生しました\nタイトルへ戻ります";

    // What the screens reach outside themselves; Defaults() wires the game's services.
    struct Services {
        std::function<void(const std::string& cue, float volume)> playSe;
        std::function<void(const std::string& cue, bool loop, float fadeSeconds)> playBgm;
        std::function<void(float fadeSeconds)> stopBgm;
        std::function<void()> enableTouchEffect;
        // Waits for the loading window's fade-in that uncovers the scene.
        std::function<Engine::Task<void>()> waitTipsFadeIn;
        std::function<void()> enableBackKey;
        // Pushes a back-key override and withdraws it (the same action names the same override).
        std::function<void(const Engine::Delegate<void()>& action)> pushBackKey;
        std::function<void(const Engine::Delegate<void()>& action)> removeBackKey;
        // The API layer's fatal error: a one-button dialog whose OK returns to the title.
        std::function<void(const std::string& message, const std::string& title)> fatalError;
        // A one-button system dialog.
        std::function<void(const std::string& title, const std::string& message, std::function<void()> onOk)>
            showOneButtonDialog;
        // Enters the reboot scene, which returns to the title.
        std::function<void()> reboot;

        static Services Defaults();
    };

    // Builds the screens' objects (the editor's layout) under a new root in the scene and
    // returns the manager on it.
    static InitializeUserUIManager* Build(Engine::Scene& scene,
                                          std::vector<std::shared_ptr<Engine::Sprite>> comicPictures = {});
    // The comic's progress text: the floor of the percentage and "%".
    static std::string ProgressLabel(float progress);

    InitializeUserUIManager();

    void SetServices(Services services) { services_ = std::move(services); }
    Services& services() { return services_; }

    void Start() override;
    void OnDestroy() override;

    // Scene listener.
    void OnSceneOpen(InitializeUserScene& scene) override;
    void OnInitializedTutorial(InitializeUserScene& scene) override;
    void OnStartJob(InitializeUserScene&) override {}
    void OnFinishJob(InitializeUserScene&) override {}
    void OnStandbyComics(InitializeUserScene& scene, bool isDownloadable) override;
    void OnStandbyDL(InitializeUserScene& scene, int64_t downloadSize) override;
    void OnStartDL(InitializeUserScene&) override {}
    void OnUpdateDL(InitializeUserScene& scene, float progress) override;
    void OnFinishDL(InitializeUserScene& scene) override;
    void OnError(InitializeUserScene& scene, InitializeUserScene::Error error) override;
    void OnValidateText(InitializeUserScene& scene, bool valid) override;

    // Button handlers.
    void OnClickNameInputOK();
    void OnClickErrorNameOK();
    void OnClickNameOK();
    void OnClickNameCancel();
    void OnClickDownloadOK();
    void OnClickComicNext();
    void OnFinishMovie();

    // The canvas rule for this screen size.
    void FitCanvas(int screenWidth, int screenHeight);
    static int AspectRate(int screenWidth, int screenHeight);

    // Fields of the editor's layout.
    Engine::Ref<Engine::CanvasScaler> canvasScaler;
    std::vector<Engine::Ref<Engine::RectTransform>> safeAreas;
    Engine::Ref<Engine::SceneObject> stashDialog;
    Engine::Ref<Engine::SceneObject> activeDialog;
    Engine::Ref<InitializeUserNameInputDialogController> nameInputDialog;
    Engine::Ref<InitializeUserNameDialogController> nameDialog;
    Engine::Ref<InitializeUserErrorNameDialogController> errorNameDialog;
    Engine::Ref<InitializeUserDownloadDialogController> downloadDialog;
    Engine::Ref<TitleComicFullScreenController> comic;
    Engine::Ref<NewUserScreenMaskController> screenMask;
    Engine::Ref<InitializeUserMovieController> movie;

    const std::vector<Engine::Ref<NewUserDialogController>>& ActiveDialogs() const { return activeDialogControllers; }
    InitializeUserScene* Scene() const { return scene_.get(); }

private:
    void ShowDialog(NewUserDialogController& dialog);
    Engine::Task<void> HideDialog(NewUserDialogController& dialog);
    void PlaySe(const std::string& cue);
    void PushBackKey(Engine::Delegate<void()> action);
    void RemoveBackKey();
    // Starts a handler's sequence; it ends on its own, and is dropped with the screens.
    void Run(Engine::Task<void> task);

    Engine::Task<void> Opening();
    Engine::Task<void> NameInputOK();
    Engine::Task<void> CloseAndReturnToEntry(NewUserDialogController& dialog);
    Engine::Task<void> NameOK();
    Engine::Task<void> OpenComicWithoutDownload();
    Engine::Task<void> DownloadOK();

    Services services_;
    Engine::Ref<InitializeUserScene> scene_;
    std::vector<Engine::Ref<NewUserDialogController>> activeDialogControllers;
    std::vector<Engine::Task<void>> running_;
    std::optional<Engine::Delegate<void()>> backKeyOverride_;
};

}  // namespace Ovani::NewUser
