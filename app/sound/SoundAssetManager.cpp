/*
 * Brings sound files to the device and loads cue sheets from them, driven by one status value and
 * advanced by Update once per frame. The caller walks the stages in order: Initialize,
 * DownloadCatalog, DownloadAssets, LoadResidentAssets, then LoadCueSheet and UnloadCueSheet; a
 * call made in the wrong status logs a warning and changes nothing. The remote catalogue is
 * compared by CRC with the local one, which lists the files held on disk, and the differences go
 * through a queue shared by several installer slots. Sheets load one at a time from a second
 * queue, and their cues enter a map searched by cue name.
 */
#include "app/sound/SoundAssetManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/device/Application.h"
#include "engine/text/Format.h"

namespace Framework::Sound {

using Engine::Debug;
using Engine::Format;

namespace {

const char* StatusName(SoundAssetManager::Status s) {
    switch (s) {
        case SoundAssetManager::Status::Invalid: return "Invalid";
        case SoundAssetManager::Status::Initialize: return "Initialize";
        case SoundAssetManager::Status::DownloadCatalogReady: return "DownloadCatalogReady";
        case SoundAssetManager::Status::DownloadCatalog: return "DownloadCatalog";
        case SoundAssetManager::Status::DownloadAssetsReady: return "DownloadAssetsReady";
        case SoundAssetManager::Status::DownloadAssets: return "DownloadAssets";
        case SoundAssetManager::Status::LoadResidentAssetsReady: return "LoadResidentAssetsReady";
        case SoundAssetManager::Status::AllReady: return "AllReady";
        case SoundAssetManager::Status::Error: return "Error";
    }
    return "Invalid";
}

// The cast to unsigned char matters: tolower on a negative char, as bytes of Japanese text can be,
// is undefined behaviour.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWithIgnoringCase(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && Lower(s.substr(s.size() - suffix.size())) == Lower(suffix);
}

// Percent-encodes everything but unreserved characters and the path separator.
std::string EncodePath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned bytes, so the table index c >> 4 cannot be negative for UTF-8 text. A space
    // (0x20) gives digits 2 and 0, so "se/a b.acb" becomes "se/a%20b.acb".
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Returns false when the file cannot be opened. An empty file returns true with an empty string,
// which Catalog::FromJson then refuses by throwing, so callers handle both cases.
bool ReadText(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

void LogException(const std::exception& e) { Debug::LogException(e); }

}  // namespace

// --- catalogue format ---

std::string Catalog::ToJson() const {
    // The ordered variant keeps keys in insertion order, so "assets" is written ahead of "crc";
    // the plain json type would sort them by name.
    nlohmann::ordered_json doc;
    doc["assets"] = nlohmann::ordered_json::array();
    for (const SoundAsset& a : assets) {
        nlohmann::ordered_json e;
        e["filename"] = a.filename;
        e["size"] = a.size;
        e["crc"] = a.crc;
        doc["assets"].push_back(std::move(e));
    }
    doc["crc"] = crc;
    return doc.dump();
}

// Missing keys leave the defaults of SoundAsset and Catalog in place, while a key of the wrong
// type or range throws. One bad entry therefore rejects the whole catalogue, and the callers catch
// the exception and decide what to do without it.
Catalog Catalog::FromJson(const std::string& json) {
    const nlohmann::json doc = nlohmann::json::parse(json);
    if (!doc.is_object()) throw std::runtime_error("sound catalogue is not an object");
    auto crcOf = [](const nlohmann::json& v) -> uint32_t {
        if (!v.is_number_integer()) throw std::runtime_error("crc is not an integer");
        // The parser stores non-negative integers as unsigned and negative ones as signed, so both
        // forms are checked before narrowing to 32 bits. 4294967295 is accepted; 4294967296 and -1
        // throw instead of wrapping to another CRC.
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > 0xFFFFFFFFull) throw std::runtime_error("crc out of range");
            return static_cast<uint32_t>(v.get<uint64_t>());
        }
        const int64_t n = v.get<int64_t>();
        if (n < 0 || n > 0xFFFFFFFFll) throw std::runtime_error("crc out of range");
        return static_cast<uint32_t>(n);
    };
    Catalog c;
    if (auto it = doc.find("assets"); it != doc.end()) {
        if (!it->is_array()) throw std::runtime_error("\"assets\" is not an array");
        for (const auto& e : *it) {
            if (!e.is_object()) throw std::runtime_error("asset entry is not an object");
            SoundAsset a;
            if (auto f = e.find("filename"); f != e.end()) a.filename = f->get<std::string>();
            if (auto s = e.find("size"); s != e.end()) {
                // An unsigned value above INT64_MAX would turn negative in the int64 conversion,
                // so it is refused before the conversion; the check below handles numbers that
                // were written negative.
                if (!s->is_number_integer() || (s->is_number_unsigned() && s->get<uint64_t>() > INT64_MAX))
                    throw std::runtime_error("size is not an int64");
                a.size = s->get<int64_t>();
                if (a.size < 0) throw std::runtime_error("negative size");
            }
            if (auto r = e.find("crc"); r != e.end()) a.crc = crcOf(*r);
            c.assets.push_back(std::move(a));
        }
    }
    if (auto r = doc.find("crc"); r != doc.end()) c.crc = crcOf(*r);
    return c;
}

