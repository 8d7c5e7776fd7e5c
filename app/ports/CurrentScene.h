#pragma once
// Which scene the scene switcher has loaded last, for the services below it that only need to
// know. The scene switcher provides it while it exists; without it no scene has been switched to.
namespace Ovani {

class ICurrentScene {
public:
    virtual ~ICurrentScene() = default;
    // The battle's root scene is the current one.
    virtual bool IsGameSceneRootCurrent() const = 0;
};

}  // namespace Ovani
