/*
 * Runs a device-to-device account transfer as a chain of dialogs and platform calls, with one
 * manager in each client world. A start method marks the transfer running and shows a dialog; its
 * OK starts a coroutine that logs in, moves the sealed record and ends in a done or failure
 * dialog, whose OK calls Finish. Until Finish, running_ stays set, which blocks a second transfer
 * and keeps Dispose from dropping the manager. Sealing and opening derive their key from the same
 * packer settings. When the app provides no screens, the recording ones take their place.
 */
#include "net/platform/BackupManager.h"

#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "pipeline/ports/Reboot.h"
#include "serialization/Packer.h"

namespace Ovani::Network {

using KOrva::KorvaPlatform::KorvaPlatformClient;
using KOrva::KorvaPlatform::PlatformError;


namespace {

constexpr const char* kLog = "[Korva] ";

// The current client's transfer: its environment and, after Init, its manager.
struct BackupSlot {
    BackupEnvironment environment;
    std::unique_ptr<BackupManager> instance;
    Engine::Task<void> initializing;
};

BackupSlot& Slot() { return Engine::World::Current().Get<BackupSlot>(); }

// The default takes Rejected, BadAnswer and InsecureUrl along with Network, so the player reads
// them all as a communication error. None would land there too, so callers test for it first.
BackupFailure FailureOf(PlatformError error) {
    switch (error) {
        case PlatformError::AccessDenied:
        case PlatformError::BadRedirect:
        case PlatformError::NotLoggedIn:
        case PlatformError::Canceled: return BackupFailure::Login;
        case PlatformError::NotFound: return BackupFailure::NoBackup;
        default: return BackupFailure::Network;
    }
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Key and iv both follow from the password, salt and iteration count, so a backup opens on another
// device only while these settings agree; changing one leaves earlier backups unreadable.
void BackupKey(Framework::Packer::ByteBuffer& key, Framework::Packer::ByteBuffer& iv) {
    const auto& settings = Engine::World::Current().Get<Framework::PackerSettings>();
    Framework::Packer::GenerateKeyFromPassword(settings.backupPassword, settings.salt, key, iv,
                                               Framework::Packer::kKeySize, Framework::Packer::kBlockSize,
                                               settings.iterationCount);
}

}  // namespace

const char* BackupFailureMessage(BackupFailure failure) {
    switch (failure) {
        case BackupFailure::NoAccount: return BackupTexts::kNoAccount;
        case BackupFailure::Login: return BackupTexts::kLogin;
        case BackupFailure::Network: return BackupTexts::kNetwork;
        case BackupFailure::NoBackup: return BackupTexts::kNoBackup;
        case BackupFailure::BrokenBackup: return BackupTexts::kBrokenBackup;
        case BackupFailure::SaveFailed: return BackupTexts::kSaveFailed;
    }
    return BackupTexts::kNetwork;
}

// ----- the recording screens -----

void RecordingBackupUi::SetScreenGuard(bool enabled) { screenGuard = enabled; }
void RecordingBackupUi::PushBackKey(std::function<void()> onBack) { backKeys_.push_back(std::move(onBack)); }
void RecordingBackupUi::PopBackKey() {
    if (!backKeys_.empty()) backKeys_.pop_back();
}
// Holds one dialog at a time: a new one replaces the name and both callbacks of the last. A null
// onCancel marks a dialog without Cancel, for which PressCancel answers false.
void RecordingBackupUi::Show(const char* name, std::function<void()> onOk, std::function<void()> onCancel) {
    shown.emplace_back(name);
    open_ = name;
    ok_ = std::move(onOk);
    cancel_ = std::move(onCancel);
}
void RecordingBackupUi::ShowBackupStart(std::function<void()> onOk, std::function<void()> onCancel) {
    Show("BackupStart", std::move(onOk), std::move(onCancel));
}
void RecordingBackupUi::ShowRestoreStart(std::function<void()> onOk, std::function<void()> onCancel) {
    Show("RestoreStart", std::move(onOk), std::move(onCancel));
}
void RecordingBackupUi::ShowBackupDone(std::function<void()> onOk) { Show("BackupDone", std::move(onOk), nullptr); }
void RecordingBackupUi::ShowRestoreDone(std::function<void()> onOk) { Show("RestoreDone", std::move(onOk), nullptr); }
void RecordingBackupUi::ShowFailure(BackupFailure failure, const std::string& message, std::function<void()> onOk) {
    failures.push_back(failure);
    failureMessages.push_back(message);
    Show("Failure", std::move(onOk), nullptr);
}
void RecordingBackupUi::CloseDialog() {
    open_.clear();
    ok_ = nullptr;
    cancel_ = nullptr;
}
// The callback is moved out first because CloseDialog clears it, and runs last because it may show
// the next dialog, which a later CloseDialog would wipe.
bool RecordingBackupUi::PressOk() {
    if (open_.empty()) return false;
    auto ok = std::move(ok_);
    CloseDialog();
    if (ok) ok();
    return true;
}
bool RecordingBackupUi::PressCancel() {
    if (open_.empty() || !cancel_) return false;
    auto cancel = std::move(cancel_);
    CloseDialog();
    cancel();
    return true;
}
bool RecordingBackupUi::PressBack() {
    if (backKeys_.empty()) return false;
    // A copy, since the handler may call PopBackKey, which destroys the stored function while it
    // runs.
    auto back = backKeys_.back();
    back();
    return true;
}

// ----- the manager -----

void BackupManager::Configure(BackupEnvironment environment) { Slot().environment = std::move(environment); }

// The first caller loads the screens; callers that arrive meanwhile wait on its task, so
// overlapping calls end with one manager. When the load throws, the waiters are released without a
// manager, and a later call starts over because initializing is then completed.
Engine::Task<void> BackupManager::Init() {
    BackupSlot& slot = Slot();
    if (slot.instance) co_return;
    if (slot.initializing.valid() && !slot.initializing.IsCompleted()) {
        co_await slot.initializing;
        co_return;
    }
    Engine::TaskCompletionSource<void> done;
    slot.initializing = done.task();
    std::shared_ptr<IBackupUi> ui;
    try {
        if (auto* screens = Engine::World::Current().Find<IBackupScreens>()) ui = co_await screens->Load();
    } catch (...) {
        done.TrySetResult();
        throw;
    }
    if (!ui) ui = std::make_shared<RecordingBackupUi>();
    if (!slot.instance) slot.instance = std::make_unique<BackupManager>(slot.environment, std::move(ui));
    done.TrySetResult();
}

// Uses lookups that can answer null, so it may be called with no current world or before the slot
// exists.
BackupManager* BackupManager::Instance() {
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world) return nullptr;
    BackupSlot* slot = world->Find<BackupSlot>();
    return slot ? slot->instance.get() : nullptr;
}

void BackupManager::Dispose() {
    BackupSlot* slot = Engine::World::Current().Find<BackupSlot>();
    if (!slot || !slot->instance) return;
    // A transfer's waits and dialogs still point at the manager: it goes once they have ended.
    if (slot->instance->IsRunning()) {
        Engine::Debug::LogWarning(std::string(kLog) + "the transfer is still open; the manager stays");
        return;
    }
    slot->instance.reset();
}

// platform_ is built from environment_, not from the parameter, which has been moved from by then.
// This relies on environment_ being declared before platform_, as members are initialised in
// declaration order.
BackupManager::BackupManager(BackupEnvironment environment, std::shared_ptr<IBackupUi> ui)
    : environment_(std::move(environment)),
      ui_(std::move(ui)),
      platform_(std::make_unique<KorvaPlatformClient>(environment_.platform, environment_.unixClock)) {}

BackupManager::~BackupManager() = default;

bool BackupManager::IsRunning() const { return running_; }

void BackupManager::StartBackup() {
    if (running_) return;
    running_ = true;
    ui_->SetScreenGuard(true);
    // Serves both Cancel and the back key. With the back key the dialog is still open, hence
    // CloseDialog; PopBackKey undoes the push at the end of this method.
    auto cancel = [this] {
        ui_->CloseDialog();
        ui_->PopBackKey();
        Finish();
    };
    ui_->ShowBackupStart(
        [this] {
            // The back key has to go before the flow starts: its handler calls Finish, which would
            // clear running_ with the coroutine still under way.
            ui_->PopBackKey();
            flow_ = RunBackup();
        },
        cancel);
    ui_->PushBackKey(cancel);
}

void BackupManager::StartRestore() {
    if (running_) return;
    running_ = true;
    auto cancel = [this] {
        ui_->CloseDialog();
        ui_->PopBackKey();
        Finish();
    };
    ui_->ShowRestoreStart(
        [this] {
            ui_->PopBackKey();
            // Unlike a backup, a restore raises the guard only once the player goes on; Finish
            // lowers it in both cases.
            ui_->SetScreenGuard(true);
            flow_ = RunRestore();
        },
        cancel);
    ui_->PushBackKey(cancel);
}

// The one place that clears running_. Logout only empties the token, so paths that have already
// logged out can come through here again.
void BackupManager::Finish() {
    platform_->Logout();
    ui_->SetScreenGuard(false);
    running_ = false;
}

// Drops the token at once but leaves running_ set until the player's OK, so no other transfer can
// start behind the failure dialog. A flow that calls this must end right after.
void BackupManager::Fail(BackupFailure failure) {
    platform_->Logout();
    Engine::Debug::LogWarning(std::string(kLog) + "transfer stopped: " + BackupFailureMessage(failure));
    ui_->ShowFailure(failure, BackupFailureMessage(failure), [this] { Finish(); });
}

Engine::Task<bool> BackupManager::LogIn() {
    if (!environment_.webView) {
        Fail(BackupFailure::Login);
        co_return false;
    }
    const PlatformError login = co_await platform_->Login(*environment_.webView);
    if (login == PlatformError::Canceled) {
        Finish();  // the player closed the login page: no dialog
        co_return false;
    }
    if (login != PlatformError::None) {
        Fail(FailureOf(login));
        co_return false;
    }
    co_return true;
}

Engine::Task<void> BackupManager::RunBackup() {
    try {
        auto& user = Utility::UserDataManager::Instance();
        // Checked before the login, so a player without an account is not sent through the login
        // page for nothing.
        if (!user.IsSignupComplete() || !IsWellFormedUUID(user.UUID())) {
            Fail(BackupFailure::NoAccount);
            co_return;
        }
        // Taken now: the account must not change between the login and the upload.
        const KORVABackupData record{user.UUID(), user.MyCode()};
        if (!co_await LogIn()) co_return;
        const KorvaPlatformClient::UrlResult target = co_await platform_->StartBackup();
        if (target.error != PlatformError::None) {
            Fail(FailureOf(target.error));
            co_return;
        }
        const PlatformError uploaded = co_await platform_->Upload(target.url, SealBackup(record));
        if (uploaded != PlatformError::None) {
            Fail(FailureOf(uploaded));
            co_return;
        }
        platform_->Logout();
        Engine::Debug::Log(std::string(kLog) + "backup uploaded");
        ui_->ShowBackupDone([this] { Finish(); });
    } catch (const std::exception& e) {
        // An exception from a step above ends here in a failure dialog; otherwise the transfer
        // would stay marked running with no dialog to end it.
        Engine::Debug::LogException(e);
        Fail(BackupFailure::Network);
    }
}

Engine::Task<void> BackupManager::RunRestore() {
    try {
        if (!co_await LogIn()) co_return;
        const KorvaPlatformClient::UrlResult source = co_await platform_->StartRestore();
        if (source.error != PlatformError::None) {
            Fail(FailureOf(source.error));
            co_return;
        }
        const KorvaPlatformClient::DownloadResult blob = co_await platform_->Download(source.url);
        if (blob.error != PlatformError::None) {
            Fail(FailureOf(blob.error));
            co_return;
        }
        // Opened before CompleteRestore, so a record that fails its checks is never reported to
        // the platform.
        const Opened opened = OpenBackup(blob.bytes);
        if (!opened.ok) {
            Engine::Debug::LogWarning(std::string(kLog) + "backup refused: " + opened.error);
            Fail(BackupFailure::BrokenBackup);
            co_return;
        }
        const KorvaPlatformClient::RestoreResult moved =
            co_await platform_->CompleteRestore(opened.record.UUID, opened.record.UserCode);
        if (moved.error != PlatformError::None) {
            Fail(FailureOf(moved.error));
            co_return;
        }
        // The UUID saved below is the one in the platform's answer, not the one in the backup, so
        // it gets the same format check; only the user code comes from the record.
        if (!IsWellFormedUUID(moved.uuid)) {
            Engine::Debug::LogWarning(std::string(kLog) + "restore answer refused: malformed UUID");
            Fail(BackupFailure::Network);
            co_return;
        }
        platform_->Logout();
        auto& user = Utility::UserDataManager::Instance();
        // Both land in one follow-up write at most: saves are serialised and write the newest state.
        Engine::Task<bool> uuidSaved = user.SetAndSaveUUID(moved.uuid);
        const bool codeSaved = co_await user.SetAndSaveUserCode(opened.record.UserCode);
        // Both results are collected before the decision: one failed save is enough for
        // SaveFailed, whichever of the two it was.
        const bool saved = co_await uuidSaved;
        if (!saved || !codeSaved) {
            Fail(BackupFailure::SaveFailed);
            co_return;
        }
        Engine::Debug::Log(std::string(kLog) + "account restored");
        ui_->ShowRestoreDone([this] {
            // Finish comes first, so the transfer is closed before the reboot is requested.
            // Without a reboot service the transfer just ends.
            Finish();
            if (auto* reboot = Engine::World::Current().Find<IRebootService>()) reboot->RequestReboot();
        });
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
        Fail(BackupFailure::Network);
    }
}

std::vector<uint8_t> BackupManager::SealBackup(const KORVABackupData& record) {
    Framework::Packer::ByteBuffer key, iv;
    BackupKey(key, iv);
    return Framework::Packer::Instance().SerializeObject(record, key, iv);
}

BackupManager::Opened BackupManager::OpenBackup(const std::vector<uint8_t>& bytes) {
    Opened opened;
    Framework::Packer::ByteBuffer key, iv;
    BackupKey(key, iv);
    try {
        opened.record = Framework::Packer::Instance().Deserialize<KORVABackupData>(bytes, key, iv);
    } catch (const Framework::CryptographicError&) {
        // Handlers are tried in order, so the narrower type stands before std::exception. The two
        // texts tell a failed unsealing from a record that unsealed but did not decode.
        opened.error = "the envelope does not open";
        return opened;
    } catch (const std::exception&) {
        opened.error = "the record does not decode";
        return opened;
    }
    if (!IsWellFormedUUID(opened.record.UUID)) {
        opened.error = "malformed UUID";
        return opened;
    }
    if (opened.record.UserCode == 0) {
        opened.error = "malformed user code";
        return opened;
    }
    opened.ok = true;
    return opened;
}

// Groups of 8, 4, 4, 4 and 12 digits: 32 hex digits and 4 dashes make 36, with the dashes at
// indexes 8, 13, 18 and 23. An upper-case "A" at index 0 is refused. The version and variant
// digits are not looked at.
bool BackupManager::IsWellFormedUUID(const std::string& uuid) {
    if (uuid.size() != 36) return false;
    for (size_t i = 0; i < uuid.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? uuid[i] != '-' : !IsLowerHex(uuid[i])) return false;
    }
    return true;
}

}  // namespace Ovani::Network