// Catalogue names are joined to the install folder and to the download URL, so a name must be a
// relative path with '/' as its separator. "bgm/a.acb" passes; "../a.acb", "/a.acb", "a//b.acb"
// and "c:a.acb" do not. Callers run this before a name from a catalogue is fetched, deleted or
// loaded.
bool SoundAssetManager::IsSafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos)
        return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '?' || c == '#' || c == '%') return false;
    }
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    // getline yields no empty last part for a name such as "bgm/", so the loop above lets it
    // through and the trailing separator is tested here.
    return name.back() != '/';
}

// --- lifecycle ---

void SoundAssetManager::Awake() {
    SingletonComponent::Awake();
    // The platform paths fill in only what is still empty, so a path set before Awake stays in
    // force.
    if (installTargetPath.empty()) installTargetPath = Engine::Application::persistentDataPath();
    if (streamingAssetsPath.empty()) streamingAssetsPath = Engine::Application::streamingAssetsPath();
}

void SoundAssetManager::OnDestroy() {
    Debug::Log("[Sound] シャットダウンします");
    ReleaseInstallers();
    SingletonComponent::OnDestroy();
}

// Busy means that work advances by itself in Update. The Ready statuses count as idle because they
// wait for the caller's next step, and AllReady still counts as busy until the sheet queue has
// drained.
bool SoundAssetManager::IsBusy() const {
    return mStatus == Status::Initialize || mStatus == Status::DownloadCatalog || mStatus == Status::DownloadAssets ||
           !mLoadingCueSheetInfos.empty();
}

void SoundAssetManager::Initialize(bool useLocalAssets) {
    if (mStatus != Status::Invalid) {
        Debug::LogWarning("[Sound] Initializeが多重で呼び出されている");
        return;
    }
    mStatus = Status::Initialize;
    DownloadedAssetPath = (installTargetPath / LOCAL_ASSETS_PATH).string();
    if (!useLocalAssets) {
        mStatus = Status::DownloadCatalogReady;
    } else {
        // The packaged catalogue is read in a later frame (the file loader is asynchronous).
        const std::filesystem::path packaged = streamingAssetsPath / LOCAL_ASSETS_PATH / REMOTE_CATALOG_FILENAME;
        // The read happens within this call. If the file cannot be opened, mUseLocalAssets is not
        // set by this call and the normal download route follows. If it opens but does not parse,
        // packaged assets are still used, and with no local catalogue LoadResidentAssets then
        // registers nothing.
        std::string text;
        if (ReadText(packaged, text)) {
            Debug::LogWarning("[Sound] ローカルアセットを使用します");
            try {
                mLocalCatalog = Catalog::FromJson(text);
            } catch (const std::exception& e) {
                LogException(e);
            }
            mUseLocalAssets = true;
            DownloadedAssetPath = (streamingAssetsPath / LOCAL_ASSETS_PATH).string();
        }
        mStatus = Status::DownloadCatalogReady;
    }
    // Only queued here: LoadingStep starts it on a later Update. It comes from the streaming
    // assets folder, so it needs no download.
    RegisterSheet(BUILTIN_SHEET, true, true, nullptr);
}

