#pragma once
// What the enemies ask of the bullet manager: their attack bullets, made through the object
// registry by enemy-extra object id or by enemy skill and index; whether a deck-HP attack bullet
// is still live; and the hold on player-skill bullets while an enemy's active skill freezes play.
// Provided by the bullet manager; a world without one makes no enemy bullet.
#include <cstdint>

#include "engine/math/Vector.h"

namespace Ovani {
enum class ObjectID : int32_t;
struct BulletCreateParam;
}  // namespace Ovani

namespace Ovani::BattlePorts {

// The deck-HP attack bullet's object id, entry 0.
inline constexpr int32_t kEnemyBaseBulletObjectID = 10;

class IEnemyBullets {
public:
    virtual ~IEnemyBullets() = default;
    // Through the registry, for the whole room (the turn player's client sends).
    virtual void CreateBullet(ObjectID enemyExtraObjectID, int32_t index, const Engine::Vector3& position,
                              const Engine::Vector3& rotation, const BulletCreateParam& param) = 0;
    // Only on the turn player; an enemy skill without a bullet at that index makes nothing (log).
    virtual void CreateBulletBySkill(int32_t enemySkillID, int32_t index, const Engine::Vector3& position,
                                     const Engine::Vector3& rotation, const BulletCreateParam& param) = 0;
    // A deck-HP attack bullet that has not yet passed its hit.
    virtual bool IsExistAttackDeckHp() const = 0;
    virtual bool IsPlayerSkillPause() const = 0;
    virtual void SetPlayerSkillPause(bool pause) = 0;
};

}  // namespace Ovani::BattlePorts
