/*
 * Plays a tap sound and then tells the current world's listener, which is informed even when the
 * sound service is not up.
 */
#include "outgame/window/OutGameUISound.h"

#include "engine/core/World.h"

namespace Ovani::OutGame {

void PlayOutGameSE(SoundID id) {
    if (AppSoundManager* sound = AppSoundManager::Instance(); sound && sound->soundController) sound->PlaySEOneShot(id, 1.0f);
    if (Engine::World* world = Engine::World::CurrentOrNull()) {
        if (auto* listener = world->FindOptional<OutGameUISoundListener>(); listener && listener->onPlayed) listener->onPlayed(id);
    }
}

}  // namespace Ovani::OutGame