void SoundAssetManager::Update() {
    if (mStatus == Status::DownloadCatalog || mStatus == Status::DownloadAssets) DownloadStep();
    // Sheets load in every status but Invalid, so the built-in sheet becomes usable while
    // downloads are running or after they have failed.
    if (mStatus != Status::Invalid) LoadingStep();
}

// --- downloads ---

void SoundAssetManager::DownloadCatalog(const std::string& downloadBaseUrl) {
    if (mStatus != Status::DownloadCatalogReady) {
        Debug::LogWarning(Format("[Sound] DownloadCatalogできないステータス status: {0}", StatusName(mStatus)));
        return;
    }
    TotalDownloadSize = 0;
    DownloadedSize = 0;
    if (mUseLocalAssets) {
        Debug::Log("[Sound] リモートカタログのダウンロードをスキップします");
        // With packaged assets there is nothing to compare or fetch, so both download stages are
        // passed over.
        mStatus = Status::LoadResidentAssetsReady;
        return;
    }
    mDownloadBaseUri = downloadBaseUrl;
    installerModuleUp_ = true;
    mInstallers.clear();
    for (int i = 0; i < INSTALLER_CONCURRENCY; ++i) {
        AssetInstaller slot;
        slot.Installer = std::make_unique<SoundInstaller>(transport);
        mInstallers.push_back(std::move(slot));
    }
    mStatus = Status::DownloadCatalog;
    // Just the first slot is used, as nothing else can be queued until the catalogue is read. The
    // 0 stands in for a CRC and is not compared: a finished catalogue goes to CompareCatalogs, not
    // to CheckFile.
    StartDownload(mInstallers.front(), REMOTE_CATALOG_FILENAME, 0);
}

void SoundAssetManager::StartDownload(AssetInstaller& slot, const std::string& filename, uint32_t crc) {
    if (mUseLocalAssets) {
        Debug::LogError("[Sound] ローカルアセット使用時にダウンロードを開始しています");
        return;
    }
    if (slot.active) {
        Debug::LogError("[Sound] 対象のインストーラはすでに使用中です");
        return;
    }
    const std::string url = mDownloadBaseUri.value_or("") + EncodePath(filename);
    const std::filesystem::path destination = Folder() / filename;
    // File names may contain folders, so the parent is created first. The old file is then removed
    // before the transfer starts, which is why DownloadAssets and DropDamagedFile take its entry
    // out of the local catalogue.
    std::error_code ec;
    std::filesystem::create_directories(destination.parent_path(), ec);
    std::filesystem::remove(destination, ec);
    slot.active = true;
    slot.filename = filename;
    slot.crc = crc;
    // receivedSize is a running total per transfer. Without this reset, DownloadStep would
    // subtract the previous file's bytes from the new file's count.
    slot.lastReceivedSize = 0;
    slot.Installer->Copy(url, destination);
    Debug::Log("[Sound] ダウンロードを開始しました url: " + url);
}

