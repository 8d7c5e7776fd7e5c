#pragma once
// What every enemy skill actuator shares. Each client runs the same actuation from the same room
// message, so all it decides comes from the message, the master row, the shared field or a draw
// seeded with the message's seed. The caster is the enemy whose Guid the message names (a text
// that is no Guid, or names no enemy, is no caster); a skill that takes time marks its caster as
// processing until it is done (its own mark in TurnSkillMarks, or a counted ProcessingTurnSkillMark
// hold), which holds the enemies' turn while any of the caster's marks is held; delayed
// steps run on the battle director's timers and find what they act on again when they fire.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/master/EnemyRecords.h"
#include "data/master/MasterTables.h"
#include "engine/core/Guid.h"
#include "net/room/events/EventRecords.h"

namespace Engine {
class World;
}

namespace Ovani {
class ProcessingTurnSkillMark;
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
// `step` after `seconds` of battle time, on the director (it ends with the battle).
void After(float seconds, std::function<void()> step);
// A hold on `caster` in a room, one that holds nothing alone: for a skill's later work that the
// turn player sends through the room as it comes due (creations, a group operation). The turn
// player holds the enemies' turn until it has sent it, so the turn's next barrier follows it in
// the room's order; the others hold until it has reached them or for the same time on their own
// clocks. Alone nothing goes through the room, and the turn goes on as it always has.
std::shared_ptr<ProcessingTurnSkillMark> HoldInARoom(Engine::World& world, EnemyBaseController& caster);
// A per-mille parameter times a value, in 64 bits, saturated to the int range.
int32_t Scaled(int64_t value, int64_t factor);

}  // namespace EnemySkill
}  // namespace Ovani::Battle
