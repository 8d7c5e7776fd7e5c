#pragma once
// A boss's weak point as a child enemy of its own: it never counts as a living enemy, and it
// forwards every hit to its parent as weak-point damage (the parent's WeakDamage,
// WeakRandaDamage and PlayWeakDamageAnimation), the hit's attribute and critical going with it.
#include <cstdint>

#include "battle/enemy/EnemyBaseController.h"

namespace Ovani::Battle {

template <class Parent>
class WeakPointPartOf : public EnemyBaseController {
public:
    static constexpr SoundID kCriticalHit = static_cast<SoundID>(50016);
    static constexpr SoundID kWeakPointHit = static_cast<SoundID>(50035);

    Parent* parent = nullptr;

    SoundID GetHitSound() const { return IsCritical() ? kCriticalHit : kWeakPointHit; }

    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool /*isChangeDead*/) override {
        FindParent();
        if (!parent) return;
        StateChange(ObjectState::Damage);
        parent->attackedAttributeID = attackedAttributeID;
        parent->set_IsCritical(IsCritical());
        SettingObjectBaseFlags(Flag(ObjectBaseFlags::Critical), false);
        parent->WeakDamage(damage, force, isChangeDamage);
    }
    void DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) override {
        FindParent();
        if (parent) parent->WeakRandaDamage(damage, condition, isKill);
    }
    void RandaDamageReaction() override {
        if (!parent || parent->life == 0) return;
        InitDamageColor(0.0f);
        StartDamageAnime(0);
    }
    void StartDamageAnime(int32_t /*variation*/) override {
        if (parent) parent->PlayWeakDamageAnimation();
    }
    void SetInterruptedData() override {
        EnemyBaseController::SetInterruptedData();
        SetUpPart();
    }

protected:
    void InitAppear() override {
        EnemyBaseController::InitAppear();
        SetUpPart();
    }
    // At appearance and on resume; a kind adds the hit flag it starts with.
    virtual void SetUpPart() {
        SetObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
        parent = dynamic_cast<Parent*>(parentObject.get());
    }
    void FindParent() {
        if (!parent) parent = dynamic_cast<Parent*>(parentObject.get());
    }
};

}  // namespace Ovani::Battle