// Polls every active slot once per frame. A catalogue error ends the step at once; an asset error
// lets the loop finish so that files completed in the same frame are still checked and recorded,
// and the remaining transfers are then stopped together.
void SoundAssetManager::DownloadStep() {
    // Taken before the loop because an error in any slot changes mStatus, and the code after the
    // loop still has to know that assets were being fetched.
    const bool assetPhase = mStatus == Status::DownloadAssets;
    bool saveLocal = false;
    for (AssetInstaller& slot : mInstallers) {
        if (!slot.active) continue;
        const SoundInstaller::StatusInfo& info = slot.Installer->GetStatusInfo();
        if (info.status == SoundInstaller::Status::Error) {
            Debug::LogWarning(Format("[Sound] ダウンロードに失敗しました filename: {0} error: {1} statusCode: {2}",
                                     slot.filename, Framework::Sound::ToString(info.error), info.httpStatusCode));
            mStatus = Status::Error;
            if (!assetPhase) return;
            // The other slots' finished files are still checked; this one is dropped below.
            continue;
        }
        if (mStatus != Status::DownloadCatalog) {
            // Adds just the bytes that arrived since the last poll: totals of 300 and then 500 add
            // 300 and then 200. Catalogue bytes are left out, since TotalDownloadSize counts
            // assets alone.
            DownloadedSize += info.receivedSize - slot.lastReceivedSize;
            slot.lastReceivedSize = info.receivedSize;
        }
        if (info.status == SoundInstaller::Status::Complete) {
            slot.active = false;
            // Error can appear here when an earlier slot failed in this same pass; this slot's
            // finished file is still checked and kept if its CRC matches.
            if (mStatus == Status::DownloadAssets || mStatus == Status::Error) {
                CheckFile(slot);
                saveLocal = true;
            } else if (mStatus == Status::DownloadCatalog) {
                CompareCatalogs();
            }
            // Stopped after CheckFile, which reads the CRC from this installer. The slot can then
            // be given another file by HandOutWork.
            slot.Installer->Stop();
        }
    }
    if (assetPhase && mStatus == Status::Error) {
        // Every download still under way ends here, and the good copy of its file went when it
        // began: none of them may stay listed.
        for (AssetInstaller& slot : mInstallers) {
            if (!slot.active) continue;
            slot.Installer->Stop();
            slot.active = false;
            DropDamagedFile(slot.filename);
        }
        saveLocal = true;
    }
    // One write covers all the slots that finished or were dropped in this frame. It comes before
    // HandOutWork, so the finished files are recorded on disk before new transfers begin.
    if (saveLocal) {
        std::string error;
        if (!WriteLocalCatalog(error)) {
            Debug::LogError("[Sound] " + error);
            mStatus = Status::Error;
            return;
        }
    }
    // Kept outside the slot loop because HandOutWork may release the installers, which clears the
    // vector the loop walks.
    if (mStatus == Status::DownloadAssets) HandOutWork();
}

bool SoundAssetManager::WriteLocalCatalog(std::string& error) {
    // Written beside the old file and renamed over it, so a crash never leaves the device
    // without a local catalogue.
    const std::filesystem::path target = Folder() / LOCAL_CATALOG_FILENAME;
    const std::filesystem::path temp = Folder() / (std::string(LOCAL_CATALOG_FILENAME) + ".tmp");
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // With no local catalogue in memory, an empty one is written.
        out << (mLocalCatalog ? *mLocalCatalog : Catalog()).ToJson();
        if (!out) {
            error = "ローカルカタログを書き込めません: " + temp.string();
            return false;
        }
    }
    // The block above has ended, so the stream is closed before the rename; Windows can refuse to
    // rename a file that is still open.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        error = "ローカルカタログを書き込めません: " + ec.message();
        return false;
    }
    return true;
}

