#pragma once
// The player's settings: master volumes, vibration, graphics quality, the side of the battle
// buttons, the full-stamina notification, the first-start flag and the easy player mode. They
// live in the device's local preferences only; nothing of them goes to the server.
#include <string>

namespace Ovani {

// The member name is the preference key.
enum class GameSettingsKey {
    Key_MasterBGMVolume = 0,
    Key_MasterSEVolume = 1,
    Key_MasterVoiceVolume = 2,
    Key_IsVibration = 3,
    Key_MasterBgsVolume = 4,
    Key_QualitySetting = 5,
    Key_IsInGameUILeft = 6,
    Key_IsNotifyStaminaRecover = 7,
    Key_IsInitialStartUp = 8,
    Key_IsEasyPlayerMode = 9,
};
const char* ToString(GameSettingsKey key);

// Booleans in the preference store, as the integers 1 and 0.
struct SaveUtil {
    // True only when the stored integer (or the default, when the key is missing) is exactly 1.
    static bool GetBool(const std::string& key, bool defalutValue);
    static void SetBool(const std::string& key, bool value);
};

class GameSettings {
public:
    float MasterBGMVolume = 1.0f;
    float MasterSEVolume = 1.0f;
    float MasterVoiceVolume = 1.0f;
    bool IsVibration = true;
    float MasterBgsVolume = 1.0f;
    int QualityNum = 2;
    bool IsInGameUILeft = true;
    bool IsNotifyStaminaRecover = true;
    bool IsInitialStartUp = false;
    bool IsEasyPlayerMode = true;

    // Each key missing from the store keeps the field's current value.
    void Load();
    // Writes every field; the store itself decides when its file is written.
    void Save() const;
};

}  // namespace Ovani
