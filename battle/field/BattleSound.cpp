/*
 * Routes the battle's sound calls to one of two backends, so callers need not know which one
 * plays. The free functions look for a port in the current world at each call and otherwise use
 * AppBattleSound, which forwards to the application's sound manager. Voices and loops started
 * there are held in one list under a number, and 0 stands for no sound. A loop's number means
 * something only to the backend that gave it, so the world's choice of port must not change while
 * a loop runs.
 */
#include "battle/field/BattleSound.h"

#include <algorithm>
#include <string>

#include "app/AppSoundManagerPresence.h"
#include "app/SoundCueNames.h"
#include "engine/core/Coverage.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

namespace {

// One per world, as the world's other services: the sounds it holds belong to that world's
// sound manager.
AppBattleSound& App() { return Engine::World::Current().Get<AppBattleSound>(); }

// A seam, not a port the battle lacks: without one the application's sound manager plays.
template <class Port>
Port& Seam() {
    // Looked up for each port type on its own, so a world may bring its own music and leave the
    // ambience to the application. Port must be one of the interfaces AppBattleSound implements,
    // or the fallback below does not compile.
    if (auto* seam = Engine::World::Current().FindOptional<Port>()) return *seam;
    return App();
}

// Null when no manager is awake, there is no instance or it has no controller. Callers test for
// that and drop the sound quietly, so a battle runs the same without audio.
AppSoundManager* Manager() {
    // A world without a manager (a battle built on its own) would search every scene for one on
    // every sound.
    if (!AnyAppSoundManagerAwake()) return nullptr;
    auto* sound = AppSoundManager::Instance();
    return sound && sound->soundController ? sound : nullptr;
}

}  // namespace

void PlaySE(SoundID soundId, float volume, float pan) {
    // The battle's own sound effects have no cue of the sound project's names here, so the cue
    // controller never counts them: the coverage counts them by their id as they are asked for.
    const auto id = static_cast<int32_t>(soundId);
    if (CueNameIsItsNumber(soundId)) Engine::Coverage::NoteNumberInCurrent(Engine::Coverage::Family::Sound, id);
    // The port takes pan before volume, the reverse of this function. Both are floats, so a swap
    // would compile unnoticed.
    Seam<Ports::IBattleSound>().PlaySEOneShot(soundId, pan, volume);
}

// Fills one side of the handle: id when a seam plays the voice, sound when the application does. A
// seam that answers 0 leaves the handle empty, with no second try through the application.
VoiceHandle PlayVoice(const std::string& cueName, float pan) {
    VoiceHandle handle;
    if (cueName.empty()) return handle;
    auto* seam = Engine::World::Current().FindOptional<Ports::IBattleSound>();
    if (seam) {
        handle.id = seam->PlayVoice(cueName, pan);
    } else if (const uint64_t id = App().PlayVoice(cueName, pan)) {
        // The number is exchanged for the sound object at once, so IsPlayVoice can ask the manager
        // directly and does not depend on the entry staying in held_.
        handle.sound = App().Voice(id);
    }
    return handle;
}

// A nonzero id came from a seam, so only a seam is asked about it; if the world has none now, the
// voice counts as not playing. An empty handle falls through to false.
bool IsPlayVoice(const VoiceHandle& voice) {
    if (voice.id != 0) {
        auto* seam = Engine::World::Current().FindOptional<Ports::IBattleSound>();
        return seam && seam->IsPlayVoice(voice.id);
    }
    auto* sound = Manager();
    return voice.sound && sound && sound->IsPlayVoice(voice.sound);
}

void StopBGM(float fadeTime) { Seam<Ports::IBattleAmbience>().StopBGM(fadeTime); }
void PlayBgs(SoundID soundId, float volume) { Seam<Ports::IBattleAmbience>().PlayBgs(soundId, volume); }
bool PlayBGM(const std::string& cueName, bool loop, float fadeTime) {
    return Seam<Ports::IBattleMusic>().PlayBGM(cueName, loop, fadeTime);
}
void SetBGMVolume(const std::string& cueName, float volume, float time) {
    Seam<Ports::IBattleMusic>().SetBGMVolume(cueName, volume, time);
}
bool IsPlayBGM(const std::string& cueName) { return Seam<Ports::IBattleMusic>().IsPlayBGM(cueName); }
float GetBGMVolume(const std::string& cueName) { return Seam<Ports::IBattleMusic>().GetBGMVolume(cueName); }
void StopBGM(const std::string& cueName, float fadeTime) { Seam<Ports::IBattleMusic>().StopBGM(cueName, fadeTime); }
uint64_t PlaySELoop(SoundID soundId) { return Seam<Ports::IBattleMusic>().PlaySELoop(soundId); }
void StopSELoop(uint64_t loop) {
    if (loop != 0) Seam<Ports::IBattleMusic>().StopSELoop(loop);
}
float GetSELoopVolume(uint64_t loop) { return loop != 0 ? Seam<Ports::IBattleMusic>().GetSELoopVolume(loop) : 0.0f; }
void SetSELoopVolume(uint64_t loop, float volume) {
    if (loop != 0) Seam<Ports::IBattleMusic>().SetSELoopVolume(loop, volume);
}
void SetSEControl(const std::string& controlName, float value) { Seam<Ports::IBattleMusic>().SetSEControl(controlName, value); }

