#pragma once
// The battle's card pictures that outlive a battle scene: the card illustrations and the combo
// action icons. The battle layer provides it where its services are installed; without it there
// is nothing to create or unload.
#include "engine/loop/Task.h"

namespace Ovani {

class IBattleCardAssets {
public:
    virtual ~IBattleCardAssets() = default;
    // The card illustration service, only when it does not exist yet (a template that does not
    // load is logged and leaves none: the battle then shows no card pictures).
    virtual Engine::Task<void> CreateCardIllustService() = 0;
    // Every card illustration.
    virtual void UnloadCardIllusts() = 0;
    // Every combo action icon.
    virtual void UnloadComboActionIcons() = 0;
};

}  // namespace Ovani
