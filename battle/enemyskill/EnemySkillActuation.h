#pragma once
// What every enemy skill actuator shares. Each client runs the same actuation from the same room
// message, so all it decides comes from the message, the master row, the shared field or a draw
// seeded with the message's seed. The caster is the enemy whose Guid the message names (a text
// that is no Guid, or names no enemy, is no caster); a skill that takes time marks its caster as
// processing until it is done (its own mark in TurnSkillMarks, or a counted ProcessingTurnSkillMark
// hold), which holds the enemies' turn while any of the caster's marks is held; delayed
// steps run on the battle director's timers and find what they act on again when they fire.
#include <cstdint>
#include <optional>
#include <vector>

#include "data/master/EnemyRecords.h"
#include "data/master/MasterTables.h"
#include "engine/core/Guid.h"
#include "engine/core/SmallFunction.h"
#include "net/room/events/EventRecords.h"

namespace Engine {
class World;
}

namespace Ovani::Battle {

class EnemyBaseController;
class EnemyManager;

namespace EnemySkill {

// The delay of the steps that follow an enemy skill's effects.
constexpr float kEffectDelay = 1.0f;

// The enemy the message's first Guid names (a text that is no Guid names none), or null.
EnemyBaseController* FindCasterEnemy(const ActuateSkillParam& param);
EnemyBaseController* FindEnemy(const Engine::Guid& guid);
// The enemy turn skill row of the message, or null.
Master::Rec<Master::EnemyTurnSkill> Record(const ActuateSkillParam& param);
// The world's enemy manager, or null.
EnemyManager* Enemies(Engine::World& world);
// The message's target groups in their order (none for a null list).
const std::vector<int32_t>& Groups(const ActuateSkillParam& param);
// An integer in lo..hi, both included, drawn from the shared generator seeded with `seed` (its
// state put back afterwards); reversed bounds are taken in order.
int32_t SeededDraw(int32_t seed, int32_t lo, int32_t hi);
// `step` after `seconds` of battle time, on the director (it ends with the battle). Held in place
// as the timer holds it: a step keeps a shared hold on its caster, which std::function would put
// on the heap at every skill.
void After(float seconds, Engine::SmallFunction<void()> step);
// A per-mille parameter times a value, in 64 bits, saturated to the int range.
int32_t Scaled(int64_t value, int64_t factor);

}  // namespace EnemySkill
}  // namespace Ovani::Battle
