#pragma once
// The out-game as the scene switcher leaves it. The out-game provides it; without it there is no
// out-game UI to dispose.
namespace Ovani {

class IOutGameScene {
public:
    virtual ~IOutGameScene() = default;
    // Disposes the out-game UI manager; false when there is none.
    virtual bool DisposeUI() = 0;
};

}  // namespace Ovani
