#pragma once
// The boss egg: when it dies the turn player hatches its child entries (its formation slot's
// children), each at its place plus the entry's offset, once.
#include <vector>

#include "battle/enemy/kinds/EnemyEggBase.h"

namespace Ovani::Battle {

class EnemyBosseggController final : public EnemyEggBase {
public:
    static constexpr int32_t kObjectId = 113;
    static constexpr const char* kTemplateAddress = "enemy/bossegg";
    static constexpr const char* kModel = "enm001000803";
    static constexpr SoundID se_enemy_bossegg_l_move = static_cast<SoundID>(50042);
    static constexpr SoundID se_enemy_bossegg_divide01 = static_cast<SoundID>(50040);
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    EnemyBosseggController();
    std::vector<HatchEntry> HatchEntries() const override;
};

}  // namespace Ovani::Battle
