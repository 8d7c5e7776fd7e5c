#pragma once
// The big egg: rolls with its sound and splits with a sound, hatching nothing of its own.
#include "battle/enemy/kinds/EnemyEggBase.h"

namespace Ovani::Battle {

class EnemyBigeggController : public EnemyEggBase {
public:
    static constexpr int32_t kObjectId = 112;
    static constexpr const char* kTemplateAddress = "enemy/bigegg";
    static constexpr const char* kModel = "enm001000802";
    static constexpr SoundID se_enemy_bossegg_m_move = static_cast<SoundID>(50043);
    static constexpr SoundID se_enemy_bossegg_divide02 = static_cast<SoundID>(50041);
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    EnemyBigeggController();
};

}  // namespace Ovani::Battle
