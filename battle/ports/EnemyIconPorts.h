#pragma once
// The battle screen's marks over an enemy: the attention icon of a coming turn attack and the
// active skill's remaining-time icon. Provided by the battle screen; a world without one shows
// no icons.
#include "engine/math/Vector.h"

namespace Ovani::Battle::Ports {

class IEnemyIcon {
public:
    virtual ~IEnemyIcon() = default;
    virtual void SetVisible(bool visible) = 0;
    virtual void UpdatePosition(const Engine::Vector3& worldPosition) = 0;
    // The remaining-time icon's gauge: `now` of `max`.
    virtual void UpdateSkillGauge(float /*max*/, float /*now*/) {}
};

class IEnemyIcons {
public:
    virtual ~IEnemyIcons() = default;
    // A new attention icon at the world position (hidden until shown), or null.
    virtual IEnemyIcon* AddEnemyAttentionIcon(const Engine::Vector3& worldPosition) = 0;
    // Take back an icon handed out here; nothing for null.
    virtual void RemoveEnemyAttentionIcon(IEnemyIcon* icon) = 0;
    virtual void RemoveEnemyActiveSkillIcon(IEnemyIcon* icon) = 0;
};

}  // namespace Ovani::Battle::Ports
