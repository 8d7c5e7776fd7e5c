/*
 * Checks how the settings travel between their fields, the preference store and the file on disk.
 * Each test runs in its own world with a fresh temporary directory as the application root, so no
 * stored value leaks from one test to another. Save moves fields into the store, PlayerPrefs::Save
 * writes the file, and Load copies back only the keys it finds.
 */
#include "app/settings/GameSettings.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/PlayerPrefs.h"

namespace {

using Ovani::GameSettings;
using Engine::PlayerPrefs;

class GameSettingsTest : public ::testing::Test {
protected:
    GameSettingsTest() : scope_(world_) {
        // mkdtemp overwrites the six X characters in place, so it needs this writable string; the
        // path copies the result before the string ends.
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-settings-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        world_.Get<Engine::ApplicationState>().SetRoot(root_);
    }
    ~GameSettingsTest() override {
        // With an error code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // Must stay declared before the scope, which is constructed from it and destroyed first.
    Engine::World world_;
    Engine::World::Scope scope_;
    std::filesystem::path root_;
};

TEST_F(GameSettingsTest, AnEmptyStoreReadsTheDefaults) {
    GameSettings s;
    s.Load();
    EXPECT_FLOAT_EQ(s.MasterBGMVolume, 1.0f);
    EXPECT_FLOAT_EQ(s.MasterSEVolume, 1.0f);
    EXPECT_FLOAT_EQ(s.MasterVoiceVolume, 1.0f);
    EXPECT_FLOAT_EQ(s.MasterBgsVolume, 1.0f);
    EXPECT_TRUE(s.IsVibration);
    EXPECT_EQ(s.QualityNum, 2);
    EXPECT_TRUE(s.IsInGameUILeft);
    EXPECT_TRUE(s.IsNotifyStaminaRecover);
    EXPECT_FALSE(s.IsInitialStartUp);
    EXPECT_TRUE(s.IsEasyPlayerMode);
}

TEST_F(GameSettingsTest, SaveWritesEveryKeyAndLoadReadsItBackThroughTheFile) {
    GameSettings s;
    // The values chosen here differ from the defaults, so fields that Load failed to fill would
    // show up.
    s.MasterBGMVolume = 0.25f;
    s.MasterBgsVolume = 0.5f;
    s.IsVibration = false;
    s.QualityNum = 0;
    s.IsInitialStartUp = true;
    s.IsEasyPlayerMode = false;
    s.Save();
    ASSERT_TRUE(PlayerPrefs::Save());
    // Drops the values in memory, so the checks below read what reached the file.
    PlayerPrefs::store().Reload();

    // The fallback 7 is neither 0 nor 1, so a missing key fails the check.
    EXPECT_EQ(PlayerPrefs::GetInt("Key_IsVibration", 7), 0) << "booleans are stored as integers";
    EXPECT_EQ(PlayerPrefs::GetInt("Key_IsInitialStartUp", 7), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Key_QualitySetting", 7), 0) << "the quality's key is not its field name";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Key_MasterBgsVolume", 7.0f), 0.5f);

    GameSettings read;
    read.Load();
    EXPECT_FLOAT_EQ(read.MasterBGMVolume, 0.25f);
    EXPECT_FLOAT_EQ(read.MasterBgsVolume, 0.5f);
    EXPECT_FALSE(read.IsVibration);
    EXPECT_EQ(read.QualityNum, 0);
    EXPECT_TRUE(read.IsInitialStartUp);
    EXPECT_FALSE(read.IsEasyPlayerMode);
    EXPECT_TRUE(read.IsInGameUILeft);
}

TEST_F(GameSettingsTest, BooleansAreTrueOnlyForOneAndMissingKeysKeepTheFields) {
    PlayerPrefs::SetInt("Key_IsInGameUILeft", 2);
    PlayerPrefs::SetFloat("Key_MasterSEVolume", 0.75f);
    GameSettings s;
    s.IsNotifyStaminaRecover = false;  // changed in memory, never saved
    // Also not the default, which is 2: Load must leave a field without a key as it is, not reset
    // it.
    s.QualityNum = 1;
    s.Load();
    EXPECT_FALSE(s.IsInGameUILeft) << "another writer's 2 is not true";
    EXPECT_FLOAT_EQ(s.MasterSEVolume, 0.75f);
    EXPECT_FALSE(s.IsNotifyStaminaRecover);
    EXPECT_EQ(s.QualityNum, 1);
    EXPECT_TRUE(Ovani::SaveUtil::GetBool("missing", true));
    EXPECT_FALSE(Ovani::SaveUtil::GetBool("missing", false));
}

}  // namespace
