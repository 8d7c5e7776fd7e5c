#pragma once
// The game's one entry point for sound: music, effects, voices and ambient sounds by generated
// identifier or by cue name, at the player's master volumes, with the music's tempo events.
// It forwards to the sound controller on its scene object and remembers the BGM started last.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sound/CueSoundController.h"
#include "framework/SingletonComponent.h"

namespace Ovani {

class GameSettings;

// Music cues. The member name is the cue name; the value is never used for playback. The full
// member list comes with the sound data; these are the members the program itself names.
enum class BGMID : int32_t {
    Invalid = 0,
    bgm_home_noon = 1,
    bgm_home_night = 2,
    bgm_title = 43,
    bgm_gacha = 46,
    bgm_home_noon_xmas = 57,
    bgm_home_night_xmas = 58,
    bgm_stg_clear = 10000,
};

// Effect, voice and ambient cues, named and numbered by kind: se_ 70.., me_ 80005.., bgs_
// 500000.., vch_ 1000000.., comic and tutorial dialog sounds 9000000...
enum class SoundID : int32_t {
    Invalid = 0,
    se_sys_tap01 = 70,
    se_sys_cancel = 71,
    se_sys_tap02 = 72,
    se_sys_footer = 77,
    se_sliding = 20001,
    se_vorch_shot = 20004,
    se_normal_shot = 20005,
    se_swing_miss = 20006,
    se_foot_man_beach = 20010,
    se_btl_card_come = 40000,
    se_btl_card_get = 40002,
    se_serve_shot_guide = 70000,
    se_serve_cancel = 70002,
    se_sp_gauge_max = 70010,
    se_change_clap_gd = 80003,
    se_wave_clear = 80004,
    se_stg_clear = 80006,
    se_lose = 80007,
    se_continue = 80009,
    se_game_over = 80010,
    se_phase_player_turn = 80011,
    se_phase_last_challenge = 80012,
    se_phase_enemy_turn = 80013,
    se_warning = 80014,
    se_change_bumps_gd = 80019,
    bgs_stadium_aud_skill_normal = 500001,
    bgs_stadium_aud_skill_last = 500002,
    bgs_stadium_aud_wave_clear = 500006,
    bgs_stadium_aud_stg_end = 500007,
    bgs_stadium_aud_result_win_loop = 500009,
    bgs_stadium_aud_bad = 500010,
    manga_read_start = 9000000,
    manga_read_end = 9000001,
    ingame_tutorial_dialog_in = 9000002,
    ingame_tutorial_dialog_out = 9000003,
};

// The cue name of an identifier: its member name, or for a value that is no member its decimal
// digits (which name no cue, so nothing plays).
std::string CueNameOf(BGMID id);
std::string CueNameOf(SoundID id);

class AppSoundManager : public Framework::SingletonComponent<AppSoundManager> {
public:
    using SoundObjectPtr = Framework::Sound::SoundObjectPtr;
    using SoundObjectBGMPtr = Framework::Sound::SoundObjectBGMPtr;
    using TempoHandler = std::function<void(Framework::Sound::SoundParameter&, Framework::Sound::CallBackTiming)>;
    // A subscription's identity: the same object added twice is delivered twice and removed one
    // at a time.
    using TempoCallback = std::shared_ptr<const TempoHandler>;
    static TempoCallback MakeTempoCallback(TempoHandler handler) {
        return std::make_shared<const TempoHandler>(std::move(handler));
    }

    // Set on the scene object, not made by code; it may go before this manager does.
    Engine::Ref<Framework::Sound::CueSoundController> soundController;
    // The application's settings (the application object sets it); defaults when none.
    const GameSettings* settings = nullptr;
    SoundObjectBGMPtr currentBGMObject;

    static bool IsInit();
    static void Initialize();

    void Awake() override;
    void OnDestroy() override;

