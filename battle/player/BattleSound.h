#pragma once
// The sounds of the battle's characters and cards: to the world's sound seam when it has one,
// else to the application's sound manager.
#include <cstdint>
#include <memory>
#include <string>

#include "app/AppSoundManager.h"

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

}  // namespace Ovani::Battle
