#include <filesystem>
#include <fstream>
#include <system_error>

#include "data/master/MasterBody.h"
#include "data/master/MasterSources.h"
#include "engine/core/Debug.h"

namespace Ovani::Master {

MasterFileCache::MasterFileCache(std::string root) : root_(std::move(root)) {}

std::string MasterFileCache::Folder() const { return root_ + "/data/" + Md5Hex("Master"); }

std::string MasterFileCache::PathOf(const std::string& name) const { return Folder() + "/" + Md5Hex(name) + ".dat"; }

std::optional<std::vector<uint8_t>> MasterFileCache::Load(const std::string& name) {
    std::ifstream in(PathOf(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool MasterFileCache::Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    // Written aside and renamed, so a failed write never leaves half a file under the name.
    const std::string path = PathOf(name);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Engine::Debug::LogError("[Master] the cache file of " + name + " could not be written");
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        Engine::Debug::LogError("[Master] the cache file of " + name + " could not be written: " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

void MasterFileCache::Remove(const std::string& name) {
    std::error_code ec;
    std::filesystem::remove(PathOf(name), ec);
}

void MasterFileCache::Clear() {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
}

}  // namespace Ovani::Master
