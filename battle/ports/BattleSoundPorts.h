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

}  // namespace Ovani::Battle::Ports
