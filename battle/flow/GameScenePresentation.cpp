#include "battle/flow/GameScenePresentation.h"

#include "engine/render/Camera.h"

namespace Ovani {

void GameScenePresentation::SetUpEventCamera(Engine::Camera* event, Engine::Camera* game) {
    eventCamera = GameEventCamera(event, game);
    // The event camera waits hidden until a performance starts it, with the game camera's view.
    eventCamera.UpdateEventCamera();
    if (event) eventCamera.SetActiveEventCamera(false);
}

void GameScenePresentation::Update(float deltaTime, Engine::Color& filterColor) {
    if (tone.IsBusyDarkenOrLighten3DScene()) {
        tone.UpdateDarkenOrLighten3DScene(deltaTime);
        filterColor = tone.filterColor();
    } else if (isReset_) {
        filterColor = tone.filterColor();
    }
    isReset_ = false;
}

}  // namespace Ovani
