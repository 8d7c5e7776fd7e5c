#pragma once
// The sounds of the battle: its field objects', characters' and cards' one-shots and voices, the
// stadium's ambience and the battle music. Each goes to the world's seam when it has one, else to
// the application's sound manager through AppBattleSound, the one place the battle reaches it.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppSoundManager.h"
#include "battle/ports/BattleSoundPorts.h"

namespace Ovani::Battle {

// A voice that may still be playing.
struct VoiceHandle {
    uint64_t id = 0;
    AppSoundManager::SoundObjectPtr sound;
    explicit operator bool() const { return id != 0 || sound != nullptr; }
};

void PlaySE(SoundID soundId, float volume, float pan = 0.0f);
// Nothing for an empty cue.
VoiceHandle PlayVoice(const std::string& cueName, float pan = 0.0f);
bool IsPlayVoice(const VoiceHandle& voice);
// The music fades out; an ambient sound starts under the battle.
void StopBGM(float fadeTime);
void PlayBgs(SoundID soundId, float volume);
// The battle music by cue (false when the cue does not exist) and its volume.
bool PlayBGM(const std::string& cueName, bool loop, float fadeTime);
void SetBGMVolume(const std::string& cueName, float volume, float time);
bool IsPlayBGM(const std::string& cueName);
float GetBGMVolume(const std::string& cueName);
void StopBGM(const std::string& cueName, float fadeTime);
// A sound that loops until it is stopped (0: nothing plays); stopping 0 does nothing.
uint64_t PlaySELoop(SoundID soundId);
void StopSELoop(uint64_t loop);
// A playing loop's own volume (0 for 0 or a loop that has ended), and a change of it.
float GetSELoopVolume(uint64_t loop);
void SetSELoopVolume(uint64_t loop, float volume);
void SetSEControl(const std::string& controlName, float value);

// The application's sound manager behind the battle's seams: used when the world provides none.
// Nothing plays while the manager does not exist or has no controller.
class AppBattleSound final : public Ports::IBattleSound, public Ports::IBattleAmbience, public Ports::IBattleMusic {
public:
    void PlaySEOneShot(SoundID soundId, float pan, float volume) override;
    uint64_t PlayVoice(const std::string& cueName, float pan) override;
    bool IsPlayVoice(uint64_t voice) const override;
    void StopBGM(float fadeTime) override;
    void PlayBgs(SoundID soundId, float volume) override;
    bool PlayBGM(const std::string& cueName, bool loop, float fadeTime) override;
    void SetBGMVolume(const std::string& cueName, float volume, float time) override;
    bool IsPlayBGM(const std::string& cueName) const override;
    float GetBGMVolume(const std::string& cueName) const override;
    void StopBGM(const std::string& cueName, float fadeTime) override;
    uint64_t PlaySELoop(SoundID soundId) override;
    void StopSELoop(uint64_t loop) override;
    float GetSELoopVolume(uint64_t loop) const override;
    void SetSELoopVolume(uint64_t loop, float volume) override;
    void SetSEControl(const std::string& controlName, float value) override;

    // The voice's sound object behind a handle this returned.
    using SoundObjectPtr = AppSoundManager::SoundObjectPtr;
    SoundObjectPtr Voice(uint64_t voice) const;

private:
    uint64_t Keep(SoundObjectPtr sound);
    uint64_t next_ = 0;
    // Handles of the voices and loops still held, newest last; a handle is dropped when its
    // loop stops, and voices are kept only while few (they end by themselves).
    std::vector<std::pair<uint64_t, SoundObjectPtr>> held_;
};

}  // namespace Ovani::Battle
