/*
 * Runs the start-up download in two phases, each a coroutine that reports to the registered
 * listeners. InitDownload lists the master data, sets up the assets and the sound catalogue, and
 * ends with the sizes to fetch; StartDownload then fetches master, asset and sound data in that
 * order while a loop reports progress every frame. The second phase works from the label and sizes
 * the first one stored, and isBusy_ keeps the two from overlapping. RegisterAddress has to come
 * before a full initialisation, which builds its addresses from the two registered ones.
 */
#include "app/download/DownloadManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/sound/SoundAssetManager.h"
#include "assets/assetsystem/AssetManager.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Debug.h"
#include "engine/device/Application.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/text/Format.h"

namespace Ovani {

namespace {

using Engine::Debug;
using Framework::Sound::SoundAssetManager;
using Master::MasterDataManager;
using AssetSystem::AssetManager;

// The service, or an exception naming the one that is missing: a phase cannot go on without it.
template <class T>
T& Require(const char* name) {
    T* service = T::Instance();
    if (!service) throw std::runtime_error(std::string("DownloadManager: no ") + name + " in the scene");
    return *service;
}

}  // namespace

const char* ToString(DLError error) {
    switch (error) {
        case DLError::None: return "None";
        case DLError::MasterInitFailed: return "MasterInitFailed";
        case DLError::AssetInitFailed: return "AssetInitFailed";
        case DLError::SoundInitFailed: return "SoundInitFailed";
        case DLError::MasterDLFailed: return "MasterDLFailed";
        case DLError::AssetDLFailed: return "AssetDLFailed";
        case DLError::SoundDLFailed: return "SoundDLFailed";
    }
    return "Unknown";
}

DownloadManager::DownloadManager() = default;
DownloadManager::~DownloadManager() = default;

void DownloadManager::RegisterAddress(std::string assetAddress, std::string soundAddress) {
    assetAddress_ = std::move(assetAddress);
    soundAddress_ = std::move(soundAddress);
}

void DownloadManager::RegisterListener(IListener* listener) {
    if (!listener) return;
    // A listener stored twice would hear each notification twice.
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
}

void DownloadManager::UnregisterListener(IListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// Delivered over a copy of the list, so a listener may register or unregister (a scene may be
// destroyed) inside a callback; one that was removed meanwhile is skipped, never called after
// it went. A listener that throws is logged and the others still hear the notification.
template <class F>
void DownloadManager::Notify(F&& call) {
    // A listener added during a callback is not in this copy and first hears the next
    // notification.
    const std::vector<IListener*> snapshot = listeners_;
    for (IListener* listener : snapshot) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) continue;
        Engine::RunLogged([&] { call(*listener); }, "download listener");
    }
}

std::string DownloadManager::PlatformName() {
    // Every platform other than the iPhone, a desktop one included, gets the Android content.
    return Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer ? "iOS" : "Android";
}

std::string DownloadManager::PlatformAssetAddress() const {
    return Engine::Format("{0}/{1}", assetAddress_, PlatformName());
}

// Turns the step a coroutine had reached when an exception arrived into the error its listeners
// hear. This is why both coroutines must update their step before the work it stands for.
DLError DownloadManager::ErrorOf(Step step) {
    switch (step) {
        case Step::MasterInit: return DLError::MasterInitFailed;
        case Step::AssetInit: return DLError::AssetInitFailed;
        case Step::SoundInit: return DLError::SoundInitFailed;
        case Step::MasterDL: return DLError::MasterDLFailed;
        case Step::AssetDL: return DLError::AssetDLFailed;
        case Step::SoundDL: return DLError::SoundDLFailed;
    }
    return DLError::None;
}

void DownloadManager::InitDownload(std::string label, bool onlyMaster) {
    if (isBusy_) {
        Debug::LogWarning("DownloadManager: InitDownload is refused while a phase is running");
        return;
    }
    // Set before the notification, so a listener that calls InitDownload or StartDownload from
    // OnStartInitDL is refused instead of starting a second run.
    isBusy_ = true;
    Notify([](IListener& l) { l.OnStartInitDL(); });
    label_ = std::move(label);
    // Sizes from an earlier run must not linger: a master-only run leaves the asset and sound
    // sizes at 0, and the download then skips both.
    masterSize_ = assetSize_ = soundSize_ = 0;
    running_ = InitDownloadInternal(onlyMaster);
    running_.Forget("DownloadManager: ");
}

void DownloadManager::StartDownload() {
    if (isBusy_) {
        Debug::LogWarning("DownloadManager: StartDownload is refused while a phase is running");
        return;
    }
    // With nothing to fetch, no phase starts and neither OnStartDL nor OnFinishDL is raised, so a
    // caller must not wait for them after a total of 0.
    if (TotalSize() < 1) return;
    // A handle kept from an earlier run reads as complete; this run's asset share starts at 0.
    hAssetDL_.reset();
    isBusy_ = true;
    Notify([](IListener& l) { l.OnStartDL(); });
    running_ = StartDownloadInternal();
    running_.Forget("DownloadManager: ");
}

