#pragma once
// Cutting a voice short, for a world whose battle sounds go through its own seam
// (IBattleSound): the seam's voice handles are its own. Without a seam the application's sound
// manager stops the voice.
#include <cstdint>

namespace Ovani::Battle::Ports {

class IBattleVoiceStop {
public:
    virtual ~IBattleVoiceStop() = default;
    // An ended or unknown voice is ignored.
    virtual void StopVoice(uint64_t voice) = 0;
};

}  // namespace Ovani::Battle::Ports
