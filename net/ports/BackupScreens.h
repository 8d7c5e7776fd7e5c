#pragma once
// The data transfer's screens, which belong to the app: its dialogs, the back key and the screen
// guard. The app provides the loader of its screens; without one the transfer runs against a
// recording stand-in (RecordingBackupUi), which shows nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/loop/Task.h"

namespace Ovani::Network {

// Why a transfer stopped; the screens may pick their own text by it.
enum class BackupFailure {
    NoAccount,    // nothing to back up: this device has no account yet
    Login,        // the platform login failed or was refused
    Network,      // the platform or the storage did not answer
    NoBackup,     // the platform holds no backup for this login
    BrokenBackup, // the backup does not open, does not decode, or holds a malformed account
    SaveFailed,   // the restored account could not be saved here
};

class IBackupUi {
public:
    virtual ~IBackupUi() = default;
    virtual void SetScreenGuard(bool enabled) = 0;
    // The back key acts through the handler on top until it is popped.
    virtual void PushBackKey(std::function<void()> onBack) = 0;
    virtual void PopBackKey() = 0;
    virtual void ShowBackupStart(std::function<void()> onOk, std::function<void()> onCancel) = 0;
    virtual void ShowRestoreStart(std::function<void()> onOk, std::function<void()> onCancel) = 0;
    virtual void ShowBackupDone(std::function<void()> onOk) = 0;
    virtual void ShowRestoreDone(std::function<void()> onOk) = 0;
    virtual void ShowFailure(BackupFailure failure, const std::string& message, std::function<void()> onOk) = 0;
    // Closes the open dialog without pressing a button (the back key cancelled it).
    virtual void CloseDialog() = 0;
};

class IBackupScreens {
public:
    virtual ~IBackupScreens() = default;
    // Loads the screens once per client; they are kept across scenes.
    virtual Engine::Task<std::shared_ptr<IBackupUi>> Load() = 0;
};

}  // namespace Ovani::Network