// Turns the two catalogues into a download queue. With A (crc 1, 100 bytes) and B (crc 2, 50
// bytes) in the remote and A (crc 1) and C in the local one, C is deleted, A is kept, B is queued
// and TotalDownloadSize grows by 50.
void SoundAssetManager::CompareCatalogs() {
    if (mStatus != Status::DownloadCatalog) {
        Debug::LogError("[Sound] 異常なステータス");
        return;
    }
    Catalog local;
    std::string text;
    if (ReadText(Folder() / LOCAL_CATALOG_FILENAME, text)) {
        try {
            local = Catalog::FromJson(text);
        } catch (const std::exception& e) {
            LogException(e);
            // An unreadable local catalogue counts as empty, so the files in the remote one are
            // fetched again.
            local = Catalog();
        }
    }
    Catalog remote;
    try {
        if (!ReadText(Folder() / REMOTE_CATALOG_FILENAME, text)) throw std::runtime_error("missing");
        remote = Catalog::FromJson(text);
    } catch (const std::exception&) {
        Debug::LogError("[Sound] リモートカタログがロードできません");
        mStatus = Status::Error;
        return;
    }
    auto inRemote = [&](const std::string& name) {
        return std::any_of(remote.assets.begin(), remote.assets.end(),
                           [&](const SoundAsset& a) { return a.filename == name; });
    };
    for (auto it = local.assets.begin(); it != local.assets.end();) {
        if (inRemote(it->filename)) {
            ++it;
            continue;
        }
        // An entry whose name fails the check is dropped from the list without touching the disk,
        // since the name could point outside the folder.
        if (IsSafeFileName(it->filename)) {
            Debug::Log("[Sound] ダウンロード済みアセットを削除します fileName: " + it->filename);
            std::error_code ec;
            std::filesystem::remove(Folder() / it->filename, ec);
            if (ec) Debug::LogError("[Sound] " + ec.message());
        }
        it = local.assets.erase(it);
    }
    mDownloadQueue.clear();
    for (const SoundAsset& r : remote.assets) {
        if (!IsSafeFileName(r.filename)) {
            Debug::LogError("[Sound] ファイル名が不正なためダウンロードしません filename: " + r.filename);
            continue;
        }
        auto same = std::find_if(local.assets.begin(), local.assets.end(),
                                 [&](const SoundAsset& l) { return l.filename == r.filename; });
        // The CRC alone decides whether a file is current. Sizes are not compared, and CheckFile
        // records new entries with size 0.
        if (same != local.assets.end() && same->crc == r.crc) continue;
        mDownloadQueue.push_back(r);
        TotalDownloadSize += r.size;
    }
    mLocalCatalog = std::move(local);
    // Decided by the queue, not the byte total: files listed with size 0 are still fetched.
    if (mDownloadQueue.empty()) {
        Debug::Log("[Sound] リモートカタログのダウンロードが完了、アセットのダウンロードは必要ありません");
        mStatus = Status::LoadResidentAssetsReady;
    } else {
        Debug::Log(Format(
            "[Sound] リモートカタログのダウンロードが完了、アセットのダウンロードが必要です toDownloadNumber: {0} toDownloadSize: {1}",
            mDownloadQueue.size(), TotalDownloadSize));
        mStatus = Status::DownloadAssetsReady;
    }
}

void SoundAssetManager::DownloadAssets() {
    if (mStatus == Status::DownloadAssetsReady) {
        // Each download deletes the file it replaces before the new one arrives, so the files
        // about to be fetched leave the local catalogue first: an interrupted run (a kill, a
        // Cleanup) then never leaves an entry naming a file that is gone or half written.
        if (mLocalCatalog) {
            const size_t before = mLocalCatalog->assets.size();
            std::erase_if(mLocalCatalog->assets, [&](const SoundAsset& a) {
                return std::any_of(mDownloadQueue.begin(), mDownloadQueue.end(),
                                   [&](const SoundAsset& q) { return q.filename == a.filename; });
            });
            std::string error;
            if (mLocalCatalog->assets.size() != before && !WriteLocalCatalog(error)) {
                Debug::LogError("[Sound] " + error);
                mStatus = Status::Error;
                return;
            }
        }
        mStatus = Status::DownloadAssets;
        // The first transfers start here, without waiting for the next Update.
        HandOutWork();
    } else if (mStatus != Status::LoadResidentAssetsReady) {
        Debug::LogWarning(Format("[Sound] DownloadAssetsできないステータス status: {0}", StatusName(mStatus)));
    }
}

// Gives each idle slot the next queued file. The phase ends when no slot is active and the queue
// is empty: with five files and two slots, the last file keeps one slot active while the other
// stays idle, and the status changes after that one completes.
void SoundAssetManager::HandOutWork() {
    bool allIdle = true;
    for (AssetInstaller& slot : mInstallers) {
        if (slot.active) {
            allIdle = false;
            continue;
        }
        if (mDownloadQueue.empty()) continue;
        SoundAsset next = mDownloadQueue.front();
        mDownloadQueue.pop_front();
        StartDownload(slot, next.filename, next.crc);
        allIdle = false;
    }
    if (allIdle && mDownloadQueue.empty()) {
        ReleaseInstallers();
        mStatus = Status::LoadResidentAssetsReady;
    }
}

