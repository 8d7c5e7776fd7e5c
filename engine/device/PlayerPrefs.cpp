/*
 * Holds typed preferences in memory and moves them to and from a versioned JSON file. The
 * accessors go through EnsureLoaded, so the file is read at first use, and changes stay in values_
 * with dirty_ set until Save writes them. Save encodes the whole map, writes it to a temporary
 * file and renames that over the old one. A failed load is remembered in loadFailed_, which makes
 * the next real save move the unreadable file aside first. The store also saves itself when the
 * application's quitting event fires.
 */
#include "engine/device/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "engine/device/Application.h"
#include "engine/core/Debug.h"
#include "engine/text/Text.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// Written by Save and required by EnsureLoaded. Raising it makes files with the old number count
// as unreadable unless the loader learns to accept both.
constexpr int kFormatVersion = 1;

// JSON has no numbers for these, and the library would write them as null, which FloatFromJson
// refuses. Widening a finite float to double is exact, so it reads back as the same float.
nlohmann::json FloatToJson(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(v);
}

// Takes back what FloatToJson writes. On false, out is left unset.
bool FloatFromJson(const nlohmann::json& j, float& out) {
    if (j.is_number()) {
        // The range is tested before the cast because converting a double beyond a float's range
        // is undefined; 1e39 is refused here. The negated comparison would turn away a NaN as
        // well.
        double d = j.get<double>();
        // Beyond a float's range is not something this store wrote.
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
        else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    return false;
}

// Text that is valid UTF-8 is stored as it is; anything else as {"hex": "..."} so that no byte
// is lost or replaced.
nlohmann::json TextToJson(const std::string& text) {
    // The library's dump throws on ill-formed UTF-8, so such bytes must not reach it as a plain
    // string. The single byte 0xFF becomes {"hex": "ff"}.
    if (Strings::IsValidUtf8(text)) return text;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // Unsigned, since a negative char shifted right would index before the start of kHex.
    for (unsigned char c : text) {
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    return {{"hex", hex}};
}

// The inverse of TextToJson, and as strict: an object must hold the one member hex, with an even
// count of lowercase digits. On false, out may already hold some of the bytes.
bool TextFromJson(const nlohmann::json& j, std::string& out) {
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    if (!j.is_object() || j.size() != 1 || !j.contains("hex") || !j["hex"].is_string()) return false;
    const std::string& hex = j["hex"].get_ref<const std::string&>();
    if (hex.size() % 2) return false;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // For "ff" this is 15 * 16 + 15 = 255, the byte 0xFF again.
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

}  // namespace

// Subscribes to the quitting event, so changes still unsaved at that point are written by
// OnQuitting.
PlayerPrefsStore::PlayerPrefsStore(World& world) : world_(world) {
    world_.Get<ApplicationState>().quitting.Add(Delegate<void()>(this, &PlayerPrefsStore::OnQuitting));
}

// The event holds a delegate to this object and must let go of it before the store is gone. The
// delegate built here has to equal the one added in the constructor. When there is no application
// state left, there is nothing to unsubscribe from.
PlayerPrefsStore::~PlayerPrefsStore() {
    if (ApplicationState* app = world_.Find<ApplicationState>())
        app->quitting.Remove(Delegate<void()>(this, &PlayerPrefsStore::OnQuitting));
}

std::string PlayerPrefsStore::path() {
    if (path_.empty())
        path_ = (std::filesystem::path(world_.Get<ApplicationState>().persistentDataPath()) / kFileName).string();
    return path_;
}

void PlayerPrefsStore::Reload() {
    loaded_ = false;
    EnsureLoaded();
}

// Reads the file once and puts its entries in values_, or leaves the map empty when the file is
// absent or unreadable. Reload gets a fresh read by clearing loaded_ first.
void PlayerPrefsStore::EnsureLoaded() {
    if (loaded_) return;
    // Set before the read, so a file that fails to load is reported once and not tried again at
    // each access.
    loaded_ = true;
    loadFailed_ = false;
    dirty_ = false;
    values_.clear();
    std::error_code ec;
    // Looks at the link itself and does not follow it, so a broken link counts as present and goes
    // on to fail at opening. Any error other than absence takes that way too.
    if (std::filesystem::symlink_status(path(), ec).type() == std::filesystem::file_type::not_found)
        return;  // nothing saved yet
    // Entries gather here and reach values_ after the last one has passed. One bad entry therefore
    // rejects the whole file, and no half-read set of preferences is ever in use.
    std::map<std::string, Value> read;
    std::string problem;
    errno = 0;
    std::ifstream in(path(), std::ios::binary);
    // There but not openable (permissions, a broken link, an I/O error) is as unreadable as a
    // damaged file: saving over it without keeping it aside would lose what it holds.
    if (!in) {
        problem = std::string("cannot open it: ") + (errno ? std::strerror(errno) : "unknown error");
    } else {
        std::stringstream buffer;
        buffer << in.rdbuf();
        try {
            nlohmann::json doc = nlohmann::json::parse(buffer.str());
            // The order matters: membership is tested before the value is fetched, and the kind
            // before it is converted. A missing version, one that is not an integer or any number
            // but kFormatVersion ends in the same error.
            if (!doc.is_object() || !doc.contains("version") || !doc["version"].is_number_integer() ||
                doc["version"].get<int64_t>() != kFormatVersion)
                throw std::runtime_error("unknown version");
            if (!doc.contains("entries") || !doc["entries"].is_array()) throw std::runtime_error("no entries list");
            size_t index = 0;
            for (const nlohmann::json& entry : doc["entries"]) {
                std::string key;
                // The entry is const, and the library leaves indexing a const object by a missing
                // key undefined, so contains has to come first.
                if (!entry.is_object() || !entry.contains("k") || !TextFromJson(entry["k"], key) ||
                    !entry.contains("t") || !entry["t"].is_string() || !entry.contains("v"))
                    throw std::runtime_error("bad entry " + std::to_string(index));
                if (read.count(key)) throw std::runtime_error("duplicate key in entry " + std::to_string(index));
                const std::string& type = entry["t"].get_ref<const std::string&>();
                const nlohmann::json& v = entry["v"];
                // An unsigned value above the signed 64-bit range wraps when read as int64_t:
                // 18446744073709551615 would come out as -1 and pass both bounds. The last test
                // refuses it. An "int" entry that fails any of these tests falls through to the
                // final else and is a bad entry.
                if (type == "int" && v.is_number_integer() && v.get<int64_t>() >= INT32_MIN &&
                    v.get<int64_t>() <= INT32_MAX &&
                    !(v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))) {
                    read[key] = static_cast<int32_t>(v.get<int64_t>());
                } else if (type == "float") {
                    float f;
                    if (!FloatFromJson(v, f)) throw std::runtime_error("bad float in entry " + std::to_string(index));
                    read[key] = f;
                } else if (type == "string") {
                    std::string text;
                    if (!TextFromJson(v, text))
                        throw std::runtime_error("bad string in entry " + std::to_string(index));
                    read[key] = std::move(text);
                } else {
                    throw std::runtime_error("bad entry " + std::to_string(index));
                }
                ++index;
            }
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    if (!problem.empty()) {
        // With dirty_ still false, a Save right after this does nothing; the first change to the
        // preferences is what lets the file be replaced.
        loadFailed_ = true;
        Debug::LogError("[PlayerPrefs] " + path() + " cannot be read (" + problem +
                        "); starting with empty preferences, the file is kept until the next save");
        return;
    }
    values_ = std::move(read);
}

// Nothing is converted between types: a key set to the float 3.0 gives defaultValue here. The
// other getters work alike.
int PlayerPrefsStore::GetInt(const std::string& key, int defaultValue) {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int32_t>(it->second)) return defaultValue;
    return std::get<int32_t>(it->second);
}

float PlayerPrefsStore::GetFloat(const std::string& key, float defaultValue) {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
    return std::get<float>(it->second);
}

std::string PlayerPrefsStore::GetString(const std::string& key, const std::string& defaultValue) {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return defaultValue;
    return std::get<std::string>(it->second);
}

// Replaces any earlier value of the key whatever its type, and marks the store dirty even when the
// value is the same.
void PlayerPrefsStore::SetInt(const std::string& key, int value) {
    EnsureLoaded();
    values_[key] = static_cast<int32_t>(value);
    dirty_ = true;
}

void PlayerPrefsStore::SetFloat(const std::string& key, float value) {
    EnsureLoaded();
    values_[key] = value;
    dirty_ = true;
}

void PlayerPrefsStore::SetString(const std::string& key, const std::string& value) {
    EnsureLoaded();
    values_[key] = value;
    dirty_ = true;
}

bool PlayerPrefsStore::HasKey(const std::string& key) {
    EnsureLoaded();
    return values_.count(key) > 0;
}

void PlayerPrefsStore::DeleteKey(const std::string& key) {
    EnsureLoaded();
    // Deleting a key that is not there changes nothing and so causes no write.
    if (values_.erase(key)) dirty_ = true;
}

// Marks the store dirty even when it was empty, so after a failed load DeleteAll followed by Save
// does replace the unreadable file.
void PlayerPrefsStore::DeleteAll() {
    EnsureLoaded();
    values_.clear();
    dirty_ = true;
}

// Encodes first, then writes the temporary file, then swaps. Every early return with false leaves
// dirty_ set, so the next Save, or quitting, tries again.
bool PlayerPrefsStore::Save() {
    EnsureLoaded();
    // Nothing changed: leave the file alone, an unreadable one included.
    if (!dirty_) return true;
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& [key, value] : values_) {
        nlohmann::json entry = {{"k", TextToJson(key)}};
        if (std::holds_alternative<int32_t>(value)) {
            entry["t"] = "int";
            entry["v"] = std::get<int32_t>(value);
        } else if (std::holds_alternative<float>(value)) {
            entry["t"] = "float";
            entry["v"] = FloatToJson(std::get<float>(value));
        } else {
            entry["t"] = "string";
            entry["v"] = TextToJson(std::get<std::string>(value));
        }
        entries.push_back(std::move(entry));
    }
    nlohmann::json doc = {{"version", kFormatVersion}, {"entries", std::move(entries)}};
    std::string text;
    try {
        text = doc.dump(1, '\t');
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[PlayerPrefs] cannot encode preferences: ") + e.what());
        return false;
    }
    std::filesystem::path target(path());
    std::filesystem::path temp = target;
    temp += ".tmp";
    std::error_code ec;
    {
        // The block closes the stream before the renames below, so the file is complete when it
        // takes its final name.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes buffered bytes out now, so that a full disk, for one, shows in the stream's state
        // tested next.
        out.flush();
        if (!out) {
            Debug::LogError("[PlayerPrefs] cannot write " + temp.string());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    if (loadFailed_) {
        // Keep what could not be read for whoever wants to look at it.
        std::filesystem::path aside = target;
        aside += ".corrupt";
        // Must come before the new file takes the target's name, which would otherwise overwrite
        // the unreadable one.
        std::filesystem::rename(target, aside, ec);
        if (ec) Debug::LogWarning("[PlayerPrefs] cannot move the unreadable file aside: " + ec.message());
    }
    // The temporary file lies in the same folder, so this is a plain rename within one file
    // system, and POSIX replaces an existing target in one step.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        Debug::LogError("[PlayerPrefs] cannot replace " + target.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    // Cleared once the new file is in place: from here the disk matches values_ and there is
    // nothing left to set aside.
    loadFailed_ = false;
    dirty_ = false;
    return true;
}

PlayerPrefsStore& PlayerPrefs::store() { return World::Current().Get<PlayerPrefsStore>(); }

}  // namespace Engine
