#pragma once
// Local preferences: ints, floats and strings by key, kept in one file under the persistent
// folder and written by Save (and when the application quits). A file that cannot be read is
// reported in the log and the store starts empty; the file stays as it is until the next Save,
// which first moves it aside as "<name>.corrupt". One store per world; PlayerPrefs is the
// current world's, as the game code calls it.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace Engine {

class World;

class PlayerPrefsStore {
public:
    explicit PlayerPrefsStore(World& world);
    ~PlayerPrefsStore();
    PlayerPrefsStore(const PlayerPrefsStore&) = delete;
    PlayerPrefsStore& operator=(const PlayerPrefsStore&) = delete;

    static constexpr const char* kFileName = "playerprefs.json";

    // A key stored with another type reads as the default, as on the device.
    int GetInt(const std::string& key, int defaultValue = 0);
    float GetFloat(const std::string& key, float defaultValue = 0.0f);
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file (through a temporary file, so a failed write leaves the old one); false
    // and an error in the log when it cannot.
    bool Save();

    // Where the file is; fixed at first use from the persistent folder.
    std::string path();
    // True when the file was there but could not be read.
    bool loadFailed() { EnsureLoaded(); return loadFailed_; }
    // Forgets unsaved changes and reads the file again.
    void Reload();

private:
    using Value = std::variant<int32_t, float, std::string>;
    void EnsureLoaded();
    void OnQuitting() { Save(); }

    World& world_;
    bool loaded_ = false;
    bool loadFailed_ = false;
    bool dirty_ = false;
    std::string path_;
    std::map<std::string, Value> values_;
};

struct PlayerPrefs {
    static PlayerPrefsStore& store();
    static int GetInt(const std::string& key, int defaultValue = 0) { return store().GetInt(key, defaultValue); }
    static float GetFloat(const std::string& key, float defaultValue = 0.0f) {
        return store().GetFloat(key, defaultValue);
    }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
        return store().GetString(key, defaultValue);
    }
    static void SetInt(const std::string& key, int value) { store().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { store().SetFloat(key, value); }
    static void SetString(const std::string& key, const std::string& value) { store().SetString(key, value); }
    static bool HasKey(const std::string& key) { return store().HasKey(key); }
    static void DeleteKey(const std::string& key) { store().DeleteKey(key); }
    static void DeleteAll() { store().DeleteAll(); }
    static bool Save() { return store().Save(); }
};

}  // namespace Engine
