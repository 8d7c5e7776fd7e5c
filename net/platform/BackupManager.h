#pragma once
// The data transfer: the player backs the game account up to the account platform on one device
// and restores it on another. `Init` sets the transfer up once per client (its screens, kept
// across scenes); `StartBackup` and `StartRestore` open the first dialog, and the rest runs by
// itself: the platform login in the web view, then the upload or the download of the backup
// record. A restored account is saved, and the player's OK on the last dialog reboots the game.
//
// The screens, the back key and the screen guard belong to the app, which provides them through
// the IBackupScreens port; the reboot after a restore is the pipeline's IRebootService port.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Task.h"
#include "net/platform/KorvaPlatformClient.h"
#include "net/ports/BackupScreens.h"
#include "serialization/Record.h"

namespace Ovani::Network {

// The record a backup holds: what a new device needs to authorise as this account. Sealed in the
// stored-record envelope under the backup password, written by field name.
struct KORVABackupData {
    std::string UUID;
    uint64_t UserCode = 0;
    OVANI_RECORD(KORVABackupData, AutoProperty("UUID", &KORVABackupData::UUID),
                 AutoProperty("UserCode", &KORVABackupData::UserCode));
};

// The texts of the failure dialog.
namespace BackupTexts {
inline constexpr const char* kTitle = "データ引き継ぎ";
inline constexpr const char* kNoAccount = "アカウントが作成されていないため、バックアップできません";
inline constexpr const char* kLogin = "ログインできませんでした";
inline constexpr const char* kNetwork = "通信エラーが発生しました";
inline constexpr const char* kNoBackup = "バックアップデータが見つかりません";
inline constexpr const char* kBrokenBackup = "バックアップデータが壊れているため、引き継ぎできません";
inline constexpr const char* kSaveFailed = "データの保存に失敗しました";
// The transfer cannot start at all (its screens are missing).
inline constexpr const char* kUnavailable = "データ引き継ぎは現在ご利用いただけません";
}  // namespace BackupTexts
const char* BackupFailureMessage(BackupFailure failure);

// Records every call and lets a test press the open dialog's buttons and the back key.
class RecordingBackupUi : public IBackupUi {
public:
    void SetScreenGuard(bool enabled) override;
    void PushBackKey(std::function<void()> onBack) override;
    void PopBackKey() override;
    void ShowBackupStart(std::function<void()> onOk, std::function<void()> onCancel) override;
    void ShowRestoreStart(std::function<void()> onOk, std::function<void()> onCancel) override;
    void ShowBackupDone(std::function<void()> onOk) override;
    void ShowRestoreDone(std::function<void()> onOk) override;
    void ShowFailure(BackupFailure failure, const std::string& message, std::function<void()> onOk) override;
    void CloseDialog() override;

    // "BackupStart", "RestoreStart", "BackupDone", "RestoreDone", "Failure", in order.
    std::vector<std::string> shown;
    std::vector<BackupFailure> failures;
    std::vector<std::string> failureMessages;
    bool screenGuard = false;
    size_t backKeyDepth() const { return backKeys_.size(); }
    // The open dialog's name, or "" when none is open.
    const std::string& open() const { return open_; }
    bool PressOk();
    bool PressCancel();
    bool PressBack();

private:
    void Show(const char* name, std::function<void()> onOk, std::function<void()> onCancel);
    std::string open_;
    std::function<void()> ok_;
    std::function<void()> cancel_;
    std::vector<std::function<void()>> backKeys_;
};

// The platform's settings, set once per client before Init.
struct BackupEnvironment {
    KOrva::KorvaPlatform::KorvaPlatformSettings platform;
    std::shared_ptr<KOrva::KorvaPlatform::IPlatformWebView> webView;
    // Unix seconds for the signed calls; the system clock when empty.
    std::function<uint64_t()> unixClock;
};

class BackupManager {
public:
    // For the current client; takes effect at the next Init that creates the manager.
    static void Configure(BackupEnvironment environment);
    // Creates the current client's manager and its screens when there is none; else ends at once.
    static Engine::Task<void> Init();
    // The current client's manager, or null before Init.
    static BackupManager* Instance();
    // Drops the current client's manager (its screens go with the app's scene); a manager whose
    // transfer is still open stays.
    static void Dispose();

    explicit BackupManager(BackupEnvironment environment, std::shared_ptr<IBackupUi> ui);
    ~BackupManager();

    // Opens the backup start dialog behind the screen guard; its back key cancels it. OK goes on
    // to the login and the upload.
    void StartBackup();
    // Opens the restore start dialog, with the back key as its Cancel. OK goes on to the login,
    // the download, the check of the record, its save and the reboot dialog.
    void StartRestore();

    // Whether a transfer is open (from its start dialog to its last dialog's OK).
    bool IsRunning() const;
    IBackupUi& ui() { return *ui_; }
    KOrva::KorvaPlatform::KorvaPlatformClient& platform() { return *platform_; }

    // The record a backup of this device would hold, sealed as it is uploaded.
    static std::vector<uint8_t> SealBackup(const KORVABackupData& record);
    // The record in a downloaded backup; the failure is BrokenBackup for an envelope that does
    // not open or decode, or a record whose UUID or user code is malformed.
    struct Opened {
        bool ok = false;
        KORVABackupData record;
        std::string error;  // why it was refused (safe to log)
    };
    static Opened OpenBackup(const std::vector<uint8_t>& bytes);
    // The canonical 36-character lower-case text of a UUID.
    static bool IsWellFormedUUID(const std::string& uuid);

private:
    // The platform login; false when it did not end logged in (the transfer has then ended or
    // shows its failure).
    Engine::Task<bool> LogIn();
    Engine::Task<void> RunBackup();
    Engine::Task<void> RunRestore();
    void Fail(BackupFailure failure);
    void Finish();

    BackupEnvironment environment_;
    std::shared_ptr<IBackupUi> ui_;
    std::unique_ptr<KOrva::KorvaPlatform::KorvaPlatformClient> platform_;
    bool running_ = false;
    Engine::Task<void> flow_;
};

}  // namespace Ovani::Network