    SoundObjectBGMPtr PlayBGM(BGMID bgmID, bool loop, float fadeTime) { return PlayBGM(CueNameOf(bgmID), loop, fadeTime); }
    SoundObjectBGMPtr PlayBGM(const std::string& cueName, bool loop, float fadeTime);
    void StopBGM(float fadeTime);
    void StopBGM(BGMID bgmID, float fadeTime) { StopBGM(CueNameOf(bgmID), fadeTime); }
    void StopBGM(const std::string& cueName, float fadeTime) { soundController->StopBGM(cueName, fadeTime); }
    bool IsPlayBGM(BGMID bgmID) const { return IsPlayBGM(CueNameOf(bgmID)); }
    bool IsPlayBGM(const std::string& cueName) const { return soundController->IsPlayBGM(cueName); }
    void StopBGMAll(float fadeTime) { soundController->StopBGMAll(fadeTime); }
    void SetBGMPitch(SoundID id, float pitch) { soundController->SetBGMPitch(CueNameOf(id), pitch); }
    void SetBGMVolume(SoundID id, float volume, float time) { SetBGMVolume(CueNameOf(id), volume, time); }
    void SetBGMVolume(const std::string& cueName, float volume, float time) {
        soundController->SetBGMVolume(cueName, volume, time);
    }
    float GetBGMVolume(SoundID id) const { return GetBGMVolume(CueNameOf(id)); }
    float GetBGMVolume(const std::string& cueName) const { return soundController->GetBGMVolume(cueName); }
    float GetCurrentBGMVolume() const;

    SoundObjectPtr PlaySEOneShot(SoundID id, float vol) { return PlaySEOneShotPan(CueNameOf(id), 0, 0, vol); }
    SoundObjectPtr PlaySEOneShotPitch(SoundID id, float pitch, float vol) {
        return PlaySEOneShotPan(CueNameOf(id), 0, pitch, vol);
    }
    SoundObjectPtr PlaySEOneShotPan(SoundID id, float pan, float pitch, float vol) {
        return PlaySEOneShotPan(CueNameOf(id), pan, pitch, vol);
    }
    SoundObjectPtr PlaySEOneShot(const std::string& cueName, float vol) { return PlaySEOneShotPan(cueName, 0, 0, vol); }
    SoundObjectPtr PlaySEOneShotPitch(const std::string& cueName, float pitch, float vol) {
        return PlaySEOneShotPan(cueName, 0, pitch, vol);
    }
    SoundObjectPtr PlaySEOneShotPan(const std::string& cueName, float pan, float pitch, float vol) {
        return soundController->PlaySEOneShotPan(cueName, pan, pitch, vol);
    }
    SoundObjectPtr PlaySELoop(SoundID id, float pan, float pitch, float vol) {
        return PlaySELoop(CueNameOf(id), pan, pitch, vol);
    }
    SoundObjectPtr PlaySELoop(const std::string& cueName, float pan, float pitch, float vol) {
        return soundController->PlaySELoop(cueName, pan, pitch, vol);
    }
    SoundObjectPtr PlaySEWithControl(SoundID id, uint32_t controlId, float value) {
        return PlaySEWithControl(CueNameOf(id), controlId, value);
    }
    SoundObjectPtr PlaySEWithControl(const std::string& cueName, uint32_t controlId, float value) {
        return soundController->PlaySEWithControl(cueName, controlId, value);
    }
    bool IsPlaySE(SoundID id) const { return IsPlaySE(CueNameOf(id)); }
    bool IsPlaySE(const std::string& cueName) const { return soundController->IsPlaySE(cueName); }
    void StopSE(const SoundObjectPtr& so) {
        if (so) soundController->StopSE(so);
    }
    // Stops every effect at once: the fade time is not passed on.
    void StopSEAll(float fadeTime);
    void SetSEPan(const SoundObjectPtr& so, float pan) {
        if (so) soundController->SetSEPan(so, pan);
    }
    void SetSEVolume(const SoundObjectPtr& so, float vol) {
        if (so) soundController->SetSEVolume(so, vol);
    }
    // The named control of the "SE" category: every sound effect, playing or started later.
    void SetSEControl(const std::string& controlName, float value) {
        soundController->SetCategoryControl(Framework::Sound::SoundType::SE, controlName, value);
    }