// Accepts or rejects a finished file by its CRC. This changes the catalogue in memory;
// DownloadStep writes it to disk afterwards, for success and failure alike.
void SoundAssetManager::CheckFile(AssetInstaller& slot) {
    const std::optional<uint32_t> crc = slot.Installer->GetCRC32();
    if (!crc) {
        Debug::LogError("[Sound] CRC32の取得に失敗しました filename: " + slot.filename);
        mStatus = Status::Error;
        DropDamagedFile(slot.filename);
        return;
    }
    if (*crc != slot.crc) {
        Debug::LogError(Format("[Sound] CRCが一致しません filename: {0} crc: {1} expected: {2}", slot.filename, *crc,
                               slot.crc));
        mStatus = Status::Error;
        DropDamagedFile(slot.filename);
        return;
    }
    Debug::Log("[Sound] アセットをダウンロードしました filename: " + slot.filename);
    if (!mLocalCatalog) mLocalCatalog = Catalog();
    auto it = std::find_if(mLocalCatalog->assets.begin(), mLocalCatalog->assets.end(),
                           [&](const SoundAsset& a) { return a.filename == slot.filename; });
    if (it == mLocalCatalog->assets.end()) {
        // DownloadAssets took the entries of queued files out beforehand, so a fetched file is
        // normally appended here as new.
        mLocalCatalog->assets.push_back(SoundAsset{slot.filename, 0, 0});
        it = std::prev(mLocalCatalog->assets.end());
    }
    it->crc = slot.crc;
}

// A file that did not arrive whole is deleted and its entry dropped. Its old good copy was
// deleted when the download began, so keeping the old entry would let a catalogue that lists the
// old CRC again take the damaged file as current; without an entry it is fetched again.
void SoundAssetManager::DropDamagedFile(const std::string& filename) {
    std::error_code ec;
    std::filesystem::remove(Folder() / filename, ec);
    if (ec) Debug::LogError("[Sound] " + ec.message());
    if (mLocalCatalog) {
        std::erase_if(mLocalCatalog->assets, [&](const SoundAsset& a) { return a.filename == filename; });
    }
}

void SoundAssetManager::ReleaseInstallers() {
    mDownloadQueue.clear();
    mInstallers.clear();
    installerModuleUp_ = false;
}

// --- cue sheets ---

bool SoundAssetManager::ListsStreaming(const std::string& sheetName) const {
    if (!mLocalCatalog) return false;
    // Compared without regard to case, so sheet "bgm" counts as streaming when the catalogue lists
    // "BGM.AWB".
    const std::string awb = Lower(sheetName + ".awb");
    return std::any_of(mLocalCatalog->assets.begin(), mLocalCatalog->assets.end(),
                       [&](const SoundAsset& a) { return Lower(a.filename) == awb; });
}

void SoundAssetManager::RegisterSheet(const std::string& sheetName, bool streaming, bool builtin,
                                      OnComplete onComplete) {
    if (mCueSheetInfos.count(sheetName)) {
        Debug::LogError("[Sound] キューシート名が重複しているためロードできません sheetName: " + sheetName);
        return;
    }
    auto info = std::make_shared<CueSheetInfo>();
    info->SheetName = sheetName;
    info->IsStreaming = streaming;
    info->IsBuiltin = builtin;
    if (onComplete) info->onComplete.push_back(std::move(onComplete));
    mCueSheetInfos[sheetName] = info;
    mLoadingCueSheetInfos.push_back(info);
}

