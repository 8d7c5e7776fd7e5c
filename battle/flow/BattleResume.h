#pragma once
// The director's side of suspend and resume: when a snapshot may be taken, which state a saved
// state resumes in, whether a saved game record fits the battle being started, and the resume
// task itself, which never fails the battle: whatever goes wrong ends in the opening.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/ports/BattleSuspend.h"
#include "battle/flow/GameStateID.h"
#include "battle/flow/GameInterruptedRecords.h"

namespace Ovani::Battle {

class InterruptedManager;

namespace BattleResume {

// The state masks: may a snapshot of this kind be taken while the director is headed for
// `nextState`? (Room and tutorial rules are the caller's, see ShouldStack.)
bool IsStackInterruptedData(ApplicationState applicationState, GameStateID nextState, bool isAfterUnionVorch,
                            bool isAfterReturnShot, bool inRoom);

struct StackConditions {
    bool isSaveInterrupt = true;
    bool inRoom = false;
    bool isResumePlay = false;
    bool isTutorialPlay = false;
    bool isAfterUnionVorch = false;
    bool isAfterReturnShot = false;
};
// All the rules of a snapshot: the masks, no play snapshot in a room, none while resuming, none
// in the tutorial.
bool ShouldStack(ApplicationState applicationState, GameStateID nextState, const StackConditions& c);

// The state a saved state continues in; nothing for a value outside 1..34 (the battle then
// starts at its opening).
std::optional<GameStateID> ResumeGameState(GameStateID saveStateID, int32_t deckHp);

// What the battle being started is, for checking a saved game record against it.
struct ResumeFacts {
    std::string gameId;
    uint32_t questId = 0;
    // The quest's wave ids by wave index; when they are not known, only the index is checked
    // against the number of waves.
    std::vector<uint32_t> waveIds;
    int32_t maxQuestWave = 0;
    int32_t cardCount = 0;
    int32_t playerCount = 0;
    // The object kinds each wave may hold (by wave index), for the object lines of the file.
    std::vector<std::vector<int32_t>> waveObjectIds;
};

// Why the record does not fit, or nothing when it does.
std::optional<std::string> CheckGameRecord(const GameSaveData& save, const ResumeFacts& facts);
// The keys of the game line's director record that the resume cannot do without: a record that
// lacks one would resume with a made-up deck HP, card or turn. Names the first missing one.
std::optional<std::string> CheckGameLineKeys(std::string_view gameLine);

// Thrown by a hook when what the file holds cannot be made again whole: the resume is refused
// as a record that does not fit is.
class RefusedSnapshot : public std::runtime_error {
public:
    explicit RefusedSnapshot(const std::string& why) : std::runtime_error(why) {}
};
// The object lines of the file (every line but the game line) against the saved wave's kinds.
std::optional<std::string> CheckObjectLines(const std::vector<std::string>& lines, const GameSaveData& save,
                                            const ResumeFacts& facts);

// What the update of the Resume state does once the task has finished.
enum class ResumeAction {
    OpeningProgress,   // change to OpeningProgress
    CheckShot,         // the service shot of the saved turn
    WaveResult,        // advance the turn index, show the result, change to PlayerChange
    PlayerChange,      // change to PlayerChange
    Finish,
    EnemyAttack,
    Turnover,          // change to Turnover and remove the balls
    ContinueYes,       // refill the deck HP without counting a continue
    ItemAppear,
    Continue,
};
ResumeAction DecideResumeAction(GameStateID resumeGameStateID, bool isContinueState);

// The outcome of the resume task.
struct ResumeOutcome {
    // OpeningProgress when the battle starts at its opening.
    GameStateID resumeGameStateID = GameStateID::OpeningProgress;
    // The record applied to the director, when one was (also when its snapshot came before the
    // first service shot: the battle then opens with the restored counters).
    std::optional<GameSaveData> restored;
    // The object lines to recreate the field from (empty for the opening).
    std::vector<std::string> objectLines;
    // Why the files were rejected or the task failed; empty when nothing went wrong.
    std::string rejection;
};

// The hooks the task calls into the director and the field while it rebuilds; any of them may
// throw, which ends the resume at the opening with the files deleted.
struct ResumeHooks {
    std::function<void(const GameSaveData&)> restoreGameData;
    std::function<void(const std::vector<std::string>& objectLines, GameStateID resumeState)> createObjects;
    // The wave's formations, after the objects, when the resumed turn is still in the saved wave.
    std::function<void(const BattlePorts::EnemyPositionManagerInterruptedData&)> restoreFormation;
};

// A resume in a wave result, or in a player change after a cleared wave, goes on to the next
// wave: the saved formations are of the wave left behind. One into the finish takes up no wave.
bool RestoresFormation(GameStateID resumeGameStateID, bool isWaveClear);

// The resume in two halves, so that the saved wave's pools can load in between: the first reads
// and checks the newest play file and restores the director's record; the second makes the
// field's objects and formations again. `state` is set only when the second has work to do.
struct PendingResume {
    ResumeOutcome outcome;
    std::optional<GameStateID> state;
    std::optional<GameInterruptedData> game;
    std::vector<std::string> objectLines;
};
PendingResume ReadResume(InterruptedManager& store, const ResumeFacts& facts, const ResumeHooks& hooks);
ResumeOutcome CompleteResume(InterruptedManager& store, PendingResume pending, const ResumeHooks& hooks);

// Runs the rebuild: the newest snapshot kind, the newest valid play file, its game record checked
// against `facts`, the state map, then the hooks. A file that does not fit, and any error inside,
// deletes the suspend files and gives the opening; it never leaves the Resume state waiting.
ResumeOutcome RunResume(InterruptedManager& store, const ResumeFacts& facts, const ResumeHooks& hooks);

}  // namespace BattleResume
}  // namespace Ovani::Battle
