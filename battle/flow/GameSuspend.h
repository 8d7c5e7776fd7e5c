#pragma once
// The director's snapshots: what it writes at its save points and on a pause, and what a resume
// copies back into it. The rules of when are BattleResume's; the files are the store's.
#include <memory>
#include <string>

#include "app/ports/BattleSuspend.h"
#include "battle/field/BallRegisters.h"
#include "battle/flow/GameInterruptedRecords.h"
#include "engine/core/OrderedDictionary.h"

namespace Engine {
class World;
}

namespace Ovani {
class GameManager;
}

namespace Ovani::Battle {

class InterruptedManager;

// The game record of the director as it stands, for the given game.
GameSaveData SaveGameData(const GameManager& director, const std::string& gameId);
// Copies a checked record into the director.
void RestoreGameData(GameManager& director, const GameSaveData& save);

// The ball manager's pending skills as the game record keeps them (`BallSkillJsonText`): each
// skill with the card it belongs to, in add order, as {"keys":[skill...],"values":[card...]}.
using BallSkillDictionary = Engine::OrderedDictionary<BallSkillParam, int32_t>;
std::string SerializeDictionary(const BallRegisters& registers);
// The pairs of the text (the first min(keys, values)); throws Engine::JsonException on text that
// is not such an object.
BallSkillDictionary DeserializeDictionary(std::string_view text);

// Takes a snapshot when the rules allow it: the game record under the empty Guid, then every
// registered field object's line, written asynchronously in Play and at once otherwise. True when
// one was written.
bool StackInterruptedData(GameManager& director, InterruptedManager& store, ApplicationState applicationState,
                          const std::string& gameId);

// A play snapshot at one of the battle's save points, through the world's suspend files when
// it has them, for the player's current game. True when one was written.
bool SavePlaySnapshot(GameManager& director);

// A play snapshot waits in the world's suspend files.
bool HasPlaySuspendFile(Engine::World& world);

// The director's Resume state: the rebuild when it is entered (never left waiting: any failure
// ends at the opening), the change to the resumed state once it has finished, and on leaving,
// the resume flag cleared so the next save point writes a new snapshot.
void InitResume(GameManager& director);
void UpdateResume(GameManager& director, float deltaTime);
void ExitResume(GameManager& director);

// The application's pause hook over the current director: provided to the application object
// when the battle's suspend files are installed.
class DirectorSuspend : public IBattleSuspend {
public:
    explicit DirectorSuspend(Engine::World& world) : world_(world) {}
    bool IsOk() const override;
    bool IsMultiplay() const override;
    // Going to the background during Play writes a pause record: the turn in flight cannot be
    // rebuilt, so a later resume restarts at the opening even though older play files exist.
    void StackInterruptedData(ApplicationState state) override;

private:
    Engine::World& world_;
};

}  // namespace Ovani::Battle
