#pragma once
// The two registries that map a skill id to its actuator: one for the player skills, one for the
// enemy skills. The skill manager fills them once, from the actuator tables, and is the only one
// that dispatches through them.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/objectpool/PoolTables.h"
#include "battle/actuator/ActuateSkillBase.h"

namespace Ovani {

// What a dispatch came to: an id without an actuator runs nothing and says so, so that the
// caller can log it and go on (a room event's handler must never fail on a peer's id).
enum class ActuateStatus { Done = 0, NoActuator = 1 };

class ActuateSkillExec {
public:
    ActuateSkillExec() = default;
    ActuateSkillExec(const ActuateSkillExec&) = delete;
    ActuateSkillExec& operator=(const ActuateSkillExec&) = delete;

    // Registers the actuator under the id. An id already registered keeps its first actuator
    // (false, and the new one is dropped); a null actuator is not registered.
    bool AddPlayerSkill(PlayerSkillID id, std::unique_ptr<ActuateSkillBase> actuator);
    bool AddEnemySkill(EnemySkillID id, std::unique_ptr<ActuateSkillBase> actuator);
    // Every line of a table, in order (so the first line of an id wins).
    void AddPlayerSkills(const std::vector<ActuatorLine>& table);
    void AddEnemySkills(const std::vector<ActuatorLine>& table);

    ActuateStatus Exec(PlayerSkillID id, Engine::World& world, const ActuateSkillParam& content) const;
    ActuateStatus Exec(EnemySkillID id, Engine::World& world, const ActuateSkillParam& content) const;

    const ActuateSkillBase* FindPlayerSkill(PlayerSkillID id) const;
    const ActuateSkillBase* FindEnemySkill(EnemySkillID id) const;
    size_t PlayerSkillCount() const { return playerStateTable_.size(); }
    size_t EnemySkillCount() const { return enemyStateTable_.size(); }

private:
    std::map<PlayerSkillID, std::unique_ptr<ActuateSkillBase>> playerStateTable_;
    std::map<EnemySkillID, std::unique_ptr<ActuateSkillBase>> enemyStateTable_;
};

// The error line of a dispatch that found no actuator.
std::string NoActuatorMessage(PlayerSkillID id);
std::string NoActuatorMessage(EnemySkillID id);

}  // namespace Ovani
