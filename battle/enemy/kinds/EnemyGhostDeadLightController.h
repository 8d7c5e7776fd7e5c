#pragma once
// The lit lamp of a ghost wave: it rises into place over a switched-off lamp of its group,
// switches its light on and opens its light area (its child obstacle), whose light zone reveals
// the hidden ghosts it touches, until the enemies' next
// attack phase, when it dies.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "engine/math/AnimationCurve.h"

namespace Ovani::Battle {

class EnemyGhostDeadLightController final : public EnemyBaseController {
public:
    // The lit lamp's kind id (next to the switched-off lamp's).
    static constexpr int32_t kObjectId = 197;
    static constexpr ObjectID kLightZoneObstacle = ObjectID(204);
    static constexpr const char* kTemplateAddress = "enemy/ghostlighton";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    float appearTime = 1.0f;
    float appearTargetPosX = 1.0f;
    // The head's rise over the appearance (0..1 of the way).
    Engine::AnimationCurve curve = Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // The head's local position (the head is a part of the lamp's model).
    Engine::Vector3 lightHeadPosition{0.0f, 1.0f, 0.0f};
    Engine::Vector3 appearHeadStartPos, appearHeadEndPos;
    // Tuning of the asset: the radius of the light area's circle.
    float lightAreaCircleSize = 1.0f;
    // Its light is on, and its light area has been opened (its light zone made).
    bool isLightOn = false, isAreaOpened = false;
    // Its look with the light off and on: the shade in the attribute's colour, the head and the
    // filament in their own.
    struct LightMaterials {
        AttributeMaterials lightOff, lightOn;
        std::vector<Engine::Ref<Engine::Renderer>> attributeMeshList;
        std::shared_ptr<Engine::Material> lightHeadOff, lightHeadOn;
        Engine::Ref<Engine::Renderer> lightHeadMesh;
        std::shared_ptr<Engine::Material> lightFilamentOff, lightFilamentOn;
        Engine::Ref<Engine::Renderer> lightFilamentMesh;
    };
    LightMaterials materials;
    // It shows its "off" look until its light comes on.
    void InitAttributeMaterial() override;
    void SetLightMaterial(bool isOn);

    // The lamp dies at once (its animation may call it).
    void EndGhostLight();
    void UpdateObject(float deltaTime) override;
    std::string DigestState() const override;
    void ChangeInterruptedObjectState() override;

protected:
    void Start() override;
    void OnDestroy() override;
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void ExitAppear() override;

private:
    void LightOn();
    // Its head at the top, its light on and its area open, without the rise.
    void StandLit();
    void OpenLightArea();
    // Its light goes out: it dies.
    void GoOut();
    void NotifyGameStateInitEnemyAttack();
    void NotifyGameStateInitPlay();
    ChargeBoss::MomentHooks hooks_;
};

}  // namespace Ovani::Battle