// Handles the sheet at the head of the queue: one call starts the load, later calls poll it, and
// the next sheet waits until this one has ended. A failed sheet stays in mCueSheetInfos, so
// LoadCueSheet reports false for it without trying again until it has been unloaded.
void SoundAssetManager::LoadingStep() {
    if (mLoadingCueSheetInfos.empty()) return;
    std::shared_ptr<CueSheetInfo> head = mLoadingCueSheetInfos.front();
    bool result = false;
    if (!head->handle) {
        const std::filesystem::path folder = head->IsBuiltin ? streamingAssetsPath : Folder();
        const std::filesystem::path acb = folder / (head->SheetName + ".acb");
        const std::filesystem::path awb = head->IsStreaming ? folder / (head->SheetName + ".awb") : std::filesystem::path();
        head->handle = Engine::AudioEngine::Current().AddCueSheetAsync(head->SheetName, acb, awb);
        // A load that started is polled from the next call on. One that fails at once falls
        // through to the callbacks with result false.
        if (!head->handle->IsError()) return;
        mLoadingCueSheetInfos.erase(mLoadingCueSheetInfos.begin());
        Debug::LogWarning("[Sound] キューシートをロード開始できませんでした sheetName: " + head->SheetName +
                          " acb: " + acb.string() + " awb: " + awb.string());
    } else {
        if (head->handle->IsLoading()) return;
        mLoadingCueSheetInfos.erase(mLoadingCueSheetInfos.begin());
        const char* streaming = head->IsStreaming ? "True" : "False";
        if (head->handle->IsError()) {
            Debug::LogWarning(Format("[Sound] キューシートのロードに失敗しました sheetName: {0} streaming: {1}",
                                     head->SheetName, streaming));
        } else {
            for (const Engine::CueInfo& cue : head->handle->cues()) {
                // The first sheet to register a cue name keeps it; a later cue of the same name is
                // skipped.
                if (mSoundCueInfos.count(cue.name)) {
                    Debug::LogWarning("[Sound] キュー名が重複しています cueName: " + cue.name);
                    continue;
                }
                mSoundCueInfos[cue.name] = SoundCueInfo{cue.name, head->handle};
            }
            Debug::Log(Format("[Sound] キューシートをロードしました sheetName: {0} streaming: {1}", head->SheetName,
                              streaming));
            result = true;
        }
    }
    head->finished = true;
    // The queue, the finished flag and the callback list are settled before any callback runs, so
    // a callback may itself load or unload sheets. The local shared pointer keeps the record alive
    // even if the callback removes it.
    std::vector<OnComplete> callbacks = std::move(head->onComplete);
    head->onComplete.clear();
    for (auto& cb : callbacks) cb(head->SheetName, result);
}

void SoundAssetManager::LoadResidentAssets() {
    if (mStatus != Status::LoadResidentAssetsReady) {
        Debug::LogWarning(Format("[Sound] LoadResidentAssetsできないステータス status: {0}", StatusName(mStatus)));
        return;
    }
    // AllReady is set before the sheets are loaded; they are just queued here, and IsBusy stays
    // true until LoadingStep has worked through them.
    mStatus = Status::AllReady;
    if (!mLocalCatalog) return;
    const std::vector<SoundAsset> assets = mLocalCatalog->assets;
    for (const SoundAsset& a : assets) {
        if (!EndsWithIgnoringCase(a.filename, ".acb") || !IsSafeFileName(a.filename)) continue;
        // Drops the four characters of ".acb", so "bgm/main.acb" registers as sheet "bgm/main".
        const std::string name = a.filename.substr(0, a.filename.size() - 4);
        RegisterSheet(name, ListsStreaming(name), false, nullptr);
    }
}

void SoundAssetManager::LoadCueSheet(const std::string& sheetName, OnComplete onComplete) {
    if (mStatus != Status::AllReady) {
        Debug::LogWarning(Format("[Sound] LoadCueSheetできないステータス status: {0}", StatusName(mStatus)));
        return;
    }
    if (auto it = mCueSheetInfos.find(sheetName); it != mCueSheetInfos.end()) {
        CueSheetInfo& info = *it->second;
        // A repeated request adds a reference instead of a second load. Its callback joins the
        // waiting list while the sheet is loading, or runs inside this call once loading has
        // ended.
        ++info.refCounter;
        if (onComplete) {
            if (!info.finished) {
                info.onComplete.push_back(std::move(onComplete));
            } else {
                onComplete(sheetName, info.handle && !info.handle->IsError());
            }
        }
        return;
    }
    if (!IsSafeFileName(sheetName + ".acb")) {
        Debug::LogError("[Sound] キューシート名が不正です sheetName: " + sheetName);
        return;
    }
    RegisterSheet(sheetName, ListsStreaming(sheetName), false, std::move(onComplete));
}

