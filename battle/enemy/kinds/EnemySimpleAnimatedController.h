#pragma once
// The simple animated enemy: the enemy base with whatever clips its asset sets. Each set clip's
// name is hashed once, when the enemy first needs it (its first frame, its appearance or its
// resume); two or more wait clips make a two-motion idle of the first two.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/KindFlags.h"

namespace Engine {
class AnimationClip;
}

namespace Ovani::Battle {

enum class EnemySimpleAnimatedFlag : int32_t {
    // Its clips' hashes are computed.
    Initialized = 1,
};
struct EnemySimpleAnimatedFlags : KindFlags<EnemySimpleAnimatedFlag> {
    bool IsInitialized() const { return Is(EnemySimpleAnimatedFlag::Initialized); }
};

class EnemySimpleAnimatedController final : public EnemyBaseController {
public:
    static constexpr const char* kTemplateAddress = "enemy/simpleanimated";
    static constexpr const char* kModel = "enm001000201";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    using Clip = std::shared_ptr<Engine::AnimationClip>;
    // Set on the template (any may be left unset).
    Clip appearClip, damageClip, deadClip, moveClip, skillClip, attackClip, strongAttackClip;
    std::vector<Clip> waitClips;
    int32_t nameAppear = 0, nameDamage = 0, nameDead = 0, nameMove = 0, nameSkill = 0, nameAttack = 0,
            nameStrongAttack = 0;
    std::vector<int32_t> nameWaits;
    EnemySimpleAnimatedFlags animatedFlags;

    void Init();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Appear() override;
    void InitTurnAttack() override;
    void SetInterruptedData() override;
    void PlaySimpleAnimationHashIfHas(int32_t hashName);
    std::string DigestState() const override;

protected:
    void InitWait() override;
    void InitMove() override;
    void InitDamage() override;
    void InitDead() override;
    void InitAppear() override;

private:
    void InitOnce();
};

}  // namespace Ovani::Battle
