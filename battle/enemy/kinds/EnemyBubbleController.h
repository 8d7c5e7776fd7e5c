#pragma once
// The bubble and the small boss egg (which is the bubble with the same model): each plays its
// model's motions and, while it moves, its movement sound once per loop of the move motion.
#include <cstdint>
#include <string>

#include "battle/enemy/EnemyBaseController.h"

namespace Ovani::Battle {

class EnemyBubbleController : public EnemyBaseController {
public:
    static constexpr const char* kTemplateAddress = "enemy/bubble";
    static constexpr const char* kModel = "enm001000801";
    static constexpr SoundID se_enemy_bossegg_s_move = static_cast<SoundID>(50044);
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    struct Clips {
        int32_t anim_appear, anim_damage, anim_dead, anim_move, anim_wait, anim_attack;
        Clips();
    };
    static const Clips& clips();

    // The movement sound has played in this loop of the move motion; it plays at this time of
    // the motion. Both follow this client's animator only, so they stay out of the digest.
    bool IsSEPlayStart = false;
    float moveSEFrame = 0.45f;
    // Movement sounds played (for the coverage of the sound and the tests).
    int32_t moveSECount = 0;

    void InitTurnAttack() override;
    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips().anim_wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return clips().anim_damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips().anim_dead; }

protected:
    void InitWait() override;
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void InitDamage() override;
    void InitDead() override;
    void InitAppear() override;
    template <class Kind>
    static Engine::SceneObject* BuildKind(Engine::Scene& scene, const char* name);
};

// The small boss egg: the bubble, dying as the enemy base does.
class EnemyBosseggSController final : public EnemyBubbleController {
public:
    static constexpr const char* kTemplateAddress = "enemy/bosseggs";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
};

}  // namespace Ovani::Battle