void SoundAssetManager::UnloadCueSheet(const std::string& sheetName) {
    auto it = mCueSheetInfos.find(sheetName);
    if (it == mCueSheetInfos.end()) {
        Debug::LogWarning("[Sound] 削除対象のキューシートは追加されていません sheetName: " + sheetName);
        return;
    }
    if (it->second->IsBuiltin) {
        Debug::LogWarning("[Sound] ビルトインキューシートは削除できません sheetName: " + sheetName);
        return;
    }
    // Each unload gives back one reference; the sheet goes when the count reaches zero or below.
    if (--it->second->refCounter <= 0) RemoveSheet(sheetName);
}

void SoundAssetManager::RemoveSheet(const std::string& sheetName) {
    auto it = mCueSheetInfos.find(sheetName);
    if (it == mCueSheetInfos.end()) return;
    // This copy keeps the record alive after the map entry is erased, as it is still needed to
    // find the sheet in the loading queue. Callbacks still waiting on a removed sheet are not
    // called.
    std::shared_ptr<CueSheetInfo> info = it->second;
    if (info->handle) {
        for (const Engine::CueInfo& cue : info->handle->cues()) mSoundCueInfos.erase(cue.name);
        Engine::AudioEngine::Current().RemoveCueSheet(sheetName);
    }
    mCueSheetInfos.erase(it);
    mLoadingCueSheetInfos.erase(std::remove(mLoadingCueSheetInfos.begin(), mLoadingCueSheetInfos.end(), info),
                                mLoadingCueSheetInfos.end());
    Debug::Log("[Sound] キューシートを削除しました sheetName: " + sheetName);
}

// Returns null for an unknown cue. The pointer refers to the entry in the map, so it must not be
// kept past the removal of its sheet.
const SoundCueInfo* SoundAssetManager::GetCueInfo(const std::string& cueName) const {
    auto it = mSoundCueInfos.find(cueName);
    return it == mSoundCueInfos.end() ? nullptr : &it->second;
}

void SoundAssetManager::Cleanup() {
    // The comparison relies on the declared order of the Status values, with those before
    // DownloadCatalogReady meaning that Initialize has not finished.
    if (mStatus < Status::DownloadCatalogReady) {
        Debug::LogWarning("[Sound] CleanupされたがまだInitializeが完了されていない");
        return;
    }
    ReleaseInstallers();
    // Names are collected first because RemoveSheet erases from the map being walked. The built-in
    // sheet stays loaded, as Initialize, which registers it, does not run again.
    std::vector<std::string> names;
    for (const auto& [name, info] : mCueSheetInfos) {
        if (!info->IsBuiltin) names.push_back(name);
    }
    for (const std::string& name : names) RemoveSheet(name);
    mDownloadBaseUri.reset();
    mStatus = Status::DownloadCatalogReady;
}

void SoundAssetManager::RemoveCacheAll() {
    if (mStatus < Status::DownloadCatalogReady) {
        Debug::LogWarning("[Sound] RemoveCacheAllされたがまだInitializeが完了されていない");
        return;
    }
    // Transfers and sheets are let go before the folder is deleted, so nothing here is still
    // writing to or loading from it.
    Cleanup();
    // Built from the install path, not DownloadedAssetPath, which points at the packaged files
    // when local assets are in use.
    const std::filesystem::path folder = installTargetPath / LOCAL_ASSETS_PATH;
    std::error_code ec;
    if (std::filesystem::exists(folder, ec)) {
        std::filesystem::remove_all(folder, ec);
        Debug::Log("[Sound] キャッシュをクリアしました path: " + folder.string());
    }
    // The packaged catalogue is read in Initialize alone, so it is kept; dropping it would leave
    // later LoadResidentAssets calls with nothing to register.
    if (!mUseLocalAssets) mLocalCatalog.reset();
}

}  // namespace Framework::Sound
