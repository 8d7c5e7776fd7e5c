#pragma once
// The one road from the program to audio output: four players (BGM, SE, Voice, Bgs), one sound
// object per started cue, and once per frame the master volume, object volume, pan, effect send
// and band-pass sweeps pushed into the middleware. A playing BGM's user data gives its tempo
// section; its Bar and Beat events are raised through the controller's tempo event.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sound/SoundObject.h"
#include "app/sound/SoundParameter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Component.h"

namespace Framework::Sound {

using SoundObjectPtr = std::shared_ptr<SoundObject>;
using SoundObjectBGMPtr = std::shared_ptr<SoundObjectBGM>;

class SoundController : public Engine::Component {};

class SoundPlayerBase : public Engine::CuePlayer {
public:
    SoundPlayerBase(SoundType type, Engine::AudioEngine& engine) : Engine::CuePlayer(engine), type(type) {}
    virtual ~SoundPlayerBase() = default;

    SoundType type;
    std::vector<SoundObjectPtr> soundObjectLists;
    float masterVolume = 1.0f;
    // The named controls of the middleware category this player's sounds belong to. They are
    // the category's, not a playback's: every playback hears them from its start on, and the
    // per-frame reset of the player's own parameters leaves them in place.
    std::map<std::string, float> categoryControls;
    float MasterVolume() const { return masterVolume; }

    virtual void UpdateVolumeAll(float volume);
    virtual void Tick(float) {}

    SoundObjectPtr PlayBase(const std::string& cueName, float volume, float pitch, float effectLevel) {
        return PlayBasePan(cueName, 0.0f, volume, pitch, effectLevel);
    }
    SoundObjectPtr PlayBasePan(const std::string& cueName, float pan, float volume, float pitch, float effectLevel);
    SoundObjectBGMPtr PlayBGMBase(const std::string& cueName, float volume, float pitch, float effectLevel) {
        return PlayBGMBasePan(cueName, 0.0f, volume, pitch, effectLevel);
    }
    SoundObjectBGMPtr PlayBGMBasePan(const std::string& cueName, float pan, float volume, float pitch,
                                     float effectLevel);
    void StopBase(const SoundObjectPtr& so, bool isForce);
    void StopBase(const std::string& cueName);
    void StopAll(float fadeTime);
    SoundObjectPtr Find(const std::string& cueName) const;
    bool IsPlaying(const std::string& cueName) const;
    bool IsPlaying(const SoundObjectPtr& so) const;
    bool IsPlaying() const;
    void SetPan(float pan) { Set3dPan(pan * 30.0f, 1.0f); }
    void UpdatePlayback(float deltaTime);
    // Puts the category's controls among the player's parameters, for the next start or apply.
    void ApplyCategoryControls();

protected:
    template <class Object>
    std::shared_ptr<Object> StartObject(const std::string& cueName, float pan, float volume, float pitch,
                                        float effectLevel);

public:
    // SE and Bgs: the control parameter, then a start at pan 0 and volume 1, applied at once.
    SoundObjectPtr PlayWithControl(const std::string& cueName, uint32_t controlId, float value);
};

class SoundPlayerBGM : public SoundPlayerBase {
public:
    explicit SoundPlayerBGM(Engine::AudioEngine& engine) : SoundPlayerBase(SoundType::BGM, engine) { AttachFader(); }
    SoundObjectBGMPtr Play(const std::string& cueName, float volume, float fadeTime, float pitch, float effectLevel);
    void Stop(const std::string& cueName, float fadeTime);
    void Stop(const SoundObjectBGMPtr& so);
    SoundObjectBGMPtr GetSoundObject(int index) const;
    void UpdateVolumeAll(float volume) override;
};

class SoundPlayerSE : public SoundPlayerBase {
public:
    explicit SoundPlayerSE(Engine::AudioEngine& engine, SoundType type = SoundType::SE)
        : SoundPlayerBase(type, engine) {}
    SoundObjectPtr Play(const std::string& cueName, float pitch, float volume, bool loop);
    SoundObjectPtr PlayPan(const std::string& cueName, float pan, float pitch, float volume, bool loop);
    void Stop(const SoundObjectPtr& so) { StopBase(so, true); }
};
class SoundPlayerVoice : public SoundPlayerSE {
public:
    explicit SoundPlayerVoice(Engine::AudioEngine& engine) : SoundPlayerSE(engine, SoundType::Voice) {}
};
class SoundPlayerBgs : public SoundPlayerSE {
public:
    explicit SoundPlayerBgs(Engine::AudioEngine& engine) : SoundPlayerSE(engine, SoundType::Bgs) {}
};

struct TimingSection {
    int startBar = 0, unitsPerBeat = 4, unitsPerBar = 16;
    double tempo = 150.0;
};
// Reads "startbar=0,beatunits=4,barunits=16,bpm=128"; parsing stops at the first bad piece and
// what was read before it stays in force.
TimingSection ParseTimingString(const std::optional<std::string>& userData);

class CueSoundController : public Engine::Component {
public:
    // The key the middleware decrypts sound and movie data with: a setting supplied with the
    // data (a build definition), never written to a log.
    static std::string DefaultDecrypterKey();
    std::string DecrypterKey = DefaultDecrypterKey();

