#pragma once
// The battle's sounds as a seam: when a world is given an implementation, the battle's one-shots
// and voices go to it instead of the application's sound manager (tests record them this way).
#include <cstdint>
#include <string>

namespace Ovani {
enum class SoundID : int32_t;
}

namespace Ovani::Battle::Ports {

class IBattleSound {
public:
    virtual ~IBattleSound() = default;
    // pan -1 (left) .. 1 (right).
    virtual void PlaySEOneShot(SoundID soundId, float pan, float volume) = 0;
    // A handle for IsPlayVoice; 0 when nothing plays (an empty or unknown cue).
    virtual uint64_t PlayVoice(const std::string& cueName, float pan) = 0;
    virtual bool IsPlayVoice(uint64_t voice) const = 0;
};

// The music and the stadium's ambient sound under the battle, as the same kind of seam.
class IBattleAmbience {
public:
    virtual ~IBattleAmbience() = default;
    virtual void StopBGM(float fadeTime) = 0;
    virtual void PlayBgs(SoundID soundId, float volume) = 0;
};

// The battle music by its cue, its volume under a performance, and the sounds that loop until
// they are stopped, as the same kind of seam: the director reaches the application's music only
// through it.
class IBattleMusic {
public:
    virtual ~IBattleMusic() = default;
    // False when the cue does not exist (nothing plays).
    virtual bool PlayBGM(const std::string& cueName, bool loop, float fadeTime) = 0;
    virtual void SetBGMVolume(const std::string& cueName, float volume, float time) = 0;
    virtual bool IsPlayBGM(const std::string& cueName) const = 0;
    // The cue's volume now (a fade moves it); 0 when it does not play.
    virtual float GetBGMVolume(const std::string& cueName) const = 0;
    virtual void StopBGM(const std::string& cueName, float fadeTime) = 0;
    // A handle for StopSELoop; 0 when nothing plays.
    virtual uint64_t PlaySELoop(SoundID soundId) = 0;
    virtual void StopSELoop(uint64_t loop) = 0;
    // A playing loop's own volume (1 as it starts; 0 for a handle that plays nothing), and a
    // change of it that lands at once.
    virtual float GetSELoopVolume(uint64_t loop) const = 0;
    virtual void SetSELoopVolume(uint64_t loop, float volume) = 0;
    // A named control of the sound effects, which the sound project's cues follow (a loop's
    // timbre, say): those playing take it at once, those started later from their start.
    virtual void SetSEControl(const std::string& controlName, float value) = 0;
};

}  // namespace Ovani::Battle::Ports
