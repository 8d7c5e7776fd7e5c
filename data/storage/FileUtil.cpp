/*
 * Maps (folder name, file name) pairs onto hashed paths under three per-world roots, and loads,
 * writes and deletes files there. State lives in the current world and is set up by Initialize,
 * called directly or by the first path lookup. Each write goes through PrepareWrite, which gathers
 * the paths, modes, backend and message route on the calling thread; the resulting WriteTarget
 * then does the work without reading that state, so the async calls can run it on the pool. Both
 * async calls take a hold on a work gate before they leave the main thread, and the state's
 * destructor retires that gate.
 */
#include "data/storage/FileUtil.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/PoolWorkGate.h"

namespace Ovani::Utility {

namespace {

// One per world, so two clients in one process share neither roots, backend nor messages.
struct FileUtilState {
    bool initialized = false;
    // Indexed by the value of FolderPathType (Data 0, Cache 1, SaveData 2), so the enum and the
    // assignments in Initialize must keep the same order.
    std::array<std::filesystem::path, 3> roots;
    std::thread::id mainThread;
    // Null means the device's own files; SharedBackend makes that choice at each call.
    std::shared_ptr<IFileBackend> backend;
    // Empty means the device is asked through statvfs; see FreeSpaceQuery.
    std::function<int64_t(const std::filesystem::path&)> freeSpace;
    Engine::Event<void(FileUtil::StorageMessage)> messages;
    // Null until Initialize or PostStorageMessage fetches it.
    std::shared_ptr<Engine::MainThreadChannel> channel;
    // The loads and writes handed to the pool end before this client's file state goes, so
    // nothing they were given from it is freed under them whatever the world's teardown order.
    const std::shared_ptr<Engine::PoolWorkGate> poolWork = std::make_shared<Engine::PoolWorkGate>();

