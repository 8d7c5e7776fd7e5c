#pragma once
// The tail-weakness boss: a weakness boss whose weak point is its tail, a child enemy that
// follows the body's tail bone and forwards every hit to the body as a weak-point hit. The tail
// can be hit only while the boss charges its big active skill.
#include <cstdint>

#include "battle/enemy/EnemyWeaknessBaseController.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani::Battle {

class EnemyTailWeaknessTailController;

class EnemyTailWeaknessBodyController : public EnemyWeaknessBaseController {
public:
    static constexpr const char* kTemplateAddress = "enemy/tailweaknessbody";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static constexpr int32_t kBigAttackSkillId = 26;
    static const int32_t Anim_appear, Anim_damage, Anim_dead, Anim_deadFinish, Anim_move, Anim_wait, Anim_hpAttack, Anim_hpAttack2,
        Anim_turning, Anim_weaknessDamage, Anim_active_start, Anim_active_wait, Anim_active, Anim_active_cancel;

    // The model's tail bone, a child of the body: the tail takes its pose every frame.
    Engine::Ref<Engine::SceneObject> tailBoneObject;
    EnemyTailWeaknessTailController* tailController = nullptr;

    int32_t GetWaitAnimeNameHash(int32_t) const override { return Anim_wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return 0; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return Anim_dead; }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return Anim_deadFinish; }
    int32_t GetTurningAnimeNameHash() const override { return Anim_turning; }
    int32_t GetMoveAnimeNameHash() const override { return Anim_move; }
    int32_t GetActiveSkillCancelAnimeNameHash() const override { return Anim_active_cancel; }
    int32_t GetWeakDamageAnimeNameHash() const override { return Anim_weaknessDamage; }
    EffectID GetActiveSkillMuzzleEffectID() const override { return static_cast<EffectID>(158); }
    EffectID GetActiveSkillBulletEffectID() const override { return static_cast<EffectID>(159); }

    void UpdateObject(float deltaTime) override;
    void InitializeChildObjects() override;
    void StartActiveSkillWaitSound() override;
    void ExecActiveSkill() override;
    void PlayDamageAnimation(bool isWeakDamage) override;
    void StartDamageAnime(int32_t variation) override;
    void Dead(int32_t damage, const Engine::Vector3& force) override;

protected:
    void InitAppear() override;
    void InitWait() override;
    void InitTurnAttack() override;
    void InitAttack() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void ExitEvent() override;
};

class EnemyTailWeaknessTailController : public EnemyBaseController {
public:
    static constexpr const char* kTemplateAddress = "enemy/tailweaknesstail";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    EnemyTailWeaknessBodyController* parent = nullptr;

    void SetParameter();
    SoundID GetHitSound() const;
    void UpdateObject(float deltaTime) override;
    void Wait() override;
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) override;
    void RandaDamageReaction() override;
    void StartDamageAnime(int32_t variation) override;
    void SetInterruptedData() override;

protected:
    void InitAppear() override;
};

}  // namespace Ovani::Battle
