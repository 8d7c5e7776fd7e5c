#pragma once
// The battle screen's countdown numbers of an enemy's turn attacks: one group per enemy, one
// number per attack, each with an active flag and the value it shows. The enemy's countdown step
// walks the numbers the group holds and reads their active flags, so the group is state the
// battle relies on, not only a picture. Provided by the battle screen; a world without one gives
// no group, and an enemy without a group counts nothing down.
#include <cstddef>
#include <cstdint>

#include "engine/math/Vector.h"

namespace Ovani::BattlePorts {

class ITurnAttackNumberGroup {
public:
    virtual ~ITurnAttackNumberGroup() = default;
    // A number for the next attack, with the turn skill's icon; it starts active.
    virtual void AddItem(uint32_t infoId, int32_t number) = 0;
    virtual void UpdatePosition(const Engine::Vector3& worldPosition) = 0;
    virtual size_t Count() const = 0;
    virtual bool IsActive(size_t index) const = 0;
    virtual void Active(size_t index) = 0;
    virtual void InActive(size_t index) = 0;
    virtual void UpdateText(size_t index, int32_t number) = 0;
    virtual void PlayFadeOut(size_t index) = 0;
    virtual void SetVisible(bool visible) = 0;
};

class ITurnAttackNumbers {
public:
    virtual ~ITurnAttackNumbers() = default;
    // A new, empty group at the world position; never null.
    virtual ITurnAttackNumberGroup* EntryTurnAttackGroup(const Engine::Vector3& worldPosition) = 0;
    // Gives back a group that EntryTurnAttackGroup handed out (null: nothing).
    virtual void RemoveTurnAttack(ITurnAttackNumberGroup* group) = 0;
};

}  // namespace Ovani::BattlePorts
