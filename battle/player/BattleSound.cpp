/*
 * Routes battle sounds to a port of the current world, or to the application's sound manager when
 * the world has none. Effects and voices share one port; music and ambient sound use another. The
 * port is looked up at each call, so none is held from world to world.
 */
#include "battle/player/BattleSound.h"

#include "battle/ports/BattleSoundPorts.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

namespace {
Ports::IBattleSound* Seam() { return Engine::World::Current().Find<Ports::IBattleSound>(); }
}  // namespace

void PlaySE(SoundID soundId, float volume, float pan) {
    if (auto* seam = Seam()) {
        // Both targets take the pan before the volume, the reverse of this function's order.
        seam->PlaySEOneShot(soundId, pan, volume);
    } else if (auto* sound = AppSoundManager::Instance(); sound && AppSoundManager::IsInit()) {
        sound->PlaySEOneShotPan(soundId, pan, 0.0f, volume);
    }
}

VoiceHandle PlayVoice(const std::string& cueName, float pan) {
    VoiceHandle handle;
    if (cueName.empty()) return handle;
    if (auto* seam = Seam()) {
        handle.id = seam->PlayVoice(cueName, pan);
    } else if (auto* sound = AppSoundManager::Instance(); sound && AppSoundManager::IsInit()) {
        handle.sound = sound->PlayVoicePan(cueName, pan, 0.0f, 1.0f);
    }
    return handle;
}

bool IsPlayVoice(const VoiceHandle& voice) {
    // A nonzero id came from the port and is asked about only there; a voice of the sound manager
    // leaves id at 0 and carries its sound object instead.
    if (voice.id != 0) {
        auto* seam = Seam();
        return seam && seam->IsPlayVoice(voice.id);
    }
    auto* sound = AppSoundManager::Instance();
    return voice.sound && sound && sound->IsPlayVoice(voice.sound);
}

void StopBGM(float fadeTime) {
    if (auto* seam = Engine::World::Current().Find<Ports::IBattleAmbience>()) {
        seam->StopBGM(fadeTime);
    } else if (auto* sound = AppSoundManager::Instance(); sound && sound->soundController) {
        sound->StopBGM(fadeTime);
    }
}

void PlayBgs(SoundID soundId, float volume) {
    if (auto* seam = Engine::World::Current().Find<Ports::IBattleAmbience>()) {
        seam->PlayBgs(soundId, volume);
    } else if (auto* sound = AppSoundManager::Instance(); sound && sound->soundController) {
        sound->PlayBgs(soundId, volume);
    }
}

}  // namespace Ovani::Battle
