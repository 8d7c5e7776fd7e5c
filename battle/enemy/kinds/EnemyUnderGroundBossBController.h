#pragma once
// The second underground boss: a plain boss body whose second mesh shows only in its dying
// performance (when that performance asks for the dead-finish motion). It appears without an
// appear effect or birth sound, on its wait motion. The mesh is hidden again whenever the body
// comes on (appearing, or restored from a suspend), so a body the pool hands out again after a
// death does not come on showing the last one's mesh.
#include "battle/enemy/kinds/StageKindBase.h"
#include "engine/core/Object.h"

namespace Engine {
class Renderer;
}

namespace Ovani::Battle {

class EnemyUnderGroundBossBController final : public StageKindBase {
public:
    static constexpr int32_t kObjectId = 241;
    static constexpr const char* kTemplateAddress = "enemy/undergroundbossb";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    Engine::Ref<Engine::Renderer> meshRenderer01, meshRenderer02;
    // Kept as the dying performance reads it: asking for the name shows the second mesh.
    int32_t GetDeadFinishAnimeNameHash(int32_t variation) const override;
    void PlaySEEnemyBirthSet() override {}
    void PlayAppearSE(bool) override {}
    void SetInterruptedData() override;
    // Its second mesh takes its colour too, and stays hidden.
    void InitAttributeMaterial() override;

protected:
    const Clips& clips() const override;
    void InitAppear() override;
    void InitWait() override;

private:
    void HideSecondMesh();
};

}  // namespace Ovani::Battle
