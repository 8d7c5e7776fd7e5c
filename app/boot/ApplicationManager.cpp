/*
 * Runs the application object through its life: waking routes the log, loads the settings and
 * finds the quality controller, starting picks and applies a quality level, and later pause,
 * resume and destroy calls act on that state. The level number travels from the packaged table
 * through the stored settings to the controller, which turns it into an engine level name and a
 * detail limit. Log messages meanwhile pass through a shared handler that may be called on other
 * threads, so it keeps its own references instead of pointing back at the manager. Quality names
 * and class-wide values belong to the current world.
 */
#include "app/boot/ApplicationManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppSoundManager.h"
#include "app/boot/RebootScene.h"
#include "app/links/NotificationManager.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/SystemInfo.h"
#include "engine/loop/FrameClock.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/text/Text.h"

namespace Ovani {

namespace {

using Engine::Debug;
using Utility::UserDataManager;

// Spaces removed and ASCII letters lower-cased, as the table's patterns are compared.
std::string WithoutSpacesLower(std::string_view text) { return Engine::Strings::ToLower(Engine::Strings::Replace(text, " ", "")); }

const char* TypeName(Engine::LogType type) {
    switch (type) {
        case Engine::LogType::Log: return "Log";
        case Engine::LogType::Warning: return "Warning";
        case Engine::LogType::Error: return "Error";
        case Engine::LogType::Exception: return "Exception";
    }
    // Reached by a type with no case above, which then carries the plain label.
    return "Log";
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

// A type of its own because the world looks its objects up by type; a bare vector of strings could
// clash with another list.
struct QualityLists {
    std::vector<std::string> names;
};

}  // namespace

// ----- breadcrumbs -----

void RecordingCrashBreadcrumbs::LeaveBreadcrumb(const std::string& name, const std::string& type,
                                                const std::map<std::string, std::string>& metadata) {
    std::lock_guard lock(mutex_);
    breadcrumbs_.push_back(Breadcrumb{name, type, metadata});
}

// Returns a copy made under the lock, so a caller can walk it while other threads go on logging.
std::vector<RecordingCrashBreadcrumbs::Breadcrumb> RecordingCrashBreadcrumbs::breadcrumbs() const {
    std::lock_guard lock(mutex_);
    return breadcrumbs_;
}

// ----- quality -----

std::vector<std::string>& QualitySettingsController::levelLists() {
    return Engine::World::Current().Get<QualityLists>().names;
}

// Appends without clearing. A second call would repeat the names, though SetLevelName would still
// find the first, correctly numbered copy.
void QualitySettingsController::CreateList() {
    auto& lists = levelLists();
    for (const std::string& name : Engine::QualitySettings::names()) lists.push_back(name);
}

// Levels come from QualityLevel, whose names differ from the engine's: a stored 2 (High) lands in
// the default case and gives "Medium" with limit 3000, while 0 (Low) gives "Very Low" with 1000.
// The limit is set even when the engine has no level of that name.
void QualitySettingsController::SetLevel(int level) {
    switch (level) {
        case 0:
            SetLevelName("Very Low");
            Engine::QualitySettings::SetGlobalMaximumLOD(ShadowLODLevel0);
            break;
        case 1:
            SetLevelName("Low");
            Engine::QualitySettings::SetGlobalMaximumLOD(ShadowLODLevel1);
            break;
        default:
            SetLevelName("Medium");
            Engine::QualitySettings::SetGlobalMaximumLOD(ShadowLODLevel2);
            break;
    }
}

void QualitySettingsController::SetLevelName(const std::string& name) {
    const auto& lists = levelLists();
    const auto it = std::find(lists.begin(), lists.end(), name);
    if (it == lists.end()) return;
    // The position in the list is used as the engine's level number, so the list must keep the
    // engine's order: a name found third sets level 2.
    Engine::QualitySettings::SetQualityLevel(static_cast<int>(it - lists.begin()));
}

// ----- the application object -----

ApplicationManager::ClassState& ApplicationManager::Statics() { return Engine::World::Current().Get<ClassState>(); }

void ApplicationManager::Awake() {
    SingletonComponent::Awake();
    // Comes before the settings are loaded so that anything logged from here on already takes the
    // chosen route.
    SetSuppressOutputLogs(Statics().suppressLogsOnCreate);
    gameSettings_.Load();
    // The scheduler keeps its own flag, so the loaded preference has to be handed over here.
    NotificationManager::ScheduleStaminaRecoverParam::Current().IsActive = gameSettings_.IsNotifyStaminaRecover;
    qualitySettingsController_ = Engine::Ref<QualitySettingsController>(
        sceneObject()->GetComponentInChildren<QualitySettingsController>(true));
    Engine::DontDestroyOnLoad(sceneObject());
    LogDeviceInformation();
}

void ApplicationManager::LogDeviceInformation() const {
    const Engine::SystemInfoState& info = Engine::SystemInfo::state();
    std::ostringstream text;
    text << "Device infomation\n";
    const std::pair<const char*, std::string> entries[] = {
        {"OS", info.operatingSystem},
        {"CPU type", info.processorType},
        {"GPU type", info.graphicsDeviceType},
        {"GPU name", info.graphicsDeviceName},
        {"Memory size", std::to_string(info.systemMemorySize)},
        {"Device model", info.deviceModel},
        {"Device name", info.deviceName},
        {"Device type", info.deviceType},
    };
    for (const auto& [name, value] : entries) text << name << ": " << value << "\n";
    Debug::Log(text.str());
}

void ApplicationManager::Start() {
    if (AppSoundManager* sound = AppSoundManager::Instance()) {
        // The sound manager gets the address of the settings, not a copy. SetGameSettings assigns
        // into the same object, so the pointer still sees the new values. It must be set before
        // the master volume is set up.
        sound->settings = &gameSettings_;
        if (sound->soundController) sound->SetupMasterVolume();
    }
    // The flag is false until the first start has been handled. After that the table is no longer
    // consulted and the stored QualityNum decides.
    if (!gameSettings_.IsInitialStartUp) {
        gameSettings_.IsInitialStartUp = true;
        gameSettings_.QualityNum = GetQualityLevel();
        const auto& names = Engine::QualitySettings::names();
        // The table's number can exceed the engine's count of levels; the range check then leaves
        // the logged name blank instead of reading past the end.
        const std::string name = gameSettings_.QualityNum >= 0 && gameSettings_.QualityNum < static_cast<int>(names.size())
                                     ? names[gameSettings_.QualityNum]
                                     : std::string();
        Debug::Log("Initial quality level: " + name);
    }
    if (QualitySettingsController* controller = GetQualitySettingsController()) {
        controller->SetLevel(gameSettings_.QualityNum);
    }
}

void ApplicationManager::OnDestroy() {
    // The logger is the process's: leave it as it was found.
    SetSuppressOutputLogs(false);
    SingletonComponent::OnDestroy();
}

QualitySettingsController* ApplicationManager::GetQualitySettingsController() {
    // A child added after this object was created is found on the first read.
    if (!qualitySettingsController_) {
        qualitySettingsController_ = Engine::Ref<QualitySettingsController>(
            sceneObject()->GetComponentInChildren<QualitySettingsController>(true));
    }
    return qualitySettingsController_.get();
}

void ApplicationManager::ChangeFrameRate(int frameRate) {
    Engine::Application::set_targetFrameRate(frameRate);
    Statics().FrameRate = frameRate;
}

void ApplicationManager::SetTimeScale(float scale) { Engine::Time::set_timeScale(scale); }

// ----- log routing -----

void ApplicationManager::SetSuppressOutputLogs(bool suppress) {
    // Repeated calls must stop here: a second switch-on would save Warning as the level to
    // restore. It also lets OnDestroy pass false when routing was never on, without touching the
    // logger.
    if (suppress == suppressOutputLogs_) return;
    suppressOutputLogs_ = suppress;
    if (suppress) {
        // Built once, with the handler and breadcrumb sink of that moment. To use another sink,
        // set breadcrumbs before the first switch-on, which Awake may do.
        if (!mLogHandler) mLogHandler = std::make_shared<OvaniLogHandler>(Debug::GetHandler(), breadcrumbs);
        savedFilterLevel_ = Debug::FilterLevel();
        // The lambda holds a shared pointer, not this object, so a message logged on another
        // thread never reaches a destroyed manager.
        std::shared_ptr<OvaniLogHandler> handler = mLogHandler;
        Debug::SetHandler([handler](Engine::LogType type, std::string_view message) { handler->LogFormat(type, message); });
        Debug::SetFilterLevel(Engine::LogType::Warning);
    } else {
        Debug::SetHandler(mLogHandler ? mLogHandler->OriginalHandler : Engine::Debug::Handler());
        Debug::SetFilterLevel(savedFilterLevel_);
    }
}

void ApplicationManager::OvaniLogHandler::LogFormat(Engine::LogType type, std::string_view message) const {
    if (type == Engine::LogType::Error || type == Engine::LogType::Exception) {
        if (OriginalHandler) {
            OriginalHandler(type, message);
        } else {
            // A string_view need not end in a zero byte, so the length is passed explicitly.
            std::fprintf(stderr, "[%s] %.*s\n", TypeName(type), static_cast<int>(message.size()), message.data());
        }
        return;
    }
    if (breadcrumbs_) breadcrumbs_->LeaveBreadcrumb(TypeName(type), "log", {{"message", std::string(message)}});
}

// ----- quality table -----

ApplicationManager::QualityLevel ApplicationManager::MatchQualityTable(std::string_view table,
                                                                       std::string_view graphicsDeviceName) {
    const std::string device = WithoutSpacesLower(graphicsDeviceName);
    const std::vector<std::string> lines = Engine::Strings::Split(table, '\n');
    // Starts at 1 because the first line is taken as the header row and never matched.
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // The file is read in binary, so a CRLF ending leaves a carriage return that would
        // otherwise cling to the last field.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string> fields = Engine::Strings::Split(line, ',');
        if (fields.size() < 2) continue;
        const std::string pattern = WithoutSpacesLower(fields[0]);
        // With device "Foo GPU 7", the row "foo gpu7, High" compares as "foogpu7" on both sides
        // and yields High. An empty pattern accepts every device, so a catch-all row belongs last:
        // rows below it are never reached.
        if (!pattern.empty() && pattern != device) continue;
        Debug::Log(Engine::Format("Matched GPU name: {0}\nApply quality level: {1}", fields[0], fields[1]));
        const std::string level = WithoutSpacesLower(Engine::Strings::Trim(fields[1]));
        if (level == "low") return QualityLevel::Low;
        if (level == "middle") return QualityLevel::Middle;
        if (level == "high") return QualityLevel::High;
        Debug::LogWarning("QualitySettings: \"" + fields[1] + "\" is not a quality level; Middle is used");
        // A matching row with an unknown level ends the search; later rows are not tried.
        return QualityLevel::Middle;
    }
    return QualityLevel::Middle;
}

int ApplicationManager::GetQualityLevel() {
    const std::filesystem::path file =
        std::filesystem::path(Engine::Application::streamingAssetsPath()) / (std::string(QUALITY_TABLE_RESOURCE) + ".txt");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogWarning("QualitySettings: the quality table could not be read; Middle is used");
        return static_cast<int>(QualityLevel::Middle);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return static_cast<int>(MatchQualityTable(text.str(), Engine::SystemInfo::state().graphicsDeviceName));
}

// ----- pause, resume, focus, quit -----

void ApplicationManager::SavePlayGame(ApplicationState applicationState) {
    IBattleSuspend* battle = Engine::World::Current().Find<IBattleSuspend>();
    // Multiplayer battles are left out, and with no battle in the world a pause saves nothing.
    if (battle && battle->IsOk() && !battle->IsMultiplay()) battle->StackInterruptedData(applicationState);
}

void ApplicationManager::OnApplicationPause(bool paused) {
    Debug::Log(std::string("OnApplicationPause: ") + BoolText(paused));
    if (paused) {
        SavePlayGame(ApplicationState::Pause);
    } else {
        ConfirmPendingDeepLink();
    }
}

// Runs on each resume. The pending link is user.schemeURI: cancelling clears it, while confirming,
// or having no dialog to show, keeps it, so a later resume can ask again.
void ApplicationManager::ConfirmPendingDeepLink() {
    UserDataManager& user = UserDataManager::Instance();
    if (user.schemeURI.empty()) return;
    // The link is dropped without asking when a GameID is already set or sign-up is not complete.
    if (!user.GameID().empty() || !user.IsSignupComplete()) {
        user.ResetSchemeParam();
        return;
    }
    // The answer can come after this object is gone, so the callback holds a Ref and tests it;
    // without a live manager or hook it goes straight to the reboot scene.
    Engine::Ref<ApplicationManager> self(this);
    // The link stays pending on OK: the next pass through the start-up flow acts on it.
    std::function<void()> onOk = [self] {
        ApplicationManager* m = self.get();
        if (m && m->hooks.rebootToTitle) {
            m->hooks.rebootToTitle();
        } else {
            Boot::RebootScene::ChangeScene();
        }
    };
    std::function<void()> onCancel = [] { UserDataManager::Instance().ResetSchemeParam(); };
    if (hooks.openOkCancelDialog) {
        hooks.openOkCancelDialog(TITLE_CHECK_SCHEME, MSG_CHECK_SCHEME, std::move(onOk), std::move(onCancel));
    } else if (SystemDialogManager* dialogs = SystemDialogManager::Instance()) {
        dialogs->CreateOkCancelDialog(TITLE_CHECK_SCHEME, MSG_CHECK_SCHEME, std::move(onOk), std::move(onCancel), true);
    } else {
        Debug::LogWarning("ApplicationManager: no dialog to confirm the deep link; it stays pending");
    }
}

void ApplicationManager::OnApplicationFocus(bool focused) {
    Debug::Log(std::string("OnApplicationFocus: ") + BoolText(focused));
}

void ApplicationManager::OnApplicationQuit() { Debug::Log("OnApplicationQuit"); }

}  // namespace Ovani
