#pragma once
// The battle as the scene switcher leaves it. The battle provides it; without it there is no
// battle to leave.
namespace Ovani {

class IBattleScene {
public:
    virtual ~IBattleScene() = default;
    // Raises the director's class-wide exit flag when a director exists.
    virtual void RaiseExitFlag() = 0;
    // Disposes the battle screen manager; false when there is none.
    virtual bool DisposeUI() = 0;
    // The battle's card resources.
    virtual void UnloadCardResources() = 0;
    // The director's teardown before its scene is destroyed, when it exists.
    virtual void TearDownDirector() = 0;
};

}  // namespace Ovani