void DownloadManager::RelistMaster() {
    if (isBusy_) {
        Debug::LogWarning("DownloadManager: RelistMaster is refused while a phase is running");
        return;
    }
    // Refreshes only the master part of the total; the asset and sound sizes stay as the last
    // initialisation left them.
    if (const MasterDataManager* master = MasterDataManager::Instance()) masterSize_ = master->AllDLSize();
}

Engine::Task<void> DownloadManager::WaitSoundIdle() {
    co_await Engine::WaitUntil([] {
        // Looked up again on each poll, as the manager may go away during the wait; a missing one
        // counts as idle, so the wait still ends.
        const SoundAssetManager* sound = SoundAssetManager::Instance();
        return !sound || !sound->IsBusy();
    });
}

// Starts the master list, the asset setup and the sound catalogue before waiting for any of them,
// then checks the results in that same order and reports the first failure. Each way out has to
// clear isBusy_, or every later phase would be refused.
Engine::Task<void> DownloadManager::InitDownloadInternal(bool onlyMaster) {
    Step step = Step::MasterInit;
    AssetSystem::HandlePtr setup;
    std::exception_ptr failure;
    try {
        Engine::Task<bool> listRequest = Require<MasterDataManager>("master data manager").GetMasterDataList();
        if (!onlyMaster) {
            // Set ahead of the call, so that an exception from it, a missing asset manager
            // included, is reported as AssetInitFailed.
            step = Step::AssetInit;
            // Derived on every pass from the registered base, which stays as it was given.
            setup = Require<AssetManager>("asset manager").SetServiceAsync(PlatformAssetAddress(), false);
            step = Step::SoundInit;
            SoundAssetManager& sound = Require<SoundAssetManager>("sound asset manager");
            // A second full initialisation finds the sound manager past its catalogue step (ready
            // or failed): it goes back to that step so the catalogue is fetched and compared again.
            if (sound.status() > SoundAssetManager::Status::DownloadCatalogReady) sound.Cleanup();
            sound.DownloadCatalog(soundAddress_ + "/");
        }

        // Goes back to the master step, because the awaits that follow belong to the list and its
        // binary data although the other two were started later.
        step = Step::MasterInit;
        const bool listed = co_await listRequest;
        if (!listed) {
            // The setup is not awaited on this path, so its handle is disposed of before leaving.
            if (setup) setup->Dispose();
            Notify([](IListener& l) { l.OnDLError(DLError::MasterInitFailed); });
            isBusy_ = false;
            co_return;
        }
        Debug::Log("Finish MasterDataManager.GetMasterDataList");
        co_await Require<MasterDataManager>("master data manager").LoadDataBinary();
        Debug::Log("Finish MasterDataManager.LoadDataBinary");

        if (setup) {
            step = Step::AssetInit;
            co_await setup;
            const AssetSystem::ErrorCode error = setup->Error();
            setup->Dispose();
            // Cleared after disposal, so that an exception further down does not dispose of the
            // handle a second time in the failure branch.
            setup.reset();
            if (error != AssetSystem::ErrorCode::None) {
                Notify([](IListener& l) { l.OnDLError(DLError::AssetInitFailed); });
                isBusy_ = false;
                co_return;
            }
            Debug::Log("Finish AssetManager.SetServiceAsync");
        }

        step = Step::SoundInit;
        // A master-only run waits here too, for any sound work already under way.
        co_await WaitSoundIdle();
        // Only a run that fetched the sound catalogue asks how it ended: a master-only run does
        // not fail on a sound error left from an earlier pass.
        if (!onlyMaster && Require<SoundAssetManager>("sound asset manager").IsError()) {
            Notify([](IListener& l) { l.OnDLError(DLError::SoundInitFailed); });
            isBusy_ = false;
            co_return;
        }
        Debug::Log("Finish SoundAssetManager.SetServiceAsync");

        // The sizes are read only now, after the list and the setups have finished. A master-only
        // run keeps the zeros set by InitDownload for the other two.
        masterSize_ = Require<MasterDataManager>("master data manager").AllDLSize();
        if (!onlyMaster) {
            assetSize_ = Require<AssetManager>("asset manager").GetDownloadSize(label_);
            soundSize_ = Require<SoundAssetManager>("sound asset manager").TotalDownloadSize;
        }
        Debug::Log(Engine::Format("MasterSize:{0}, AssetSize:{1}, SoundSize:{2}", masterSize_, assetSize_, soundSize_));
        const int64_t total = TotalSize();
        // isBusy_ is still set during this callback, so StartDownload has to be called after it
        // returns, not from inside it.
        Notify([total](IListener& l) { l.OnFinishInitDL(total); });
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (setup) setup->Dispose();
        Debug::LogException(failure);
        const DLError error = ErrorOf(step);
        Notify([error](IListener& l) { l.OnDLError(error); });
    }
    isBusy_ = false;
}

