#include "data/master/MasterDataManager.h"

#include <algorithm>
#include <mutex>

#include "data/master/MasterBody.h"
#include "data/master/MasterNetworkSources.h"
#include "data/storage/FileUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/PoolWorkGate.h"
#include "framework/sequence/AsyncTaskFlow.h"
#include "framework/threading/SemaphoreSlim.h"
#include "framework/threading/SemaphoreUtil.h"
#include "framework/threading/TaskUtil.h"
#include "serialization/Packer.h"

namespace Ovani::Master {

using Framework::Utility::Tasks::TaskUtil;

std::string_view MasterSettings::DefaultDownloadKey() { return "ovani-master-download-key-000001"; }

struct MasterDataManager::DerivedKeys {
    std::mutex mutex;  // the parse on a worker and the downloads on the main thread both ask
    bool made = false;
    std::string password;
    std::vector<uint8_t> salt;
    int iterations = 0;
    Bytes key, iv;
    // The work the manager has handed to the pool (the cache check, the parse of the cached
    // tables, the cache writes) ends before it goes. Kept here, in the manager's one part that is
    // defined out of its header, since much of the tree includes that header.
    const std::shared_ptr<Engine::PoolWorkGate> poolWork = std::make_shared<Engine::PoolWorkGate>();
};

MasterDataManager::MasterDataManager() : derivedKeys_(std::make_unique<DerivedKeys>()) {
    // Raising the event never meets an empty handler list.
    OnCompleteDLMasterData += Engine::Delegate<void()>([] {});
}

// The parse runs on the manager's own tables off the main thread, so the manager waits for it,
// and for the cache reads and writes with it, whatever goes first at the world's end. A task of
// this manager's that was waiting for such work, or on the main thread for a request, a reply or
// a download slot, is abandoned with it when it comes back.
MasterDataManager::~MasterDataManager() { derivedKeys_->poolWork->Retire(); }

IMasterListSource& MasterDataManager::listSource() {
    if (!listSource_) listSource_ = std::make_shared<ApiMasterListSource>();
    return *listSource_;
}

IMasterFileFetcher& MasterDataManager::fileFetcher() {
    if (!fetcher_) fetcher_ = std::make_shared<ApiMasterFileFetcher>();
    return *fetcher_;
}

IMasterCacheStore& MasterDataManager::cacheStore() {
    if (!cache_) cache_ = std::make_shared<MasterFileCache>(Engine::Application::persistentDataPath());
    return *cache_;
}

// ----- load cycle -----

Engine::Task<bool> MasterDataManager::GetMasterDataList() {
    listSource();
    // The request's frame and the manager's end are each kept from the other.
    const std::shared_ptr<IMasterListSource> source = listSource_;
    const std::shared_ptr<Engine::PoolWorkGate> gate = derivedKeys_->poolWork;
    masterList_.reset();
    std::optional<MasterListReply> reply = co_await source->RequestMasterList(Language::Ja);
    co_await gate->AbandonIfGone();
    masterList_ = std::move(reply);
    co_return masterList_.has_value();
}

Engine::Task<void> MasterDataManager::LoadDataBinary() {
    if (!masterList_) throw std::logic_error("LoadDataBinary needs a master list reply");
    co_await LoadDataBinaryAsync(masterList_->Masters);
    Engine::Debug::Log("Finish LoadDataBinaryAsync");
    allDLSize_ = CalcOldDataBinarySize();
}

namespace {

// A trailer our writes can have made: the listed hash, 64 lower-case hex digits.
bool IsHashTrailer(std::span<const uint8_t> trailer) {
    return std::all_of(trailer.begin(), trailer.end(),
                       [](uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

Engine::Task<void> MasterDataManager::LoadDataBinaryAsync(std::vector<Master> masters) {
    // The default store is made here, on the main thread; the check shares it with the manager.
    cacheStore();
    const std::shared_ptr<IMasterCacheStore> shared = cache_;
    IMasterCacheStore& store = *shared;
    const std::shared_ptr<Engine::PoolWorkGate> gate = derivedKeys_->poolWork;
    std::vector<DataBinaryInfo> upToDate, toDownload;
    Engine::PoolWorkGate::Hold inHand(*gate);
    co_await TaskUtil::SwitchToThreadPoolAsync();
    // Every file is read before either list is used; a file that cannot be read is a table to
    // download, whatever the reason.
    for (Master& master : masters) {
        DataBinaryInfo info;
        info.Master = std::move(master);
        try {
            info.Binary = store.Load(info.Master.Name);
        } catch (const std::exception& e) {
            Engine::Debug::LogWarning("[Master] the cache file of " + info.Master.Name + " could not be read: " + e.what());
            info.Binary.reset();
        }
        bool current = false;
        if (info.Binary) {
            const Bytes& file = *info.Binary;
            const bool whole = file.size() >= HashSize && IsHashTrailer(ByteView(file).last(HashSize));
            if (whole) {
                std::string_view stored(reinterpret_cast<const char*>(file.data() + file.size() - HashSize), HashSize);
                current = stored == info.Master.Hash;
            } else {
                // Cut short (a write that a power loss interrupted) or otherwise damaged.
                Engine::Debug::LogWarning("[Master] the cache file of " + info.Master.Name +
                                          " is damaged and is downloaded again");
                store.Remove(info.Master.Name);
                info.Binary.reset();
            }
        }
        (current ? upToDate : toDownload).push_back(std::move(info));
    }
    inHand.Release();
    co_await TaskUtil::SwitchToMainThreadAsync();
    co_await gate->AbandonIfGone();
    dataBinaries_ = std::move(upToDate);
    oldDataBinaries_ = std::move(toDownload);
}

int64_t MasterDataManager::CalcOldDataBinarySize() const {
    int64_t sum = 0;
    for (const DataBinaryInfo& info : oldDataBinaries_) sum += info.Master.Size;
    return sum;
}

struct MasterDataManager::DownloadRun {
    Framework::Threading::SemaphoreSlim semaphore{MaxParallelSendAPIRequest};
    UriParts domain;
    std::vector<DataBinaryInfo> entries;
    std::vector<bool> stored;
    bool failed = false;
    int64_t loadedSize = 0;
    std::exception_ptr error;
    std::function<void(int64_t)> progress;
};

Engine::Task<bool> MasterDataManager::DownloadMaster() {
    if (!masterList_) throw std::logic_error("DownloadMaster needs a master list reply");
    downloadedSize_ = 0;
    auto beforeLoaded = std::make_shared<int64_t>(0);
    std::function<void(int64_t)> progress = [this, beforeLoaded](int64_t loaded) {
        downloadedSize_ += loaded - *beforeLoaded;
        *beforeLoaded = loaded;
    };
    // The call is its own statement: GCC 12 destroys some temporaries of a full-expression that
    // holds co_await twice, which freed the progress callback's captures twice here.
    Engine::Task<bool> download = UpdateOldDataBinaryAsync(masterList_->MasterEndpoint, std::move(progress));
    bool result = co_await download;
    Engine::Debug::Log(std::string("Finish UpdateOldDataBinaryAsync success: ") + (result ? "True" : "False"));
    OnCompleteDLMasterData.Invoke();
    co_return result;
}

Engine::Task<bool> MasterDataManager::UpdateOldDataBinaryAsync(std::string urlEndpoint,
                                                                std::function<void(int64_t)> progress) {
    fileFetcher();  // the default is made here, on the main thread, before any download starts
    const std::shared_ptr<Engine::PoolWorkGate> gate = derivedKeys_->poolWork;
    auto run = std::make_shared<DownloadRun>();
    run->domain = ParseAbsoluteUri(urlEndpoint);
    RequireSecureTransport(run->domain);
    run->entries = oldDataBinaries_;
    run->stored.assign(run->entries.size(), false);
    run->progress = std::move(progress);

    std::vector<Engine::Task<void>> tasks;
    tasks.reserve(run->entries.size());
    for (size_t i = 0; i < run->entries.size(); ++i) tasks.push_back(DownloadOne(run, i));
    // Every started download ends before the step does, whatever the others did.
    co_await Engine::WhenAll(tasks);
    co_await gate->AbandonIfGone();

    // What was not stored stays waiting for the next download.
    std::vector<DataBinaryInfo> remaining;
    for (size_t i = 0; i < run->entries.size(); ++i) {
        if (!run->stored[i]) remaining.push_back(std::move(run->entries[i]));
    }
    oldDataBinaries_ = std::move(remaining);
    if (run->error) std::rethrow_exception(run->error);
    if (run->failed) Engine::Debug::LogWarning("マスタデータダウンロードがキャンセルされました");
    co_return !run->failed;
}

Engine::Task<void> MasterDataManager::DownloadOne(std::shared_ptr<DownloadRun> run, size_t index) {
    const Master master = run->entries[index].Master;
    // A failure is marked before the slot is given up, so no table still waiting for a slot is
    // requested after it; the first error is reported once every started download has ended.
    auto fail = [&run](std::exception_ptr error) {
        run->failed = true;
        if (error && !run->error) run->error = std::move(error);
    };
    // Each wait below may outlast the manager: what comes back after it has gone gives its slot
    // up and ends, asking nothing more of the manager; the step that awaits every download is
    // abandoned when it comes back. The check is a plain test, not the gate's abandoning wait:
    // clang 14 mis-destroys this frame's try/catch awaiters when it is destroyed from a wait.
    const std::shared_ptr<Engine::PoolWorkGate> gate = derivedKeys_->poolWork;
    const std::shared_ptr<IMasterFileFetcher> fetcher = fetcher_;
    std::optional<Bytes> body;
    {
        auto slot = co_await Ovani::Utility::SemaphoreUtil::LockAsync(run->semaphore);
        if (gate->Gone() || run->failed) co_return;
        try {
            UriParts url = ResolveUriReference(run->domain, master.Path);
            RequireSecureTransport(url);
            body = co_await fetcher->Fetch(url.ToString(), master.Name);
        } catch (...) {
            // Marks only the run, which the frame holds.
            fail(std::current_exception());
            co_return;
        }
        if (gate->Gone()) co_return;
        if (!body) {
            fail(nullptr);
            co_return;
        }
    }
    try {
        co_await SetMasterDataAsync(master.Name, master.Hash, std::move(*body));
    } catch (...) {
        fail(std::current_exception());
        co_return;
    }
    run->stored[index] = true;
    run->loadedSize += master.Size;
    if (run->progress) run->progress(run->loadedSize);
}

Engine::Task<void> MasterDataManager::SetMasterDataAsync(std::string databaseName, std::string hash, Bytes dataByte) {
    const MasterSettings& settings = Engine::World::Current().Get<MasterSettings>();
    if (settings.verifyBodyHash && Sha256Hex(dataByte) != hash) {
        throw MasterDataError("the downloaded table " + databaseName + " does not match its listed hash");
    }
    Bytes decoded = Base64Decode(dataByte);
    if (decoded.size() < 16) throw MasterDataError("the downloaded table " + databaseName + " is shorter than its IV");
    ByteView iv(decoded.data(), 16);
    ByteView cipher(decoded.data() + 16, decoded.size() - 16);
    ByteView key(reinterpret_cast<const uint8_t*>(settings.downloadKey.data()), settings.downloadKey.size());
    std::optional<Bytes> cacheBytes = Deserialize(databaseName, cipher, key, iv, true);
    if (cacheBytes) co_await SaveAsync(databaseName, hash, std::move(*cacheBytes));
    Engine::Debug::Log("サーバーからマスターデータ( " + databaseName + " )をダウンロードしました。");
}

Engine::Task<void> MasterDataManager::SaveAsync(std::string databaseName, std::string hash, Bytes dataByte) {
    dataByte.insert(dataByte.end(), hash.begin(), hash.end());
    cacheStore();
    const std::shared_ptr<IMasterCacheStore> store = cache_;
    const std::shared_ptr<Engine::PoolWorkGate> gate = derivedKeys_->poolWork;
    Engine::PoolWorkGate::Hold inHand(*gate);
    co_await TaskUtil::SwitchToThreadPoolAsync();
    CacheWrite written = CacheWrite::Failed;
    try {
        written = store->Write(databaseName, dataByte);
    } catch (const std::exception& e) {
        Engine::Debug::LogError("[Master] the cache file of " + databaseName + " could not be written: " + e.what());
    }
    inHand.Release();
    co_await TaskUtil::SwitchToMainThreadAsync();
    co_await gate->AbandonIfGone();
    // The table stays parsed for this session and is downloaded again at the next start; the
    // player hears of it once, as of a failed save.
    if (written != CacheWrite::Written && !toldCacheWriteFailure_) {
        toldCacheWriteFailure_ = true;
        Utility::FileUtil::PostStorageMessage(written == CacheWrite::NoSpace ? Utility::FileUtil::StorageMessage::LowStorage
                                                                              : Utility::FileUtil::StorageMessage::WriteError);
    }
}

Engine::Task<void> MasterDataManager::DeserializeDataBinariesAsync() {
    CacheSecret secret = CurrentCacheSecret();
    // The client's Packer goes with its world, which may be going while the pool still parses; a
    // Packer keeps nothing but its random source, which opening a file does not use.
    const std::shared_ptr<const Framework::Packer> packer = std::make_shared<const Framework::Packer>();
    secret.packer = packer.get();
    std::vector<DataBinaryInfo> work = std::move(dataBinaries_);
    dataBinaries_.clear();
    std::vector<std::pair<size_t, std::string>> damaged;

    cacheStore();
    const std::shared_ptr<IMasterCacheStore> store = cache_;
    const std::shared_ptr<Engine::PoolWorkGate> gate = derivedKeys_->poolWork;
    Engine::PoolWorkGate::Hold inHand(*gate);
    co_await TaskUtil::SwitchToThreadPoolAsync();
    for (size_t i = 0; i < work.size(); ++i) {
        // Each table on its own: one damaged file costs only that table.
        try {
            if (!work[i].Binary) throw MasterDataError("no cache bytes");
            DeserializeCached(work[i].Master.Name, *work[i].Binary, secret);
        } catch (const std::exception& e) {
            damaged.emplace_back(i, e.what());
            store->Remove(work[i].Master.Name);
        }
        // The file's bytes are not needed once its table is parsed.
        work[i].Binary.reset();
    }
    inHand.Release();
    co_await TaskUtil::SwitchToMainThreadAsync();
    co_await gate->AbandonIfGone();

    for (auto& [i, what] : damaged) {
        DataBinaryInfo& info = work[i];
        Engine::Debug::LogWarning("[Master] the cache file of " + info.Master.Name +
                                  " cannot be read and is downloaded again: " + what);
        oldDataBinaries_.push_back(std::move(info));
    }
    if (!damaged.empty()) allDLSize_ = CalcOldDataBinarySize();
    Engine::Debug::Log("Finish DeserializeDataBinariesAsync");
}

std::unique_ptr<Framework::Flow::AsyncTaskFlow> MasterDataManager::CreateDeserializeFlow() {
    return std::make_unique<Framework::Flow::AsyncTaskFlow>([this] { return DeserializeDataBinariesAsync(); });
}

void MasterDataManager::DeleteCache() { cacheStore().Clear(); }

void MasterDataManager::Terminate() {
    dataBinaries_.clear();
    oldDataBinaries_.clear();
}

// ----- parse -----

MasterDataManager::CacheSecret MasterDataManager::CurrentCacheSecret() const {
    const Framework::PackerSettings& packer = Engine::World::Current().Get<Framework::PackerSettings>();
    CacheSecret s;
    s.password = packer.masterCachePassword;
    s.salt.assign(packer.salt.begin(), packer.salt.end());
    s.iterations = packer.iterationCount;
    s.packer = &Framework::Packer::Instance();
    return s;
}

void MasterDataManager::DeriveCacheKey(const CacheSecret& secret, Bytes& key, Bytes& iv) const {
    DerivedKeys& d = *derivedKeys_;
    std::lock_guard<std::mutex> lock(d.mutex);
    if (!d.made || d.password != secret.password || d.salt != secret.salt || d.iterations != secret.iterations) {
        Framework::Packer::GenerateKeyFromPassword(secret.password, secret.salt, d.key, d.iv,
                                                   Framework::Packer::kKeySize, Framework::Packer::kBlockSize,
                                                   secret.iterations);
        d.password = secret.password;
        d.salt = secret.salt;
        d.iterations = secret.iterations;
        d.made = true;
    }
    key = d.key;
    iv = d.iv;
}

std::optional<MasterDataManager::Bytes> MasterDataManager::Deserialize(std::string_view databaseName, ByteView dataByte,
                                                                       ByteView keyByte, ByteView initVecByte,
                                                                       bool saveFlag) {
    return Deserialize(databaseName, dataByte, keyByte, initVecByte, saveFlag, CurrentCacheSecret());
}

std::optional<MasterDataManager::Bytes> MasterDataManager::Deserialize(std::string_view databaseName, ByteView dataByte,
                                                                       ByteView keyByte, ByteView initVecByte,
                                                                       bool saveFlag, const CacheSecret& secret) {
    const MasterTableInfo* table = MasterRegistry::Find(databaseName);
    if (!table) {
        Engine::Debug::LogWarning("未対応のデータベース名です。[ " + std::string(databaseName) + " ]");
        return std::nullopt;
    }
    // The packer keeps no state a worker could race on; its instance is only the random filler.
    const Framework::Packer& packer = *secret.packer;
    Bytes plain = packer.DecryptBuffer(dataByte, keyByte, initVecByte);
    std::optional<Bytes> repacked = table->parse(tables_, plain, saveFlag);
    if (!saveFlag || !repacked) return std::nullopt;
    Bytes key, iv;
    DeriveCacheKey(secret, key, iv);
    return packer.EncryptBuffer(*repacked, key, iv);
}

void MasterDataManager::Deserialize(std::string_view databaseName, ByteView allBytes) {
    DeserializeCached(databaseName, allBytes, CurrentCacheSecret());
}

void MasterDataManager::DeserializeCached(std::string_view databaseName, ByteView allBytes, const CacheSecret& secret) {
    Bytes key, iv;
    DeriveCacheKey(secret, key, iv);
    ByteView body = allBytes.size() >= HashSize ? allBytes.first(allBytes.size() - HashSize) : ByteView();
    Deserialize(databaseName, body, key, iv, false, secret);
}

// ----- derived indices -----

void MasterDataManager::CreateInnterMaster() { indices_.Build(tables_); }

}  // namespace Ovani::Master
