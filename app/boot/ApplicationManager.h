#pragma once
// ApplicationManager: the persistent application object of the root scene. It owns the
// player's settings, picks and applies the graphics quality level, holds the frame rate, wraps
// the global time scale, routes the log output (info lines dropped, warnings to crash-report
// breadcrumbs, errors on to the device log) and decides what pause and resume mean: a running
// single-player battle is saved on pause, and a deep link that arrived in the background leads,
// after the player confirms, back to the title.
//
// Log routing is switched on when the object is created (ClassState::suppressLogsOnCreate turns
// that off, e.g. for a run that wants its info lines) and switched back off when it goes. The
// engine logger is one per process; its handler is called on whichever thread logs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/ports/BattleSuspend.h"
#include "app/settings/GameSettings.h"
#include "engine/core/Debug.h"
#include "engine/scene/Component.h"
#include "framework/SingletonComponent.h"

namespace Ovani {

// The crash reporter's breadcrumbs (a platform service). Called from any thread.
class ICrashBreadcrumbs {
public:
    virtual ~ICrashBreadcrumbs() = default;
    virtual void LeaveBreadcrumb(const std::string& name, const std::string& type,
                                 const std::map<std::string, std::string>& metadata) = 0;
};

// Keeps the breadcrumbs in memory, until a crash reporter exists on this machine.
class RecordingCrashBreadcrumbs : public ICrashBreadcrumbs {
public:
    struct Breadcrumb {
        std::string name;
        std::string type;
        std::map<std::string, std::string> metadata;
    };
    void LeaveBreadcrumb(const std::string& name, const std::string& type,
                         const std::map<std::string, std::string>& metadata) override;
    std::vector<Breadcrumb> breadcrumbs() const;

private:
    mutable std::mutex mutex_;
    std::vector<Breadcrumb> breadcrumbs_;
};

// Applies a graphics quality level: the engine's level by name and the shader detail limit.
class QualitySettingsController : public Engine::Component {
public:
    static constexpr int ShadowLODLevel0 = 1000;
    static constexpr int ShadowLODLevel1 = 2000;
    static constexpr int ShadowLODLevel2 = 3000;

    // The engine's quality-level names, in the engine's order (per world).
    static std::vector<std::string>& levelLists();
    // Appends the engine's names to levelLists; called once, at engine load.
    static void CreateList();

    // 0 "Very Low" (limit 1000), 1 "Low" (2000), anything else "Medium" (3000).
    void SetLevel(int level);
    // Sets the engine level of that name; a name not in levelLists changes nothing.
    void SetLevelName(const std::string& name);
};

class ApplicationManager : public Framework::SingletonComponent<ApplicationManager> {
public:
    enum class QualityLevel : int32_t { Low = 0, Middle = 1, High = 2 };

    static constexpr const char* TITLE_CHECK_SCHEME = "確認";
    static constexpr const char* MSG_CHECK_SCHEME =
        "外部リンクからの申請がありました\n\n申請を有効にするためタイトルへ戻ります\nよろしいですか？";
    // The packaged text resource of device patterns and quality levels, under the packaged
    // assets folder as "<name>.txt".
    static constexpr const char* QUALITY_TABLE_RESOURCE = "QualitySettings";

    // Class-wide values, one copy per world.
    struct ClassState {
        int FrameRate = 60;
        int ResolutionWidth = 720;
        int ResolutionHeight = 1280;
        bool suppressLogsOnCreate = true;
    };
    static ClassState& Statics();

    // Stand-ins a test may put in place of the OK/Cancel dialog (opened at once) and of the
    // reboot to the title; when empty, the system dialog manager's dialog and the reboot scene.
    struct Hooks {
        std::function<void(const std::string& title, const std::string& message, std::function<void()> onOk,
                           std::function<void()> onCancel)>
            openOkCancelDialog;
        std::function<void()> rebootToTitle;
    };
    Hooks hooks;
    std::shared_ptr<ICrashBreadcrumbs> breadcrumbs = std::make_shared<RecordingCrashBreadcrumbs>();

    ApplicationManager() = default;
    ApplicationManager(const ApplicationManager&) = delete;
    ApplicationManager& operator=(const ApplicationManager&) = delete;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    ::Ovani::GameSettings& GameSettings() { return gameSettings_; }
    void SetGameSettings(const ::Ovani::GameSettings& settings) { gameSettings_ = settings; }
    QualitySettingsController* GetQualitySettingsController();

    // Sets the engine's target frame rate and FrameRate.
    void ChangeFrameRate(int frameRate);
    // The engine's global time scale.
    static void SetTimeScale(float scale);

    bool SuppressOutputLogs() const { return suppressOutputLogs_; }
    void SetSuppressOutputLogs(bool suppress);

    // The quality for this device from the packaged quality table; Middle without a match.
    static int GetQualityLevel();
    // The table rule on its own: the first row whose pattern (spaces removed, lower case) is
    // empty or equals the device name (the same) wins; Middle when none does or its level is
    // not a level name.
    static QualityLevel MatchQualityTable(std::string_view table, std::string_view graphicsDeviceName);

    // Saves a running single-player battle (the world's IBattleSuspend); otherwise nothing.
    void SavePlayGame(ApplicationState applicationState);

    // Warnings and asserts become breadcrumbs, errors and exceptions go on to the handler that
    // was in place before.
    class OvaniLogHandler {
    public:
        OvaniLogHandler(Engine::Debug::Handler original, std::shared_ptr<ICrashBreadcrumbs> breadcrumbs)
            : OriginalHandler(std::move(original)), breadcrumbs_(std::move(breadcrumbs)) {}
        void LogFormat(Engine::LogType type, std::string_view message) const;
        Engine::Debug::Handler OriginalHandler;

    private:
        std::shared_ptr<ICrashBreadcrumbs> breadcrumbs_;
    };

private:
    void ConfirmPendingDeepLink();
    void LogDeviceInformation() const;

    ::Ovani::GameSettings gameSettings_;
    Engine::Ref<QualitySettingsController> qualitySettingsController_;
    bool suppressOutputLogs_ = false;
    std::shared_ptr<OvaniLogHandler> mLogHandler;
    Engine::LogType savedFilterLevel_ = Engine::LogType::Log;
};

}  // namespace Ovani
