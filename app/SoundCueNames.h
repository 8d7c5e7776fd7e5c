#pragma once
// Whether a sound id has a cue of the sound project's names or only its number, asked without
// making the name: the battle asks it for every sound effect it plays.
#include <cstdint>

namespace Ovani {

enum class SoundID : int32_t;

// True when CueNameOf(id) is the id's number (no cue name is known for it).
bool CueNameIsItsNumber(SoundID id);

}  // namespace Ovani
