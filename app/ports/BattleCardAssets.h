#pragma once
// The battle's card pictures that outlive a battle scene: the card illustrations and the combo
// action icons. The battle layer provides it where its services are installed; without it there
// is nothing to unload.
namespace Ovani {

class IBattleCardAssets {
public:
    virtual ~IBattleCardAssets() = default;
    // Every card illustration.
    virtual void UnloadCardIllusts() = 0;
    // Every combo action icon.
    virtual void UnloadComboActionIcons() = 0;
};

}  // namespace Ovani
