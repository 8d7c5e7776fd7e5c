#pragma once
// DownloadManager: brings the master tables, the asset download group and the sound files up
// to date before the player reaches the out-game, in two phases the calling scene drives.
// InitDownload fetches the three catalogues side by side and works out the missing bytes;
// between the phases the scene shows the size, checks free storage and asks the player;
// StartDownload then fetches master data, the asset group and the sound files one after the
// other, reporting one combined progress value each frame. Nothing is shown from here: the
// scenes listen and poll IsBusy once per frame.
//
// Main thread only; the phases are tasks on the frame loop. One instance per client, living
// for the whole run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Task.h"
#include "framework/Singleton.h"

namespace Ovani::AssetSystem {
class Handle;
}

namespace Ovani {

// Why a phase ended without its finish notification. The values are fixed: the scenes map
// 1-3 to an initialisation failure and 4-6 to a download failure.
enum class DLError : int32_t {
    None = 0,
    MasterInitFailed = 1,
    AssetInitFailed = 2,
    SoundInitFailed = 3,
    MasterDLFailed = 4,
    AssetDLFailed = 5,
    SoundDLFailed = 6,
};
const char* ToString(DLError error);

class DownloadManager : public Framework::Singleton<DownloadManager> {
public:
    using DLError = ::Ovani::DLError;

    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnDLError(DLError error) = 0;
        virtual void OnStartInitDL() = 0;
        virtual void OnFinishInitDL(int64_t downloadSize) = 0;
        virtual void OnStartDL() = 0;
        virtual void OnUpdateDL(float progress) = 0;
        virtual void OnFinishDL() = 0;
    };

    DownloadManager();
    ~DownloadManager() override;

    // The base addresses of the asset and sound content servers, from the entry-point reply.
    // They are kept as given: each full initialisation derives the platform folder from them
    // afresh, so a retry without a new registration asks the same server folder again.
    void RegisterAddress(std::string assetAddress, std::string soundAddress);

    // A listener is listed once; notifications go to the listeners in registration order. A
    // listener removed during a notification hears nothing more of it.
    void RegisterListener(IListener* listener);
    void UnregisterListener(IListener* listener);

    // Starts the initialisation (returns at once). With onlyMaster only the master list is
    // fetched and the asset and sound sizes stay 0. Refused with a warning while a phase runs.
    void InitDownload(std::string label, bool onlyMaster);
    // Starts the download of what the last initialisation found missing (returns at once).
    // Nothing happens when nothing is missing; refused with a warning while a phase runs.
    void StartDownload();

    // Reads the master share of the download again: the parse of the cached tables, which runs
    // after the initialisation, hands a table whose file it found damaged back to the download,
    // and that table must be fetched even when nothing else is missing.
    void RelistMaster();

    // Bytes still to download, valid after a successful initialisation.
    int64_t TotalSize() const { return masterSize_ + assetSize_ + soundSize_; }
    bool IsBusy() const { return isBusy_; }

    // The asset server folder of this platform ("<asset address>/Android").
    std::string PlatformAssetAddress() const;
    // The folder the asset package names for the running platform: this client plays the
    // Android content, so every platform but iOS uses "Android".
    static std::string PlatformName();

    // For tests and tools.
    const std::string& assetAddress() const { return assetAddress_; }
    const std::string& soundAddress() const { return soundAddress_; }
    const std::string& label() const { return label_; }
    int64_t masterSize() const { return masterSize_; }
    int64_t assetSize() const { return assetSize_; }
    int64_t soundSize() const { return soundSize_; }
    size_t listenerCount() const { return listeners_.size(); }
    // The combined progress of the download phase, 0 to 1 (logs inconsistent byte counts).
    float CurrentProgress() const;

private:
    enum class Step { MasterInit, AssetInit, SoundInit, MasterDL, AssetDL, SoundDL };

    Engine::Task<void> InitDownloadInternal(bool onlyMaster);
    Engine::Task<void> StartDownloadInternal();
    Engine::Task<void> DownloadSequence(std::shared_ptr<Step> step);
    Engine::Task<void> WaitSoundIdle();
    static DLError ErrorOf(Step step);

    template <class F>
    void Notify(F&& call);

    std::vector<IListener*> listeners_;
    std::string assetAddress_;
    std::string soundAddress_;
    std::string label_;
    int64_t masterSize_ = 0;
    int64_t assetSize_ = 0;
    int64_t soundSize_ = 0;
    std::shared_ptr<AssetSystem::Handle> hAssetDL_;
    bool isBusy_ = false;
    Engine::Task<void> running_;
};

}  // namespace Ovani
