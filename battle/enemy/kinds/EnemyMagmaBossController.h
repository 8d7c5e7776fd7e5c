#pragma once
// The magma boss: a plain boss with its own motions; its pillars and walls stand round it.
#include "battle/enemy/kinds/StageKindBase.h"

namespace Ovani::Battle {

class EnemyMagmaBossController final : public StageKindBase {
public:
    static constexpr int32_t kObjectId = 335;
    static constexpr const char* kTemplateAddress = "enemy/magmaboss";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    const Clips& clips() const override;
};

}  // namespace Ovani::Battle