// Runs the three downloads one after another and stops at the first failure, ending in either
// OnFinishDL or OnDLError. It leaves isBusy_ alone, since StartDownloadInternal clears that once
// it sees this task completed.
Engine::Task<void> DownloadManager::DownloadSequence(std::shared_ptr<Step> step) {
    std::exception_ptr failure;
    try {
        *step = Step::MasterDL;
        // Requested even when the master size is 0, unlike the asset and sound downloads, which
        // are skipped when they have nothing to fetch.
        Engine::Task<bool> master = Require<MasterDataManager>("master data manager").DownloadMaster();
        const bool mastered = co_await master;
        if (!mastered) {
            Notify([](IListener& l) { l.OnDLError(DLError::MasterDLFailed); });
            co_return;
        }
        Debug::Log("Finish MasterDataManager.LoadMaster");

        *step = Step::AssetDL;
        if (assetSize_ > 0) {
            AssetSystem::HandlePtr download = Require<AssetManager>("asset manager").DownloadAsync(
                label_, [](AssetSystem::Handle& h) { h.Dispose(); });
            // Kept in the member so that CurrentProgress can read the asset share while the
            // download runs.
            hAssetDL_ = download;
            co_await download;
            if (download->Error() != AssetSystem::ErrorCode::None) {
                Notify([](IListener& l) { l.OnDLError(DLError::AssetDLFailed); });
                co_return;
            }
        }
        Debug::Log("Finish AssetManager.DownloadAsync");

        *step = Step::SoundDL;
        if (soundSize_ > 0) {
            Require<SoundAssetManager>("sound asset manager").DownloadAssets();
            // DownloadAssets is not awaited itself: its end shows as the manager going idle, and
            // its outcome through IsError.
            co_await WaitSoundIdle();
            if (Require<SoundAssetManager>("sound asset manager").IsError()) {
                Notify([](IListener& l) { l.OnDLError(DLError::SoundDLFailed); });
                co_return;
            }
            Debug::Log("Finish SoundAssetManager.DownloadAssets");
        }
        Notify([](IListener& l) { l.OnFinishDL(); });
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Debug::LogException(failure);
        const DLError error = ErrorOf(*step);
        Notify([error](IListener& l) { l.OnDLError(error); });
    }
}

// Runs the sequence beside a loop that reports progress once a frame. No update is sent after
// completion is seen, so OnFinishDL, not a progress of 1, tells listeners that the run is done.
Engine::Task<void> DownloadManager::StartDownloadInternal() {
    auto step = std::make_shared<Step>(Step::MasterDL);
    Engine::Task<void> sequence = DownloadSequence(step);
    for (;;) {
        const float progress = CurrentProgress();
        Notify([progress](IListener& l) { l.OnUpdateDL(progress); });
        co_await Engine::NextFrame();
        if (sequence.IsCompleted()) break;
    }
    // Falls only after the loop has seen the sequence end, so a listener cannot start another
    // phase from inside OnFinishDL or OnDLError.
    isBusy_ = false;
}

// Adds up what each manager has fetched and divides it by the total. With an asset size of 300 and
// a total of 500, 100 of master data and a half-done asset download give (100 + 150 + 0) / 500 =
// 0.5.
float DownloadManager::CurrentProgress() const {
    int64_t m = 0;
    if (const MasterDataManager* master = MasterDataManager::Instance()) m = master->DownloadedSize();
    if (m > masterSize_) Debug::LogError(Engine::Format("Invalid master DL size.:{0}/{1}", m, masterSize_));

    int64_t a = 0;
    if (hAssetDL_) a = static_cast<int64_t>(hAssetDL_->Progress() * static_cast<float>(assetSize_));
    if (a > assetSize_) Debug::LogWarning(Engine::Format("Invalid asset DL size.:{0}/{1}", a, assetSize_));

    int64_t s = 0;
    if (const SoundAssetManager* sound = SoundAssetManager::Instance()) s = sound->DownloadedSize;
    if (s > soundSize_) Debug::LogError(Engine::Format("Invalid sound DL size.:{0}/{1}", s, soundSize_));

    const int64_t total = TotalSize();
    if (total < 1) return 0.0f;
    const float progress = static_cast<float>(m + a + s) / static_cast<float>(total);
    // A part that overshoots its size is logged above but still counted in full, so the clamp is
    // what keeps the result between 0 and 1.
    return std::clamp(progress, 0.0f, 1.0f);
}

}  // namespace Ovani
