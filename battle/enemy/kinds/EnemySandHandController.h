#pragma once
// The sand boss's hands (left and right, one class told apart by its template): a hand's turn
// attack is its "sp" motion over 2 s, a living hand leaving with its group takes 1.5 s, and a
// hand's death has its own sound.
#include "battle/enemy/kinds/StageKindBase.h"

namespace Ovani::Battle {

class EnemySandHandController final : public StageKindBase {
public:
    static constexpr int32_t kLeftObjectId = 331, kRightObjectId = 332;
    static constexpr const char* kTemplateAddress = "enemy/sandhandleft";
    static constexpr const char* kTemplateAddress2 = "enemy/sandhandright";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static Engine::SceneObject* BuildTemplate2(Engine::Scene& scene);
    static constexpr SoundID se_enemy_sandwall_hand_delete = static_cast<SoundID>(50056);

    bool isRightHand = false;
    void InitTurnAttack() override;
    void PlayDeadSE() override;

protected:
    const Clips& clips() const override;
    void InitDisAppear() override;
};

}  // namespace Ovani::Battle
