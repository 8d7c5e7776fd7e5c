/*
 * Copies the settings between their fields and the device's preference store, with the
 * enumerators' names as keys. Booleans pass through SaveUtil, since they are stored as integers.
 * Load and Save name the same ten keys, so a new setting needs an enumerator, a case in ToString
 * and a line in both methods.
 */
#include "app/settings/GameSettings.h"

#include "engine/device/PlayerPrefs.h"

namespace Ovani {

// These strings are the keys under which values already lie on players' devices. After a change to
// one, Load no longer finds the old value and falls back to the field's default. A value outside
// the enumeration gives an empty string.
const char* ToString(GameSettingsKey key) {
    switch (key) {
        case GameSettingsKey::Key_MasterBGMVolume: return "Key_MasterBGMVolume";
        case GameSettingsKey::Key_MasterSEVolume: return "Key_MasterSEVolume";
        case GameSettingsKey::Key_MasterVoiceVolume: return "Key_MasterVoiceVolume";
        case GameSettingsKey::Key_IsVibration: return "Key_IsVibration";
        case GameSettingsKey::Key_MasterBgsVolume: return "Key_MasterBgsVolume";
        case GameSettingsKey::Key_QualitySetting: return "Key_QualitySetting";
        case GameSettingsKey::Key_IsInGameUILeft: return "Key_IsInGameUILeft";
        case GameSettingsKey::Key_IsNotifyStaminaRecover: return "Key_IsNotifyStaminaRecover";
        case GameSettingsKey::Key_IsInitialStartUp: return "Key_IsInitialStartUp";
        case GameSettingsKey::Key_IsEasyPlayerMode: return "Key_IsEasyPlayerMode";
    }
    return "";
}

bool SaveUtil::GetBool(const std::string& key, bool defalutValue) {
    // The default counts only when the key is missing: a stored 2 reads as false even if
    // defalutValue is true.
    return Engine::PlayerPrefs::GetInt(key, defalutValue ? 1 : 0) == 1;
}

void SaveUtil::SetBool(const std::string& key, bool value) { Engine::PlayerPrefs::SetInt(key, value ? 1 : 0); }

namespace {
using Engine::PlayerPrefs;
using K = GameSettingsKey;
}  // namespace

// Each field is passed as its own fallback. On a new GameSettings with an empty store QualityNum
// stays 2; on an object already changed to 1 it stays 1, not the initial 2.
void GameSettings::Load() {
    MasterBGMVolume = PlayerPrefs::GetFloat(ToString(K::Key_MasterBGMVolume), MasterBGMVolume);
    MasterSEVolume = PlayerPrefs::GetFloat(ToString(K::Key_MasterSEVolume), MasterSEVolume);
    MasterVoiceVolume = PlayerPrefs::GetFloat(ToString(K::Key_MasterVoiceVolume), MasterVoiceVolume);
    MasterBgsVolume = PlayerPrefs::GetFloat(ToString(K::Key_MasterBgsVolume), MasterBgsVolume);
    QualityNum = PlayerPrefs::GetInt(ToString(K::Key_QualitySetting), QualityNum);
    IsInGameUILeft = SaveUtil::GetBool(ToString(K::Key_IsInGameUILeft), IsInGameUILeft);
    IsVibration = SaveUtil::GetBool(ToString(K::Key_IsVibration), IsVibration);
    IsNotifyStaminaRecover = SaveUtil::GetBool(ToString(K::Key_IsNotifyStaminaRecover), IsNotifyStaminaRecover);
    IsInitialStartUp = SaveUtil::GetBool(ToString(K::Key_IsInitialStartUp), IsInitialStartUp);
    IsEasyPlayerMode = SaveUtil::GetBool(ToString(K::Key_IsEasyPlayerMode), IsEasyPlayerMode);
}

// Overwrites all ten keys, changed or not. Calling it on an object that was never loaded replaces
// the player's stored choices with the initial values, so Load has to come first.
void GameSettings::Save() const {
    PlayerPrefs::SetFloat(ToString(K::Key_MasterBGMVolume), MasterBGMVolume);
    PlayerPrefs::SetFloat(ToString(K::Key_MasterSEVolume), MasterSEVolume);
    PlayerPrefs::SetFloat(ToString(K::Key_MasterVoiceVolume), MasterVoiceVolume);
    PlayerPrefs::SetFloat(ToString(K::Key_MasterBgsVolume), MasterBgsVolume);
    PlayerPrefs::SetInt(ToString(K::Key_QualitySetting), QualityNum);
    SaveUtil::SetBool(ToString(K::Key_IsInGameUILeft), IsInGameUILeft);
    SaveUtil::SetBool(ToString(K::Key_IsVibration), IsVibration);
    SaveUtil::SetBool(ToString(K::Key_IsNotifyStaminaRecover), IsNotifyStaminaRecover);
    SaveUtil::SetBool(ToString(K::Key_IsInitialStartUp), IsInitialStartUp);
    SaveUtil::SetBool(ToString(K::Key_IsEasyPlayerMode), IsEasyPlayerMode);
}

}  // namespace Ovani
