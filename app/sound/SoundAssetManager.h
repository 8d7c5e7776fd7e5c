#pragma once
// Brings the sound data onto the device and into the audio middleware: compares the remote
// catalogue of sound files with the local one, downloads what is new or changed with two
// parallel installers, checks each file's CRC32, loads cue sheets (counted per user) and keeps
// the table from every cue name to the sheet that holds it.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sound/SoundInstaller.h"
#include "engine/audio/AudioEngine.h"
#include "framework/SingletonComponent.h"

namespace Framework::Sound {

struct SoundAsset {
    std::string filename;
    int64_t size = 0;
    uint32_t crc = 0;
};

struct Catalog {
    std::vector<SoundAsset> assets;
    uint32_t crc = 0;
    // Compact JSON in the key order "assets" (filename, size, crc), "crc".
    std::string ToJson() const;
    // Unknown keys are ignored, missing ones keep their defaults; out-of-range numbers and
    // wrong types are refused (std::runtime_error).
    static Catalog FromJson(const std::string& json);
};

struct SoundCueInfo {
    std::string Name;
    Engine::CueSheetPtr Acb;
};

class SoundAssetManager : public Framework::SingletonComponent<SoundAssetManager> {
public:
    static constexpr const char* LOCAL_ASSETS_PATH = "RemoteSoundAssets";
    static constexpr const char* REMOTE_CATALOG_FILENAME = "SoundAssets.json";
    static constexpr const char* LOCAL_CATALOG_FILENAME = "LocalSoundAssets.json";
    static constexpr int INSTALLER_CONCURRENCY = 2;
    static constexpr const char* BUILTIN_SHEET = "sound_all_buildin";

    SoundAssetManager() = default;
    // Its running installers are owned, one download each: a copy of the manager would have to
    // share or restart them, so the manager is never copied.
    SoundAssetManager(const SoundAssetManager&) = delete;
    SoundAssetManager& operator=(const SoundAssetManager&) = delete;

    enum class Status : int32_t {
        Invalid = 0,
        Initialize = 1,
        DownloadCatalogReady = 2,
        DownloadCatalog = 3,
        DownloadAssetsReady = 4,
        DownloadAssets = 5,
        LoadResidentAssetsReady = 6,
        AllReady = 7,
        Error = 8,
    };
    using OnComplete = std::function<void(const std::string& sheetName, bool success)>;

    // Where the middleware installs downloads and where packaged content lies (the built-in
    // sheet's folder); the application's folders unless a test sets them.
    std::filesystem::path installTargetPath;
    std::filesystem::path streamingAssetsPath;
    // The content transport of the installers.
    std::shared_ptr<Engine::ContentTransport> transport;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize(bool useLocalAssets);
    void DownloadCatalog(const std::string& downloadBaseUrl);
    void DownloadAssets();
    void LoadResidentAssets();
    void LoadCueSheet(const std::string& sheetName, OnComplete onComplete);
    void UnloadCueSheet(const std::string& sheetName);
    const SoundCueInfo* GetCueInfo(const std::string& cueName) const;
    void Cleanup();
    void RemoveCacheAll();

    bool IsBusy() const;
    bool IsError() const { return mStatus == Status::Error; }
    Status status() const { return mStatus; }
    int64_t TotalDownloadSize = 0;
    int64_t DownloadedSize = 0;
    std::string DownloadedAssetPath;
    const std::optional<Catalog>& localCatalog() const { return mLocalCatalog; }
    size_t queuedCount() const { return mDownloadQueue.size(); }

    // A catalogue file name is a plain relative path inside the sound folder: no parent steps,
    // no root, no backslash, no scheme or drive, no control characters.
    static bool IsSafeFileName(const std::string& name);

private:
    struct CueSheetInfo {
        std::string SheetName;
        bool IsBuiltin = false, IsStreaming = false;
        int refCounter = 1;
        Engine::CueSheetPtr handle;
        bool finished = false;
        std::vector<OnComplete> onComplete;
    };
    struct AssetInstaller {
        bool active = false;
        std::string filename;
        uint32_t crc = 0;
        int64_t lastReceivedSize = 0;
        std::unique_ptr<SoundInstaller> Installer;
    };

    void StartDownload(AssetInstaller& slot, const std::string& filename, uint32_t crc);
    void DownloadStep();
    void CompareCatalogs();
    void CheckFile(AssetInstaller& slot);
    void DropDamagedFile(const std::string& filename);
    void HandOutWork();
    void ReleaseInstallers();
    void RegisterSheet(const std::string& sheetName, bool streaming, bool builtin, OnComplete onComplete);
    void LoadingStep();
    void RemoveSheet(const std::string& sheetName);
    bool WriteLocalCatalog(std::string& error);
    bool ListsStreaming(const std::string& sheetName) const;
    std::filesystem::path Folder() const { return std::filesystem::path(DownloadedAssetPath); }

    bool mUseLocalAssets = false;
    Status mStatus = Status::Invalid;
    std::optional<Catalog> mLocalCatalog;
    std::optional<std::string> mDownloadBaseUri;
    std::vector<AssetInstaller> mInstallers;
    std::deque<SoundAsset> mDownloadQueue;
    std::map<std::string, std::shared_ptr<CueSheetInfo>> mCueSheetInfos;
    std::vector<std::shared_ptr<CueSheetInfo>> mLoadingCueSheetInfos;
    std::map<std::string, SoundCueInfo> mSoundCueInfos;
    bool installerModuleUp_ = false;
};

}  // namespace Framework::Sound