    FileUtilState() = default;
    FileUtilState(const FileUtilState&) = delete;
    FileUtilState& operator=(const FileUtilState&) = delete;
    // The body of a destructor runs before the members are destroyed, so the gate is retired while
    // messages, which a WriteTarget points to, still exists.
    ~FileUtilState() { poolWork->Retire(); }
};

FileUtilState& State() { return Engine::World::Current().Get<FileUtilState>(); }

// The first path asked for initializes the store, which also makes the asking thread the recorded
// main thread. That first call therefore belongs on the main thread.
const std::filesystem::path& Root(FileUtil::FolderPathType type) {
    FileUtilState& s = State();
    if (!s.initialized) FileUtil::Initialize();
    return s.roots[static_cast<size_t>(type)];
}

}  // namespace

// Can be run again: the thread, channel and roots are taken afresh, while the backend, the
// free-space query and the event stay as set. The folders are made through the current backend, so
// a replacement has to be set before this runs, or before the first path lookup, to see those
// calls.
void FileUtil::Initialize() {
    FileUtilState& s = State();
    s.mainThread = std::this_thread::get_id();
    s.channel = Engine::World::Current().Get<Engine::MainThreadQueue>().channel();
    auto& app = Engine::Application::state();
    s.roots[0] = std::filesystem::path(app.persistentDataPath()) / "data";
    s.roots[1] = std::filesystem::path(app.temporaryCachePath()) / "cache";
    s.roots[2] = std::filesystem::path(app.persistentDataPath()) / "save";
    // Set before the folders are made, so one that cannot be created is logged once here instead
    // of being tried again at each Root call. A later write creates its folder itself.
    s.initialized = true;
    for (int t = 0; t < 3; ++t) {
        std::string error;
        if (!Backend().CreateDirectories(s.roots[static_cast<size_t>(t)], FolderMode(static_cast<FolderPathType>(t)), error)) {
            Engine::Debug::LogError("[FileUtil] " + error);
        }
    }
}

bool FileUtil::IsInitialized() { return State().initialized; }

std::thread::id FileUtil::MainThreadId() { return State().mainThread; }

mode_t FileUtil::FolderMode(FolderPathType type) { return type == FolderPathType::SaveData ? 0700 : 0755; }
mode_t FileUtil::FileMode(FolderPathType type) { return type == FolderPathType::SaveData ? 0600 : 0644; }

// The trailing slash lets the callers below append names by plain concatenation.
std::string FileUtil::GetRootPath(FolderPathType type) { return Root(type).string() + "/"; }

std::string FileUtil::HashName(std::string_view name) { return name.empty() ? std::string() : Md5Hex(name); }

std::string FileUtil::Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, two digits for each byte: 0x4f gives 4 then f, and 0x0a gives 0a, so
        // the 16 bytes of an MD5 come to 32 digits.
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

std::string FileUtil::GetFolderPath(FolderPathType type, std::string_view folderName) {
    std::string path = GetRootPath(type);
    std::string folder = HashName(folderName);
    if (!folder.empty()) path += folder + "/";
    return path;
}

// An empty file name hashes to nothing, which leaves the extension alone as the name: with the
// default one the path ends in "/.dat".
std::string FileUtil::GetFilePath(FolderPathType type, std::string_view folderName, std::string_view fileName,
                                  std::string_view extension) {
    return GetFolderPath(type, folderName) + HashName(fileName) + std::string(extension);
}

void FileUtil::SetBackend(std::shared_ptr<IFileBackend> backend) { State().backend = std::move(backend); }

// The reference keeps nothing alive, so it is for use within the current call; work that goes to
// the pool takes SharedBackend instead.
IFileBackend& FileUtil::Backend() { return *SharedBackend(); }

// Also answers when there is no current world. Find is used here instead of State, which needs a
// world.
std::shared_ptr<IFileBackend> FileUtil::SharedBackend() {
    Engine::World* world = Engine::World::CurrentOrNull();
    if (world) {
        if (auto* s = world->Find<FileUtilState>(); s && s->backend) return s->backend;
    }
    return PosixFileBackend::SharedHeld();
}

void FileUtil::SetFreeSpaceQuery(std::function<int64_t(const std::filesystem::path&)> query) {
    State().freeSpace = std::move(query);
}

Engine::Event<void(FileUtil::StorageMessage)>& FileUtil::OnStorageMessage() { return State().messages; }

// The catch covers building the path as well as the read, so a failure in the first-use Initialize
// also comes back as nothing.
std::optional<Bytes> FileUtil::LoadFile(FolderPathType type, std::string_view folderName, std::string_view fileName) {
    try {
        return Backend().ReadAll(GetFilePath(type, folderName, fileName));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

FileUtil::WriteTarget FileUtil::PrepareWrite(FolderPathType type, std::string_view folderName,
                                             std::string_view fileName) {
    FileUtilState& s = State();
    WriteTarget t;
    t.backend = SharedBackend();
    t.folder = GetFolderPath(type, folderName);
    t.file = GetFilePath(type, folderName, fileName);
    t.folderMode = FolderMode(type);
    t.fileMode = FileMode(type);
    t.freeSpace = FreeSpaceQuery();
    // Read after GetFolderPath on purpose: on first use that call runs Initialize, which sets the
    // channel. Taken earlier it would be null, and Write would drop its message.
    t.channel = s.channel;
    // A bare pointer into the client's state, unlike the shared backend and channel, so the target
    // must not be used after that state has gone. WriteFileAsync covers this with its hold on the
    // gate.
    t.messages = &s.messages;
    return t;
}

// Returns a copy of the function, so a write in hand keeps the query it started with when another
// is set.
std::function<int64_t(const std::filesystem::path&)> FileUtil::FreeSpaceQuery() {
    const Engine::World* world = Engine::World::CurrentOrNull();
    const FileUtilState* state = world ? world->Find<FileUtilState>() : nullptr;
    if (state && state->freeSpace) return state->freeSpace;
    return [](const std::filesystem::path& p) { return FileUtilPlugin::GetFreeSpace(p); };
}

namespace {

// Creates the folder and replaces the file; false, with the reason logged, on any failure.
bool WriteNow(const FileUtil::WriteTarget& t, std::span<const uint8_t> data) {
    std::string error;
    bool ok = false;
    try {
        // The file is tried only once its folder is there, so error holds the reason of the step
        // that failed.
        ok = t.backend->CreateDirectories(t.folder, t.folderMode, error) &&
             WriteFileAtomically(*t.backend, t.file, data, t.fileMode, error);
    } catch (const std::exception& e) {
        error = e.what();
        ok = false;
    }
    if (!ok) Engine::Debug::LogWarning("[FileUtil] write failed: " + error);
    return ok;
}

}  // namespace

std::optional<FileUtil::StorageMessage> FileUtil::WriteTarget::TryWrite(std::span<const uint8_t> data) const {
    // The folder may not exist yet; its storage root does.
    int64_t free = freeSpace(std::filesystem::exists(folder) ? folder : folder.parent_path());
    // A negative figure means the space is unknown, and the write is tried anyway; testing it
    // first also keeps -1 from being cast to a huge unsigned number. An exact fit passes: 100
    // bytes free take 100 bytes of data, 99 do not.
    if (free >= 0 && static_cast<uint64_t>(free) < data.size()) {
        Engine::Debug::LogWarning("[FileUtil] not enough free storage to write " + std::to_string(data.size()) +
                                  " bytes");
        return StorageMessage::LowStorage;
    }
    if (!WriteNow(*this, data)) return StorageMessage::WriteError;
    return std::nullopt;
}

// Without checkError the free-space test is skipped too, not just the message: the write is simply
// tried, and a failure shows in the log and the result.
bool FileUtil::WriteTarget::Write(std::span<const uint8_t> data, bool checkError) const {
    if (!checkError) return WriteNow(*this, data);
    const std::optional<StorageMessage> failure = TryWrite(data);
    if (failure && channel && messages) {
        // The pointer and the message are captured by value because the handler runs later, when
        // this target may no longer exist.
        channel->Post([events = messages, message = *failure] { events->Invoke(message); });
    }
    return !failure;
}

void FileUtil::PostStorageMessage(StorageMessage message) {
    FileUtilState& s = State();
    // Fetches the channel alone when the store is not initialized yet; Initialize would also
    // record the calling thread as the main one.
    if (!s.channel) s.channel = Engine::World::Current().Get<Engine::MainThreadQueue>().channel();
    s.channel->Post([events = &s.messages, message] { events->Invoke(message); });
}

bool FileUtil::WriteFile(FolderPathType type, std::string_view folderName, std::string_view fileName,
                         std::span<const uint8_t> data, bool checkError) {
    return PrepareWrite(type, folderName, fileName).Write(data, checkError);
}

Engine::Task<std::optional<Bytes>> FileUtil::LoadFileAsync(FolderPathType type, std::string folderName,
                                                           std::string fileName) {
    // Path, backend and gate are all taken before the switch, as they come from the world's state.
    // The names are parameters by value, so the frame owns them across the suspension.
    const std::string path = GetFilePath(type, folderName, fileName);
    const std::shared_ptr<IFileBackend> backend = SharedBackend();
    const std::shared_ptr<Engine::PoolWorkGate> gate = State().poolWork;
    // Declared after the shared pointer to the gate, so the hold is destroyed first and its gate
    // is still there.
    Engine::PoolWorkGate::Hold inHand(*gate);
    co_await Engine::SwitchToThreadPool();
    std::optional<Bytes> bytes;
    try {
        bytes = backend->ReadAll(path);
    } catch (const std::exception&) {
        bytes.reset();
    }
    // Ends the hold with the pool's part of the work, before queuing for the main thread. What
    // follows uses only the frame's own values, not the client's state.
    inHand.Release();
    co_await Engine::SwitchToMainThread();
    co_return bytes;
}

Engine::Task<bool> FileUtil::WriteFileAsync(FolderPathType type, std::string folderName, std::string fileName,
                                            Bytes data, bool checkError) {
    const WriteTarget target = PrepareWrite(type, folderName, fileName);
    const std::shared_ptr<Engine::PoolWorkGate> gate = State().poolWork;
    Engine::PoolWorkGate::Hold inHand(*gate);
    co_await Engine::SwitchToThreadPool();
    // The data was passed by value and lives in this frame, so the span made from it stays valid
    // for the whole write.
    const bool ok = target.Write(data, checkError);
    inHand.Release();
    co_await Engine::SwitchToMainThread();
    co_return ok;
}

// An empty folder name resolves to the root itself, so this then clears every file of that storage
// type. A folder that does not exist is left without a word.
void FileUtil::DeleteFolder(FolderPathType type, std::string_view folderName) {
    namespace fs = std::filesystem;
    const fs::path root = Root(type);
    const fs::path folder = GetFolderPath(type, folderName);
    std::error_code ec;
    if (!fs::is_directory(root, ec) || !fs::is_directory(folder, ec)) return;
    std::vector<fs::path> dirs;
    // Files go during the walk, while folders are only collected and dealt with after it. An error
    // in the walk itself ends it early, and the folders found so far are still handled.
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        if (it->is_directory(entryError)) {
            dirs.push_back(it->path());
        } else {
            fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                            entryError);
            fs::remove(it->path(), entryError);
        }
    }
    std::stable_sort(dirs.begin(), dirs.end(),
                     [](const fs::path& a, const fs::path& b) { return a.string().size() < b.string().size(); });
    // Shortest first, each only when empty: a parent still holding its children stays.
    for (const auto& dir : dirs) {
        std::error_code removeError;
        if (fs::is_empty(dir, removeError)) fs::remove(dir, removeError);
    }
}

int64_t FileUtilPlugin::GetFreeSpace(const std::filesystem::path& path) {
    struct statvfs st {};
    if (::statvfs(path.c_str(), &st) != 0) return -1;
    // Blocks open to ordinary users times the fragment size, the unit statvfs counts them in: 1000
    // blocks of 4096 bytes give 4096000. Both are widened first, so the product is formed in 64
    // bits.
    return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

int64_t FileUtilPlugin::GetAvailableStorageSize(bool log) {
    auto& app = Engine::Application::state();
    // The client's free-space query (FileUtil::SetFreeSpaceQuery) answers here as for the writes.
    const auto freeSpace = FileUtil::FreeSpaceQuery();
    std::set<dev_t> seen;
    int64_t total = 0;
    for (const std::string& folder : {app.temporaryCachePath(), app.persistentDataPath()}) {
        struct stat st {};
        // A folder that cannot be examined adds nothing; if that holds for both, the result is 0,
        // not -1.
        if (::stat(folder.c_str(), &st) != 0) continue;
        // Inserting fails for a device already seen: with both folders on one filesystem with 500
        // bytes free, the total is 500, not 1000.
        if (!seen.insert(st.st_dev).second) continue;
        int64_t free = freeSpace(folder);
        // Leaves out the -1 of a failed query, which would otherwise lower the sum: -1 and 500
        // give 500.
        if (free > 0) total += free;
    }
    if (log) Engine::Debug::Log("[FileUtil] available storage: " + std::to_string(total) + " bytes");
    return total;
}

}  // namespace Ovani::Utility
