#pragma once
// The ghost's invisible body: a separate enemy, never hittable, that shows on the field while
// the ghost itself is hidden. The lamp's light touching it asks the room to reveal its ghost.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/ports/GhostLightPorts.h"
#include "engine/render/Renderer.h"

namespace Ovani::Battle {

struct GhostInvisibleInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "isVisible";
    // Its main renderer showed.
    bool isVisible = false;
    OVANI_RECORD(GhostInvisibleInterruptedData, Base<EnemyInterruptedData>(),
                 Field("isVisible", &GhostInvisibleInterruptedData::isVisible));
};

class EnemyGhostInvisibleController final : public WithKindRecord<EnemyBaseController, GhostInvisibleInterruptedData>, public BattlePorts::IGhostLightTarget {
public:
    static constexpr int32_t kObjectId = 194;
    static constexpr const char* kTemplateAddress = "enemy/ghostinvisible";
    static constexpr const char* kModel = "enm001002301";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    struct Clips {
        int32_t wait, appear, move, hpAttack;
        Clips();
    };
    static const Clips& clips();

    // The body's other renderers (its main one is `meshRenderer`).
    std::vector<Engine::Ref<Engine::Renderer>> anyMeshRenderers;
    // The asset's colours of those other renderers, one per attribute.
    AttributeMaterials normalMaterials;
    std::shared_ptr<Engine::Material> GetNormalMaterial(AttributeID attribute) const { return normalMaterials.Of(attribute); }
    void InitAttributeMaterial() override;
    // Reveal requests this client sent (tests, coverage).
    int32_t sentReveals = 0;

    void HitLight() override;
    void SetRendererEnable(bool enable);
    bool IsRendererEnabled() const { return meshRenderer && meshRenderer->enabled(); }

    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips().wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return clips().wait; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips().wait; }
    void Wait() override;
    void UpdateObject(float deltaTime) override;
    std::string DigestState() const override;
    void FillKindRecord(GhostInvisibleInterruptedData& record) override;
    bool KeepsKindRecord(GhostInvisibleInterruptedData& record) override { return record.objectID == kObjectId; }
    void SetInterruptedData() override;

protected:
    void InitAppear() override;
    void InitWait() override;
    void InitMove() override;
    void InitTurnAttack() override;

private:
};

}  // namespace Ovani::Battle