// --- the application's sound manager -----------------------------------------------------------

void AppBattleSound::PlaySEOneShot(SoundID soundId, float pan, float volume) {
    if (auto* sound = Manager(); sound && AppSoundManager::IsInit()) sound->PlaySEOneShotPan(soundId, pan, 0.0f, volume);
}

uint64_t AppBattleSound::PlayVoice(const std::string& cueName, float pan) {
    auto* sound = Manager();
    // One-shots and voices also need IsInit; music, ambience and loops ask only for the manager
    // and its controller.
    if (!sound || !AppSoundManager::IsInit()) return 0;
    return Keep(sound->PlayVoicePan(cueName, pan, 0.0f, 1.0f));
}

bool AppBattleSound::IsPlayVoice(uint64_t voice) const {
    auto* sound = Manager();
    const auto so = Voice(voice);
    return sound && so && sound->IsPlayVoice(so);
}

void AppBattleSound::StopBGM(float fadeTime) {
    if (auto* sound = Manager()) sound->StopBGM(fadeTime);
}

void AppBattleSound::PlayBgs(SoundID soundId, float volume) {
    if (auto* sound = Manager()) sound->PlayBgs(soundId, volume);
}

bool AppBattleSound::PlayBGM(const std::string& cueName, bool loop, float fadeTime) {
    auto* sound = Manager();
    return sound && sound->PlayBGM(cueName, loop, fadeTime) != nullptr;
}

void AppBattleSound::SetBGMVolume(const std::string& cueName, float volume, float time) {
    if (auto* sound = Manager()) sound->SetBGMVolume(cueName, volume, time);
}

bool AppBattleSound::IsPlayBGM(const std::string& cueName) const {
    auto* sound = Manager();
    return sound && sound->IsPlayBGM(cueName);
}

float AppBattleSound::GetBGMVolume(const std::string& cueName) const {
    auto* sound = Manager();
    // The volume is asked for only while the cue plays, so a cue that is not playing reads as 0.
    return sound && sound->IsPlayBGM(cueName) ? sound->GetBGMVolume(cueName) : 0.0f;
}

void AppBattleSound::StopBGM(const std::string& cueName, float fadeTime) {
    if (auto* sound = Manager()) sound->StopBGM(cueName, fadeTime);
}

uint64_t AppBattleSound::PlaySELoop(SoundID soundId) {
    auto* sound = Manager();
    if (!sound) return 0;
    return Keep(sound->PlaySELoop(soundId, 0.0f, 0.0f, 1.0f));
}

// The entry is dropped even when no manager is there to stop the sound, so the number is spent
// either way and a second stop finds nothing. Voices share the list, so a voice's number would be
// stopped here too.
void AppBattleSound::StopSELoop(uint64_t loop) {
    const auto it = std::find_if(held_.begin(), held_.end(), [&](const auto& h) { return h.first == loop; });
    if (it == held_.end()) return;
    if (auto* sound = Manager()) sound->StopSE(it->second);
    held_.erase(it);
}

float AppBattleSound::GetSELoopVolume(uint64_t loop) const {
    const SoundObjectPtr sound = Voice(loop);
    return sound ? sound->Volume : 0.0f;
}

void AppBattleSound::SetSELoopVolume(uint64_t loop, float volume) {
    // Writes straight to the held sound object without going through the manager; a number no
    // longer in the list is ignored.
    if (const SoundObjectPtr sound = Voice(loop)) sound->Volume = volume;
}

void AppBattleSound::SetSEControl(const std::string& controlName, float value) {
    if (auto* sound = Manager()) sound->SetSEControl(controlName, value);
}

// Finds loops as well as voices, since both are kept in held_; an unknown number gives null.
AppBattleSound::SoundObjectPtr AppBattleSound::Voice(uint64_t voice) const {
    const auto it = std::find_if(held_.begin(), held_.end(), [&](const auto& h) { return h.first == voice; });
    return it == held_.end() ? nullptr : it->second;
}

uint64_t AppBattleSound::Keep(SoundObjectPtr sound) {
    if (!sound) return 0;
    // Sounds that have ended are let go.
    std::erase_if(held_, [](const auto& h) { return !h.second || h.second->IsRemoved(); });
    // Counting up before use makes the first number 1 and keeps 0 free for failure. Numbers are
    // not reused: once voice 1 has ended and been dropped, the next sound gets 2, and a late
    // question about 1 finds nothing instead of a stranger's sound.
    held_.emplace_back(++next_, std::move(sound));
    return next_;
}

}  // namespace Ovani::Battle
