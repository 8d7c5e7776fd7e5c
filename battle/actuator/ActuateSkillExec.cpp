/*
 * Keeps one map from id to actuator for the player skills and one for the enemy skills, and
 * dispatches through them. The public methods come in pairs that differ only in id type and map;
 * the shared work is in the templates Add, Run and Find. Registration must come before dispatch,
 * since an id not yet added runs nothing.
 */
#include "battle/actuator/ActuateSkillExec.h"

#include <fmt/format.h>

namespace Ovani {

namespace {

template <class Id>
bool Add(std::map<Id, std::unique_ptr<ActuateSkillBase>>& table, Id id, std::unique_ptr<ActuateSkillBase> actuator) {
    if (!actuator) return false;
    // For a taken id try_emplace inserts nothing and gives false; the rejected actuator is then
    // destroyed with the parameter.
    return table.try_emplace(id, std::move(actuator)).second;
}

template <class Id>
ActuateStatus Run(const std::map<Id, std::unique_ptr<ActuateSkillBase>>& table, Id id, Engine::World& world,
                  const ActuateSkillParam& content) {
    const auto it = table.find(id);
    // Nothing is logged here; the caller gets the status and can build its line with
    // NoActuatorMessage.
    if (it == table.end()) return ActuateStatus::NoActuator;
    it->second->Exec(world, content);
    return ActuateStatus::Done;
}

template <class Id>
const ActuateSkillBase* Find(const std::map<Id, std::unique_ptr<ActuateSkillBase>>& table, Id id) {
    const auto it = table.find(id);
    // The pointer is borrowed: the map still owns the actuator.
    return it == table.end() ? nullptr : it->second.get();
}

}  // namespace

bool ActuateSkillExec::AddPlayerSkill(PlayerSkillID id, std::unique_ptr<ActuateSkillBase> actuator) {
    return Add(playerStateTable_, id, std::move(actuator));
}

bool ActuateSkillExec::AddEnemySkill(EnemySkillID id, std::unique_ptr<ActuateSkillBase> actuator) {
    return Add(enemyStateTable_, id, std::move(actuator));
}

void ActuateSkillExec::AddPlayerSkills(const std::vector<ActuatorLine>& table) {
    for (const ActuatorLine& line : table) {
        // The id is looked up first, so a later line of a taken id makes no object.
        if (line.make && !FindPlayerSkill(PlayerSkillID(line.id))) AddPlayerSkill(PlayerSkillID(line.id), line.make());
    }
}

void ActuateSkillExec::AddEnemySkills(const std::vector<ActuatorLine>& table) {
    for (const ActuatorLine& line : table) {
        // With two lines of id 7, the first is made and registered and the second's make is never
        // called. A line without a make function is skipped.
        if (line.make && !FindEnemySkill(EnemySkillID(line.id))) AddEnemySkill(EnemySkillID(line.id), line.make());
    }
}

ActuateStatus ActuateSkillExec::Exec(PlayerSkillID id, Engine::World& world, const ActuateSkillParam& content) const {
    return Run(playerStateTable_, id, world, content);
}

ActuateStatus ActuateSkillExec::Exec(EnemySkillID id, Engine::World& world, const ActuateSkillParam& content) const {
    return Run(enemyStateTable_, id, world, content);
}

const ActuateSkillBase* ActuateSkillExec::FindPlayerSkill(PlayerSkillID id) const { return Find(playerStateTable_, id); }
const ActuateSkillBase* ActuateSkillExec::FindEnemySkill(EnemySkillID id) const { return Find(enemyStateTable_, id); }

std::string NoActuatorMessage(PlayerSkillID id) {
    return fmt::format("ActuateSkillExec: no actuator for player skill {}", static_cast<int32_t>(id));
}

std::string NoActuatorMessage(EnemySkillID id) {
    return fmt::format("ActuateSkillExec: no actuator for enemy skill {}", static_cast<int32_t>(id));
}

}  // namespace Ovani
