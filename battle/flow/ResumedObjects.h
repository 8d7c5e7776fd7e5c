#pragma once
// Which field objects a resume makes again from the record lines: the own player's record (the
// one marked as the turn's), the items (skill panels not when the battle resumes in the enemy's
// turn) and the enemies still on the field or waiting off it alive when the battle was saved,
// every parent before any child (none when it resumes into its finish). Balls, bullets, placement objects and the
// rest are not made from the file.
#include <optional>
#include <string>
#include <vector>

#include "battle/flow/GameStateID.h"
#include "net/room/RoomEventRecords.h"

namespace Engine {
class World;
}

namespace Ovani::Battle {

struct ResumedObjects {
    std::optional<std::string> myPlayerLine;
    std::vector<std::string> itemLines;
    std::vector<std::string> enemyLines;  // parents first, then children, each in file order
};

bool IsCreateItem(bool isSkillItem, GameStateID resumeGameStateID);
// `formationsBack`: the resume restores the saved wave's formation groups, without which an
// enemy waiting off the field is not made again. Reading a line that is not a record throws
// Engine::JsonException.
ResumedObjects PlanResumedObjects(const std::vector<std::string>& lines, GameStateID resumeGameStateID, bool formationsBack);

// Why a planned object could not be made again (the first such), or nothing when all can: its
// line does not read as its record, or its kind refuses it.
std::optional<std::string> RefusedResumedObject(const ResumedObjects& plan);

// Makes the planned objects on this device only, each with a new Guid. Nothing is made when one
// of them is refused beforehand; an object that fails while it is made is logged and skipped.
// Gives why the first object was not made, or nothing when all were.
std::optional<std::string> CreateResumedObjects(const ResumedObjects& plan, GameStateID resumeGameStateID);

// Once the formations are back: the enemy manager's boss list again from the live enemies that
// show the boss gauge, in the registry's order; in a boss-dead wave their life summed into the
// target life gauge against the formations' boss total; both target gauges on or off as the
// record says (`toLastGauge`: the waves left to the last). Gives the life summed.
int32_t CheckAfterEnemyManagerAddResumeAll(Engine::World& world, WaveClearConditions condition, int32_t toLastGauge);

}  // namespace Ovani::Battle
