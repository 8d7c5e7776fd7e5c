/*
 * Keeps one file per master table in a single folder under the given root, with MD5 hex for both
 * the folder and file names. Load, Write and Remove find a table through the same PathOf, so a
 * table must be named with exactly the same string in each. They go through the shared storage
 * backend, while Clear deletes the whole folder directly.
 */
#include <filesystem>
#include <system_error>

#include "data/master/MasterBody.h"
#include "data/master/MasterSources.h"
#include "data/storage/FileUtil.h"
#include "engine/core/Debug.h"

namespace Ovani::Master {

using Utility::FileUtil;

MasterFileCache::MasterFileCache(std::string root)
    : root_(std::move(root)), backend_(FileUtil::SharedBackend()), freeSpace_(FileUtil::FreeSpaceQuery()) {}

std::string MasterFileCache::Folder() const { return root_ + "/data/" + Md5Hex("Master"); }

std::string MasterFileCache::PathOf(const std::string& name) const { return Folder() + "/" + Md5Hex(name) + ".dat"; }

std::optional<std::vector<uint8_t>> MasterFileCache::Load(const std::string& name) {
    return backend_->ReadAll(PathOf(name));
}

CacheWrite MasterFileCache::Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // Told nothing on the way: the manager tells the player once.
    FileUtil::WriteTarget target;
    target.backend = backend_;
    target.folder = Folder();
    target.file = PathOf(name);
    target.folderMode = FileUtil::FolderMode(FileUtil::FolderPathType::Data);
    target.fileMode = FileUtil::FileMode(FileUtil::FolderPathType::Data);
    target.freeSpace = freeSpace_;
    const auto failure = target.TryWrite(bytes);
    // An empty result means the write succeeded; otherwise low storage is kept apart from other
    // failures.
    if (!failure) return CacheWrite::Written;
    Engine::Debug::LogError("[Master] the cache file of " + name + " could not be written");
    return *failure == FileUtil::StorageMessage::LowStorage ? CacheWrite::NoSpace : CacheWrite::Failed;
}

void MasterFileCache::Remove(const std::string& name) { backend_->Remove(PathOf(name)); }

void MasterFileCache::Clear() {
    // With the error_code overload a filesystem failure does not throw.
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
}

}  // namespace Ovani::Master
