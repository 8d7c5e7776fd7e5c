#pragma once
// The switched-off lamp of a ghost wave: a plain enemy that vanishes at once when killed.
#include <cstdint>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"

namespace Ovani::Battle {

class EnemyGhostLightController final : public EnemyBaseController {
public:
    static constexpr int32_t kObjectId = 196;
    static constexpr const char* kTemplateAddress = "enemy/ghostlightoff";
    static constexpr const char* kModel = "enm001002401";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    struct Clips {
        int32_t appear, damage, dead, move, wait, hpAttack;
        Clips();
    };
    static const Clips& clips();

    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips().wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return clips().damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips().dead; }
    void Dead(int32_t damage, const Engine::Vector3& force) override;
    // Its shade beside the model, painted in the attribute's colour with it.
    std::vector<Engine::Ref<Engine::Renderer>> anyAttributeMesh;
    void InitAttributeMaterial() override;

protected:
    void InitAppear() override;
    void InitWait() override;
    void InitMove() override;
    void InitDamage() override;
    void InitDead() override;
    void InitDisAppear() override;
    void InitTurnAttack() override;

private:
    void ScaleToZero();
};

}  // namespace Ovani::Battle
