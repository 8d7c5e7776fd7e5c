#pragma once
// The out-game's shared pieces that outlive a scene and that the battle screen uses too: the card
// and item icon factories, the icon sprite loader and the stamps. The kit layer provides them;
// without it there is nothing to create or tear down. (The battle's card illustrations and combo
// action icons are app/ports/BattleCardAssets.h.)
#include "engine/loop/Task.h"

namespace Ovani {

class IIconServices {
public:
    virtual ~IIconServices() = default;
    // The card and item icon factories and the icon sprite loader, each only when it does not
    // exist yet. False when one of them could not load its content (a failure already logged).
    virtual Engine::Task<bool> CreateFactories() = 0;
    // The stamp service (it needs the stored home schedule).
    virtual Engine::Task<void> CreateStampService() = 0;

    // Teardown, each of a service that may not exist (then nothing happens).
    virtual void DestroyCardIcon() = 0;
    virtual void DestroyItemIcon() = 0;
    virtual void DestroyIconSpriteLoader() = 0;
    virtual void DestroyStampManager() = 0;
    // Leaving the out-game: the card icon factory's sprites.
    virtual void UnloadCardIconSprites() = 0;
};

}  // namespace Ovani
