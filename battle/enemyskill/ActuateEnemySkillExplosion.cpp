// SelfExplosion and AttackExplosion: the bomb's own step first on every client, then what the
// turn player's client sends for the room (the blast, the deck HP), then what every client shows.
#include "battle/enemyskill/ActuateEnemySkillExplosion.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "battle/actuator/BulletManager.h"
#include "net/room/RoomEventRecords.h"
#include "battle/enemy/EnemyExecCountDownActiveSkillBaseController.h"
#include "battle/enemy/kinds/KindEffects.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/core/World.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

using namespace EnemySkill;

namespace {

// An attack times a per-mille rate, truncated toward zero: in 64 bits and kept within an int,
// as both come from the tables.
int32_t PerMille(int64_t attack, int64_t rate) {
    return static_cast<int32_t>(std::clamp<int64_t>(attack * rate / 1000, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void ActuateEnemySkillSelfExplosion::Exec(Engine::World& world, const ActuateSkillParam& content) {
    auto* caster = dynamic_cast<EnemyExecCountDownActiveSkillBaseController*>(FindCasterEnemy(content));
    const auto record = Record(content);
    if (!caster || !record) return;
    caster->ExecDeadActiveSkillResetParam();
    BulletManager* bullets = BulletManager::Of(world);
    if (!bullets) return;
    BulletCreateParam param;
    param.SkillTableID = content.skillTableID;
    param.IsEnemy = false;
    param.AttackPower = PerMille(caster->attackPower, record->Param2);
    param.Scale = static_cast<float>(record->Param1) / 1000.0f;
    param.Attribute = static_cast<int32_t>(caster->attributeID);
    param.ShooterType = static_cast<int32_t>(BulletShooterType::None);
    // Only the turn player's client makes it; the room's creation event brings it to the others.
    bullets->CreateBullet(static_cast<EnemySkillID>(EnemyBombBumpoController::kSelfExplosion), 0, caster->position(),
                          Engine::Vector3(), &param);
}

void ActuateEnemySkillAttackExplosion::Exec(Engine::World& world, const ActuateSkillParam& content) {
    enemy = dynamic_cast<EnemyBombBumpoController*>(FindCasterEnemy(content));
    EnemyBombBumpoController* bomb = enemy.get();
    const auto record = Record(content);
    if (!bomb || !record) return;
    bomb->ExecActiveSkillResetParam();
    bomb->SetActiveSkillEffect();
    AppNetworkManager& room = AppNetworkManager::Of(world);
    // Kept as the tables mean it: a small attack at a small rate truncates to nothing (999 at 1
    // takes 0). A hit of 0 is not sent, as the deck takes at least 1 of any hit it receives.
    const int32_t damage = PerMille(bomb->attackPower, record->Param2);
    if (room.IsMyTurn() && damage > 0) room.DecrementDeckHp(damage, static_cast<int32_t>(bomb->attributeID), 0, false);
    KindEffects::ShowHitOnTurnPlayer(world);
}

}  // namespace Ovani::Battle
