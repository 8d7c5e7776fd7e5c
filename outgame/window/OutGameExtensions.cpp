#include "outgame/window/OutGameExtensions.h"

namespace Ovani::OutGame {

// The animator is held by reference to the object, so a destroyed one reads as stopped.
Engine::Enumerator OutGameExtensions::WlidePlaying(Engine::Ref<Engine::SimpleAnimator> simpleAnimator) {
    co_yield nullptr;
    while (simpleAnimator && simpleAnimator->IsPlaying(0)) co_yield nullptr;
}

}  // namespace Ovani::OutGame