    bool IsInit = false;
    std::function<void(SoundParameter&, CallBackTiming)> OnTempoEvent;
    std::unique_ptr<SoundPlayerBGM> playerBGM;
    std::unique_ptr<SoundPlayerSE> playerSE;
    std::unique_ptr<SoundPlayerVoice> playerVoice;
    std::unique_ptr<SoundPlayerBgs> playerBgs;

    float MasterBGMVolume = 1.0f, MasterSEVolume = 1.0f, MasterVoiceVolume = 1.0f, MasterBgsVolume = 1.0f;

    void Initialize();
    void Update() override;
    void Mute(bool mute);
    float GetMasterVolume(SoundType type) const;

    SoundObjectBGMPtr PlayBGM(const std::string& cueName, bool loop, float fadeTime);
    void StopBGM(const std::string& cueName, float fadeTime);
    void StopBGMAll(float fadeTime) { playerBGM->StopAll(fadeTime); }
    void SetBGMPitch(const std::string& cueName, float pitch);
    void SetBGMVolume(const std::string& cueName, float volume, float time);
    float GetBGMVolume(const std::string& cueName) const;
    bool IsPlayBGM(const std::string& cueName) const { return playerBGM->Find(cueName) != nullptr; }

    SoundObjectPtr PlaySEOneShotPan(const std::string& cueName, float pan, float pitch, float volume) {
        return playerSE->PlayBasePan(cueName, pan, volume, pitch, 0.0f);
    }
    SoundObjectPtr PlaySELoop(const std::string& cueName, float pan, float pitch, float volume) {
        return PlaySEOneShotPan(cueName, pan, pitch, volume);
    }
    void StopSE(const SoundObjectPtr& so) { playerSE->Stop(so); }
    void SetSEPan(const SoundObjectPtr& so, float pan) {
        if (so) so->Pan = pan;
    }
    void SetSEVolume(const SoundObjectPtr& so, float vol) {
        if (so) so->Volume = vol;
    }
    void SetControl(uint32_t controlId, float value) { playerSE->SetControl(controlId, value); }
    // A named control of a whole category (SE: every sound effect), playing ones included.
    void SetCategoryControl(SoundType category, const std::string& controlName, float value);
    SoundObjectPtr PlaySEWithControl(const std::string& cueName, uint32_t controlId, float value) {
        return playerSE->PlayWithControl(cueName, controlId, value);
    }
    bool IsPlaySE(const std::string& cueName) const { return playerSE->IsPlaying(cueName); }
    void StopSEAll(float fadeTime) { playerSE->StopAll(fadeTime); }
    SoundObjectPtr PlayVoicePan(const std::string& cueName, float pan, float pitch, float vol) {
        return playerVoice->PlayBasePan(cueName, pan, vol, pitch, 0.0f);
    }
    void StopVoice(const SoundObjectPtr& so) { playerVoice->Stop(so); }
    void StopVoiceAll(float fadeTime) { playerVoice->StopAll(fadeTime); }
    bool IsPlayVoice(const SoundObjectPtr& so) const { return playerVoice->IsPlaying(so); }
    SoundObjectPtr PlayBgsPan(const std::string& cueName, float pan, float pitch, float vol) {
        return playerBgs->PlayBasePan(cueName, pan, vol, pitch, 0.0f);
    }
    SoundObjectPtr PlayBgsWithControl(const std::string& cueName, uint32_t controlId, float value) {
        return playerBgs->PlayWithControl(cueName, controlId, value);
    }
    void StopBgs(const SoundObjectPtr& so) { playerBgs->Stop(so); }
    void StopBgsAll(float fadeTime) { playerBgs->StopAll(fadeTime); }

    void SetSection(const SoundObjectBGMPtr& so, int startBar, int mtBeat, int mtBar, double tempo);
    void ClearSection(const SoundObjectBGMPtr& so);
    std::optional<BGMTiming> JustTiming(const SoundObjectBGMPtr& so) const;
    float MusicalTime(const SoundObjectBGMPtr& so) const;
    void DestoryPlayers();
};

}  // namespace Framework::Sound
