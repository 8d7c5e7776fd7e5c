#pragma once
// The system sounds of the out-game's taps: each played once at volume 1 through the app's
// sound service when it is up. A world's listener hears every one as well, so a test or the
// main job's report can tell which sound a tap made.
#include <functional>

#include "app/AppSoundManager.h"

namespace Ovani::OutGame {

struct OutGameUISoundListener {
    std::function<void(SoundID)> onPlayed;
};

void PlayOutGameSE(SoundID id);

}  // namespace Ovani::OutGame
