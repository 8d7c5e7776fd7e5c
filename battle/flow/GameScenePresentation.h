#pragma once
// The director's scene tone and event camera as one object: advanced once a frame by the
// director, which pushes the tone's colour to the scene while a change runs, and given to the
// world as the port through which the field's objects darken the scene for their performances.
#include <cstdint>

#include "battle/flow/GameSceneTone.h"
#include "battle/ports/StageEventPorts.h"
#include "engine/math/Color.h"

namespace Engine {
class Camera;
}

namespace Ovani {

class GameScenePresentation final : public BattlePorts::ISceneTone {
public:
    GameSceneTone tone;
    GameEventCamera eventCamera{nullptr, nullptr};

    // The event camera once the presentation objects have loaded (none: every call does
    // nothing), following the game camera.
    void SetUpEventCamera(Engine::Camera* event, Engine::Camera* game);
    // The frame: advances a running tone change and writes its colour to `filterColor`; the
    // colour stays as others set it while no change runs.
    void Update(float deltaTime, Engine::Color& filterColor);

    void StartDarkenOrLighten3DScene(float start, float end, float time, uint32_t bitType) override {
        tone.StartDarkenOrLighten3DScene(start, end, time, bitType);
    }
    void ResetDarkenOrLighten3DScene() override {
        tone.ResetDarkenOrLighten3DScene();
        isReset_ = true;
    }
    bool IsBusyDarkenOrLighten3DScene() const override { return tone.IsBusyDarkenOrLighten3DScene(); }
    void InitBGTone(float start, float end, float time, bool isForce) override { tone.InitBGTone(start, end, time, isForce); }
    bool StartLayerSelectiveEventCamera() override { return eventCamera.StartLayerSelectiveEventCamera(); }
    bool IsBusyLayerSelectiveEventCamera() const override { return eventCamera.IsBusyLayerSelectiveEventCamera(); }
    void EndLayerSelectiveEventCamera() override { eventCamera.EndLayerSelectiveEventCamera(); }

private:
    // A reset brings the normal colour back in the next frame.
    bool isReset_ = false;
};

}  // namespace Ovani