    SoundObjectPtr PlayVoice(SoundID id, float vol) { return PlayVoicePan(CueNameOf(id), 0, 0, vol); }
    SoundObjectPtr PlayVoicePitch(SoundID id, float pitch, float vol) { return PlayVoicePan(CueNameOf(id), 0, pitch, vol); }
    SoundObjectPtr PlayVoicePan(SoundID id, float pan, float pitch, float vol) {
        return PlayVoicePan(CueNameOf(id), pan, pitch, vol);
    }
    SoundObjectPtr PlayVoice(const std::string& cueName, float vol) { return PlayVoicePan(cueName, 0, 0, vol); }
    SoundObjectPtr PlayVoicePitch(const std::string& cueName, float pitch, float vol) {
        return PlayVoicePan(cueName, 0, pitch, vol);
    }
    SoundObjectPtr PlayVoicePan(const std::string& cueName, float pan, float pitch, float vol) {
        return soundController->PlayVoicePan(cueName, pan, pitch, vol);
    }
    void StopVoice(const SoundObjectPtr& so) {
        if (so) soundController->StopVoice(so);
    }
    bool IsPlayVoice(const SoundObjectPtr& so) const { return so && soundController->IsPlayVoice(so); }

    SoundObjectPtr PlayBgs(SoundID id, float vol) { return PlayBgsPan(CueNameOf(id), 0, 0, vol); }
    SoundObjectPtr PlayBgsPitch(SoundID id, float pitch, float vol) { return PlayBgsPan(CueNameOf(id), 0, pitch, vol); }
    SoundObjectPtr PlayBgsPan(SoundID id, float pan, float pitch, float vol) {
        return PlayBgsPan(CueNameOf(id), pan, pitch, vol);
    }
    SoundObjectPtr PlayBgs(const std::string& cueName, float vol) { return PlayBgsPan(cueName, 0, 0, vol); }
    SoundObjectPtr PlayBgsPitch(const std::string& cueName, float pitch, float vol) {
        return PlayBgsPan(cueName, 0, pitch, vol);
    }
    SoundObjectPtr PlayBgsPan(const std::string& cueName, float pan, float pitch, float vol) {
        return soundController->PlayBgsPan(cueName, pan, pitch, vol);
    }
    SoundObjectPtr PlayBgsWithControl(const std::string& cueName, uint32_t controlId, float value) {
        return soundController->PlayBgsWithControl(cueName, controlId, value);
    }
    void StopBgs(const SoundObjectPtr& so) {
        if (so) soundController->StopBgs(so);
    }
    void StopBgsAll(float fadeTime);

    std::optional<Framework::Sound::BGMTiming> JustTiming(const SoundObjectBGMPtr& so) const;
    float MusicalTime(const SoundObjectBGMPtr& so) const;

    void AddTempoEvent(const TempoCallback& callback);
    void RemoveTempoEvent(const TempoCallback& callback);
    void ClearTempoEvent();

    float MasterBGMVolume() const { return soundController->MasterBGMVolume; }
    float MasterSEVolume() const { return soundController->MasterSEVolume; }
    float MasterVoiceVolume() const { return soundController->MasterVoiceVolume; }
    float MasterBgsVolume() const { return soundController->MasterBgsVolume; }
    void SetMasterBGMVolume(float v) { soundController->MasterBGMVolume = v; }
    void SetMasterSEVolume(float v) { soundController->MasterSEVolume = v; }
    void SetMasterVoiceVolume(float v) { soundController->MasterVoiceVolume = v; }
    void SetMasterBgsVolume(float v) { soundController->MasterBgsVolume = v; }

    // Copies the four master volumes of the settings into the controller; its players take them
    // on the next frame.
    void SetupMasterVolume();

private:
    void HookTempoEvents();

    std::vector<TempoCallback> tempoCallbacks_;
};

}  // namespace Ovani
