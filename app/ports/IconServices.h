#pragma once
// The out-game's shared pieces that outlive a scene and that the battle screen uses too: the card
// and item icon factories, the icon sprite loader, the card illustrations, the combo action icons
// and the stamps. The kit layer provides them; without it there is nothing to create or tear down.
#include "engine/loop/Task.h"

namespace Ovani {

class IIconServices {
public:
    virtual ~IIconServices() = default;
    // The card and item icon factories and the icon sprite loader, each only when it does not
    // exist yet.
    virtual Engine::Task<void> CreateFactories() = 0;
    // The stamp service (it needs the stored home schedule).
    virtual Engine::Task<void> CreateStampService() = 0;

    // Teardown, each of a service that may not exist (then nothing happens).
    virtual void DestroyCardIcon() = 0;
    virtual void DestroyItemIcon() = 0;
    virtual void DestroyIconSpriteLoader() = 0;
    virtual void DestroyStampManager() = 0;
    // Every card illustration.
    virtual void UnloadCardIllusts() = 0;
    // Leaving a scene: the card icon factory's sprites, the combo action icons.
    virtual void UnloadCardIconSprites() = 0;
    virtual void UnloadComboActionIcons() = 0;
};

}  // namespace Ovani
