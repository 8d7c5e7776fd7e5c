#pragma once
// The normal ball: the ball of every turn and the base of the special balls. Beside the ball's
// own rules it colours its particles by attribute, keeps a short history of its positions for a
// spiral trail and runs the skill panels its flight picked up, one per frame.
#include <vector>

#include "battle/field/BallBackPositionController.h"
#include "battle/field/BallBaseController.h"
#include "engine/math/Color.h"

namespace Engine {
class TrailRenderer;
}

namespace Ovani {

// The colours of one attribute's ball, all white until the template sets them.
struct BallMaterialColor {
    Engine::Color efx_fire_core{1, 1, 1, 1}, efx_firebtail{1, 1, 1, 1}, efx_fire_sphere{1, 1, 1, 1}, efx_fireb{1, 1, 1, 1},
        efx_fire_sphere_00{1, 1, 1, 1}, efx_twister_00{1, 1, 1, 1}, trailBGStart{1, 1, 1, 1}, trailBGEnd{1, 1, 1, 1},
        trailStart{1, 1, 1, 1}, trailEnd{1, 1, 1, 1};
};

// The ball's colour sets by attribute, set on the template.
class BallColorController : public Engine::Component {
public:
    BallMaterialColor materialColorRed, materialColorBlue, materialColorGreen, materialColorYellow, materialColorPurple;
};

// The ball's last positions, oldest first, kept to `maxListsCount`.
class BallSpiralController : public Engine::Component {
public:
    int maxListsCount = 10;
    std::vector<Engine::Vector3> positionLists;
    std::vector<float> timeLists;
    void AddPosition(const Engine::Vector3& newPosition, float time);
    void Awake() override { positionLists.clear(); }
};

class BallNormalController : public BallBaseController {
public:
    static constexpr const char* kTemplateAddress = "field/ball_normal";
    // The template of the normal ball: a body with its main collider, the visible `sphere` with
    // the sphere collider, and `parentRoot`.
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    // That body without its controller, for the kinds that build on the normal ball.
    static Engine::SceneObject* BuildBody(Engine::Scene& scene);

    BallMaterialColor materialColorDefault;
    Engine::Ref<BallColorController> ballColorController;
    Engine::Ref<BallSpiralController> ballSpiralController;
    float ballSpiralTimer = 0.0f;
    // What the particles show: the colour set applied last, and the base particles' speed.
    BallMaterialColor particleColor;
    float baseParticleSimulationSpeed = 0.1f;

    // The ball's two trails, the main one and the one behind it, from the template (either may be
    // missing).
    Engine::Ref<Engine::TrailRenderer> trailRenderer, trailRenderer2;
    // Shows or hides both trails: a special ball that draws its own look hides them in its
    // special moment and shows them again when the moment is cut short.
    void SetTrailsActive(bool active);
    void HideTrails() { SetTrailsActive(false); }
    void ShowTrails() { SetTrailsActive(true); }
    bool IsTrailsActive() const;
    void ForceDispScale(float scale, bool bTrail) override;

    void SetParticleColor(const BallMaterialColor& color) { particleColor = color; }
    void SetMaterialTexture(AttributeID attribute) override;
    void ClearTransfixCounter() override { BallBaseController::ClearTransfixCounter(); }

    void Awake() override;
    void Initialize() override;
    void UpdateObject(float deltaTime) override;
    void FixedUpdateObject(float deltaTime) override;

protected:
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
};

}  // namespace Ovani
