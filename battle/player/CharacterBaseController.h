#pragma once
// CharacterBaseController: the common base of every character on the field (the players, the
// enemy kinds, the event characters, the placement objects). Over the field object it adds the
// entry operations of the character states with the guards that keep a dead or vanishing
// character where it is, the life gauge that follows the character and the boss gauge that dealt
// damage feeds, the receiving side of the room's character state changes, and a scripted
// movement (CharacterMove) walked in the fixed step and snapshotted into the suspend file.
//
// A kind derives from this, overrides the few entry operations it changes (players: Wait,
// Appear, Disappear; enemies: Dead, Damage, SkillAfterDead, Appear, Disappear, Sleep,
// PlayDeadSE, DispLifeGauge) and adds its own state handlers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/field/ObjectBaseController.h"
#include "battle/player/CharacterMove.h"
#include "engine/core/Object.h"
#include "net/ports/CharacterPorts.h"

namespace Engine {
class Animator;
}

namespace Ovani::Battle::Ports {
class ILifeGaugeItem;
}

namespace Ovani {

class CharacterBaseController : public ObjectBaseController,
                                public virtual Network::Ports::ICharacter,
                                private Battle::ICharacterMoveOwner {
public:
    using CharacterMoveInterruptedData = Battle::CharacterMoveInterruptedData;

    CharacterBaseController();
    ~CharacterBaseController() override;

    Engine::Ref<Engine::Animator> animator;
    float damageTimer = 0.0f;
    float damageTime = 0.5f;
    bool isRemove = false;
    bool isMoveContinue = false;
    Engine::Ref<Engine::Transform> dispLifeGaugeTransform;
    Engine::Vector3 dispLifeGaugeOffset;
    Engine::Vector3 addForce;
    Battle::Ports::ILifeGaugeItem* lifeGaugeItemController = nullptr;
    bool isWaitStartFrameRandom = false;
    Battle::CharacterMove move;

    bool IsRemove() const { return isRemove; }
    bool IsMoveContinue() const { return isMoveContinue; }
    void set_IsMoveContinue(bool value) { isMoveContinue = value; }
    bool IsMovePaused() const { return move.isMovePaused; }
    void set_IsMovePaused(bool value) { move.isMovePaused = value; }

    // --- state entry operations
    using ObjectBaseController::RandaDamage;
    virtual void Wait();
    virtual void Dead(int32_t damage, const Engine::Vector3& force);
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void RandaDamage(int32_t damage, const Engine::Vector3& force, bool isChangeState) override;
    virtual void SkillAfterDead(int32_t damage, const Engine::Vector3& force);
    virtual void Attack();
    virtual void Appear();
    virtual void Stop();
    void Disappear(bool afterRemove) override;
    virtual void Sleep();
    virtual void Move();
    void Reappear() override;
    virtual void PlayDeadSE() {}
    virtual void PlayDamageSE() {}

    // --- life gauge
    void AddLifeGauge();
    Engine::Vector3 GetLifeGaugePosition() const;
    virtual void DispLifeGauge();
    void UpdateBossGauge(int32_t damage);
    void RemoveLifeGauge();

    // --- the room's state changes
    void StateChange(ObjectState state) override { stateMachine.SetState(state); }
    void StateChange(ObjectState state, int32_t damage, const Engine::Vector3& force, bool afterRemove) override;

    // --- scripted movement
    void SetMoveParamItem(const Table::MoveParamItem& item) { move.SetMoveParamItem(item); }
    void SetMoveIndex(int32_t index) override { move.SetMoveIndex(*this, index); }
    virtual void SetMoveParam() { move.SetMoveParam(*this); }
    virtual void UpdateMoveParam();
    std::optional<CharacterMoveInterruptedData> GetMoveInterruptedData() const { return move.GetMoveInterruptedData(); }
    void SetMoveInterruptedData(const CharacterMoveInterruptedData& data) { move.SetMoveInterruptedData(data); }

    // --- ICharacter's setters (the rapid multi-hit ones are the enemies')
    void set_groundHeight(float height) override { groundHeight = height; }
    void set_isHit(bool value) override { isHit = value; }
    void set_attackedAttributeID(AttributeID attribute) override { attackedAttributeID = attribute; }
    void set_IsCritical(bool critical) override { SettingObjectBaseFlags(Flag(ObjectBaseFlags::Critical), critical); }
    void set_isAddBulltetCount(bool) override {}
    void set_randaNum(int32_t) override {}
    void set_randaInterval(float) override {}
    void set_randalaunchSpeed(float) override {}
    void set_EnemyDamageParameters(const std::vector<std::optional<EnemyDamageParameter>>&) override {}

    // --- steps
    // Handed out again by the pool: no life gauge, damage timer, removal mark or movement left
    // from its last life.
    void Initialize() override;
    void UpdateObject(float deltaTime) override;
    void FixedUpdateObject(float deltaTime) override;
    void OnDestroy() override;

protected:
    bool IsHeld() const { return IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear); }

    void InitWait() override;
    void InitMove() override;
    void InitDamage() override;
    void UpdateDamage(float deltaTime) override;
    void InitDead() override;
    void UpdateRandaDamage(float deltaTime) override;

private:
    // The movement's view of the character.
    Engine::Vector3 MovePosition() const override;
    Engine::Quaternion MoveRotation() const override;
    void SetMovePose(const Engine::Vector3& position, const Engine::Quaternion& rotation) override;
    Engine::Vector3 MoveAppearPosition() const override { return appearPosition; }
    float MoveTimeScale() const override { return timeScale; }
    void OnMoveListEnd() override { Wait(); }
    void PlayMoveSound(SoundID sound) override { PlayOneShotPan(sound, 1.0f); }
    void OnMoveStepArrived(int32_t nextIndex) override;
    void StepDamageTimer(float deltaTime);
};

}  // namespace Ovani
