#pragma once
// The crystal boss: a weakness boss armoured by three protectors, left, right and one over its
// weak tail. A hit on an intact protector wears the protector down and passes a share to the
// boss; a broken one shatters, and the tail's exposes the weak part. Broken protectors grow back
// after a number of the boss's revival turn skills. Its charge breaks the tail armour at once.
#include <cstdint>
#include <string>

#include "battle/enemy/EnemyWeaknessBaseController.h"
#include "engine/render/Renderer.h"

namespace Ovani::Battle {

class EnemyCrystalProtecterController;
class EnemyCrystalWeakController;

class EnemyCrystalController final : public EnemyWeaknessBaseController {
public:
    static constexpr int32_t kObjectId = 264;
    static constexpr const char* kTemplateAddress = "enemy/crystalboss";
    static constexpr const char* kModel = "enm001003701";
    static constexpr int32_t kBigAttackSkillId = 32, kProtectRevivalSkillId = 33;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    struct Clips {
        int32_t appear, damage, dead, deadFinish, move, wait, hpAttack, hpAttack2, turning, weaknessDamage, protectBreakDamage,
            activeStart, activeWait, active, activeCancel, skill;
        Clips();
    };
    static const Clips& clips();

    // Where the tail bone sits in the boss's space (the model's bone).
    Engine::Vector3 tailBoneOffset{0.0f, 0.5f, 1.5f};
    Engine::Renderer* tailProtectRenderer = nullptr;
    Engine::Renderer* leftProtectRenderer = nullptr;
    Engine::Renderer* rightProtectRenderer = nullptr;
    // The armour's material of each attribute.
    AttributeMaterials protectMaterials;
    // Its own colour, then its armour's.
    void InitAttributeMaterial() override;
    EnemyCrystalWeakController* weakController = nullptr;
    EnemyCrystalProtecterController* tailProtecterController = nullptr;
    EnemyCrystalProtecterController* leftProtecterController = nullptr;
    EnemyCrystalProtecterController* rightProtecterController = nullptr;
    bool isProtectDeadDamage = false;
    int32_t reviveProtectTurnCount = 0;
    // The armour's colour: the boss's attribute when it is one of the five colours, else 0.
    int32_t armourAttribute = 0;
    // Steps skipped because a part was missing (tests, coverage).
    int32_t skippedSteps = 0;

    int32_t ReviveProtectTurnCount() const { return reviveProtectTurnCount; }
    bool HasAllParts() const { return weakController && tailProtecterController && leftProtecterController && rightProtecterController; }

    // ----- what the actuators ask
    void UpdateReviveProtectSkill();
    void MoveActiveSkillBulletEffect(float moveRate) override;
    void ExecActiveSkill() override;
    // ----- what its parts ask
    void SwitchTailHitFlg(bool isHit);
    int32_t GetProtecterAttributeMaterial() const;
    void ProtectDamage(int32_t damage, const Engine::Vector3& force, bool isBrokenProtect, bool isChangeDamage, bool isChangeDead);
    void ProtectRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill);
    void PlayProtectDamageAnimation();

    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips().wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return 0; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips().dead; }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return clips().deadFinish; }
    int32_t GetTurningAnimeNameHash() const override { return clips().turning; }
    int32_t GetMoveAnimeNameHash() const override { return clips().move; }
    int32_t GetActiveSkillCancelAnimeNameHash() const override { return clips().activeCancel; }
    int32_t GetWeakDamageAnimeNameHash() const override { return clips().weaknessDamage; }
    EffectID GetActiveSkillMuzzleEffectID() const override { return static_cast<EffectID>(172); }
    EffectID GetActiveSkillBulletEffectID() const override { return static_cast<EffectID>(173); }
    void SetParameter() override;
    void InitializeChildObjects() override;
    void NotifyFinishedCreateObject() override;
    void StartActiveSkillWaitSound() override;
    void PlayDamageAnimation(bool isWeakDamage) override;
    void StartDamageAnime(int32_t variation) override;
    void Dead(int32_t damage, const Engine::Vector3& force) override;
    void UpdateObject(float deltaTime) override;
    std::string DigestState() const override;

protected:
    void InitAppear() override;
    void InitWait() override;
    void InitDamage() override;
    void InitTurnAttack() override;
    void ExitTurnAttack() override;
    void InitAttack() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;

private:
    void PartMissing(const char* step);
};

}  // namespace Ovani::Battle
