/*
 * Decides when a battle is written to its suspend files, and turns a stored play snapshot back
 * into a battle. For saving, ShouldStack applies its vetoes and then a table of states. Resuming
 * has two halves: ReadResume loads and checks the lines and restores the counters, then
 * CompleteResume brings back the objects and the formation from the PendingResume it is handed.
 * The checks return a reason as text, or nullopt when the data fits; a reason, or an exception in
 * either half, ends in Reject, which deletes the files. The battle itself is touched through the
 * hooks, which may be empty.
 */
#include "battle/flow/BattleResume.h"

#include <algorithm>
#include <exception>

#include "battle/enemy/EnemyFlags.h"
#include "battle/flow/InterruptedManager.h"
#include "net/ports/BattleIds.h"
#include "engine/core/Debug.h"
#include "engine/json/JsonUtility.h"

namespace Ovani::Battle::BattleResume {

using S = GameStateID;

// Pause and play records have separate tables. The two isAfter flags and inRoom count for a pause
// record alone: solo, a pause before ServiceShot is stacked when either flag is set, while a play
// record before ServiceShot is stacked whatever they say.
bool IsStackInterruptedData(ApplicationState applicationState, GameStateID nextState, bool isAfterUnionVorch,
                            bool isAfterReturnShot, bool inRoom) {
    if (applicationState == ApplicationState::Pause) {
        // In a room a pause is recorded before any state, so the table below is for solo battles.
        if (inRoom) return true;
        switch (nextState) {
            case S::Start: case S::OpeningProgress: case S::PlayWait: case S::Play: case S::UnionVorchPerformance:
            case S::BallReturn: case S::ReturnShotEvent: case S::DispInformation: case S::OpeningTalk:
            case S::EnemyPrank:
                return true;
            case S::ServiceShot:
                // The second shot of a turn has no play snapshot of its own to come back to.
                return isAfterUnionVorch || isAfterReturnShot;
            default:
                return false;
        }
    }
    // Reached for every application state other than Pause. A state added to GameStateID is not
    // stacked until it is listed here.
    switch (nextState) {
        case S::ServiceShot: case S::ServiceShotWait: case S::Play: case S::WaitWaveResult: case S::PlayerChange:
        case S::UnionVorchPerformance: case S::BallReturn: case S::Turnover: case S::Continue: case S::ContinueYes:
        case S::ReturnShotEvent: case S::WaitBossDead: case S::BossDead: case S::ItemAppear: case S::ItemNextPosition:
            return true;
        default:
            return false;
    }
}

// The vetoes come before the table: with saving off, during a resume or in the tutorial, neither
// kind of record is written.
bool ShouldStack(ApplicationState applicationState, GameStateID nextState, const StackConditions& c) {
    if (!c.isSaveInterrupt || c.isResumePlay || c.isTutorialPlay) return false;
    // A room writes no play snapshot: a member that drops out reloads solo from the opening.
    if (applicationState == ApplicationState::Play && c.inRoom) return false;
    return IsStackInterruptedData(applicationState, nextState, c.isAfterUnionVorch, c.isAfterReturnShot, c.inRoom);
}

// Maps the state a snapshot was taken in to the one the battle takes up again. The value comes
// from a file, so its range is checked before the switch: 0 or 35 gives nullopt, which ReadResume
// turns into a rejection. A state in range without a case of its own resumes at ServiceShot.
std::optional<GameStateID> ResumeGameState(GameStateID saveStateID, int32_t deckHp) {
    const auto value = static_cast<int32_t>(saveStateID);
    if (value < 1 || value > 34) return std::nullopt;
    switch (saveStateID) {
        case S::Wait: case S::Start: case S::OpeningProgress: case S::EnemyAppear: case S::EnemyPrank:
            return S::EnemyAttack;
        case S::Play: case S::EnemyAttack: case S::ItemNextPosition:
            // With 1 deck HP left the enemies' attack comes next; with 0 the battle goes to the
            // turnover instead.
            return deckHp > 0 ? S::EnemyAttack : S::Turnover;
        case S::WaitWaveResult: return S::WaitWaveResult;
        case S::PlayerChange: return S::PlayerChange;
        case S::Turnover: return S::Turnover;
        case S::Continue: return S::Continue;
        case S::ContinueYes: return S::ContinueYes;
        case S::WaitBossDead: case S::BossDead: return S::Finish;
        case S::ItemAppear: return S::ItemAppear;
        default: return S::ServiceShot;
    }
}

// Compares the record with the facts of the game and quest about to be played and returns the
// first mismatch. The order matters: the wave index is bounded before it is used to look up a wave
// id here, and CheckObjectLines relies on that bound later.
std::optional<std::string> CheckGameRecord(const GameSaveData& save, const ResumeFacts& facts) {
    if (save.GameId != facts.gameId) return "the snapshot belongs to another game";
    if (save.QuestId != facts.questId) return "the snapshot belongs to another quest";
    // Without a list of wave ids the quest's wave count stands in, a negative one counting as 0,
    // which leaves no valid index for an unfinished battle.
    const size_t waves = facts.waveIds.empty() ? static_cast<size_t>(std::max(facts.maxQuestWave, 0))
                                               : facts.waveIds.size();
    // A won battle's hold and boss death come after its last wave: every wave is behind them
    // (the boss's death ends the battle, so one saved in an earlier wave is damaged).
    const bool won = save.GamsStateID == S::WaitBossDead || save.GamsStateID == S::BossDead;
    if (won) {
        // In a quest of 3 waves a won battle must carry index 3, while an unfinished one may carry
        // 0 to 2.
        if (save.WaveIndex < 0 || static_cast<size_t>(save.WaveIndex) != waves)
            return "a finish snapshot in wave index " + std::to_string(save.WaveIndex) + " of " + std::to_string(waves);
    } else if (save.WaveIndex < 0 || static_cast<size_t>(save.WaveIndex) >= waves) {
        return "wave index " + std::to_string(save.WaveIndex) + " is outside the quest";
    }
    // A won battle is left out because its index is one past the last id, and a quest without ids
    // has nothing to compare.
    if (!won && !facts.waveIds.empty() && save.CurrentWaveID != facts.waveIds[static_cast<size_t>(save.WaveIndex)])
        return "wave " + std::to_string(save.CurrentWaveID) + " is not the quest's wave at its index";
    if (save.CardIndex < 0 || save.CardIndex >= facts.cardCount)
        return "card index " + std::to_string(save.CardIndex) + " is out of range";
    if (save.PlayerTurnIndex < 0 || save.PlayerTurnIndex >= facts.playerCount)
        return "turn index " + std::to_string(save.PlayerTurnIndex) + " is out of range";
    if (save.DeckHpMax <= 0 || save.DeckHp < 0 || save.DeckHp > save.DeckHpMax)
        return "deck HP " + std::to_string(save.DeckHp) + " of " + std::to_string(save.DeckHpMax) + " does not fit";
    // Equal values pass: they mean the snapshot was taken in the wave's first turn.
    if (save.WaveFirstTurn > save.TurnIndex)
        return "the wave's first turn " + std::to_string(save.WaveFirstTurn) + " is after turn " + std::to_string(save.TurnIndex);
    // The generator's four words; all zero is a sequence that never moves again.
    if (!save.RandomState.empty() && save.RandomState.size() != 4)
        return "the random state has " + std::to_string(save.RandomState.size()) + " words, not 4";
    // An empty list passes here as it did above, so a snapshot that carries no random state is
    // accepted.
    if (!save.RandomState.empty() &&
        std::all_of(save.RandomState.begin(), save.RandomState.end(), [](uint32_t w) { return w == 0; }))
        return "the random state is all zero";
    return std::nullopt;
}

// Looks only at whether the keys are present in the raw line; their values are CheckGameRecord's
// concern. Fields missing from the list, such as TurnIndex, WaveFirstTurn and RandomState, may be
// absent without a rejection.
std::optional<std::string> CheckGameLineKeys(std::string_view gameLine) {
    static constexpr std::string_view kRequired[] = {
        "PlayerTurnIndex", "CardIndex", "WaveIndex", "StageClearTimer", "WaveClearTimer", "QuestId", "CurrentWaveID",
        "DeckHp", "DeckHpMax", "SpecialShotChargeNumber", "UnionVorchChargeNumber", "IsFirstServiceShot",
        "IsAfterReturnShot", "IsAfterUnionVorch", "IsWaveClear", "GamsStateID", "GameId"};
    const Engine::Json::Document doc = Engine::Json::Document::Parse(gameLine, {});
    // Lists the direct members of the object at a node index. An index past the nodes or a node
    // that is not an object gives an empty list, so a malformed line ends as a missing record or
    // key.
    const auto members = [&](size_t object) {
        std::vector<std::pair<std::string_view, size_t>> out;
        if (object >= doc.nodes.size() || doc.nodes[object].kind != Engine::Json::Node::Kind::Object) return out;
        // The nodes lie flat in one array and `end` is the index after a node's whole subtree. A
        // member at 5 with nested values up to 8 has end 9, so the walk goes on at 9 and never
        // takes a nested key for a direct one.
        for (size_t i = object + 1; i < doc.nodes[object].end && i < doc.nodes.size(); i = doc.nodes[i].end) {
            out.emplace_back(doc.Key(doc.nodes[i]), i);
            // A node whose end does not lie beyond itself would keep the walk in place for ever.
            if (doc.nodes[i].end <= i) break;
        }
        return out;
    };
    std::optional<size_t> record;
    for (const auto& [key, index] : members(0)) {
        // If the key occurs twice, the last one is taken.
        if (key == "GameSaveData") record = index;
    }
    if (!record) return "the game line has no director record";
    const auto keys = members(*record);
    for (std::string_view required : kRequired) {
        if (std::none_of(keys.begin(), keys.end(), [&](const auto& k) { return k.first == required; }))
            return "the director record has no " + std::string(required);
    }
    return std::nullopt;
}

// Expects a record that CheckGameRecord has passed. Each line must have a known object type, and
// an enemy or boss must also be of a kind that belongs to the saved wave or be a fallen one from
// an earlier wave.
std::optional<std::string> CheckObjectLines(const std::vector<std::string>& lines, const GameSaveData& save,
                                            const ResumeFacts& facts) {
    const auto wave = static_cast<size_t>(save.WaveIndex);
    // Null when no kinds are listed for this index, as when a won battle's index lies past the
    // last wave; the kind check is then skipped and only the type range is tested.
    const std::vector<int32_t>* kinds = wave < facts.waveObjectIds.size() ? &facts.waveObjectIds[wave] : nullptr;
    // An enemy of an earlier wave that went down stays in the registry off the field after its
    // wave (a group may still revive it) and is saved with the rest; it comes back off the field.
    // One saved while still dying (the wave's last kill, a ferris wheel going with its last
    // rider) is as gone: the restore takes a dying line off the field too.
    const auto earlierAndGone = [&](const std::string& line, int32_t kind) {
        // The verdict depends on the line and not on which wave matched, so the first earlier wave
        // with the kind settles it. In wave 2, a kind known only from wave 0 is accepted if its
        // line says dead, and refused if it still stands.
        for (size_t w = 0; w < wave && w < facts.waveObjectIds.size(); ++w) {
            const auto& earlier = facts.waveObjectIds[w];
            if (std::find(earlier.begin(), earlier.end(), kind) == earlier.end()) continue;
            const EnemyInterruptedData enemy = InterruptedLines::ReadEnemy(line);
            switch (static_cast<ObjectState>(enemy.objectState)) {
                case ObjectState::Dead: case ObjectState::EventDead: case ObjectState::SkillAfterDead: return true;
                default: break;
            }
            // An enemy in some other state still counts as gone when its flags say it has
            // disappeared.
            return (enemy.enemyFlags & Bits(EnemyFlags::DisAppeared)) != 0;
        }
        return false;
    };
    for (const auto& line : lines) {
        const InterruptedData base = InterruptedLines::ReadBase(line);
        if (base.objectTypeID < 0 || base.objectTypeID > kObjectTypeIdMax)
            return "object type " + std::to_string(base.objectTypeID) + " is unknown";
        const auto type = base.ObjectTypeId();
        // Enemies are made again from their lines, so only the wave's own kinds may come back.
        if ((type == ObjectTypeID::Enemy || type == ObjectTypeID::Boss) && kinds &&
            std::find(kinds->begin(), kinds->end(), base.objectID) == kinds->end() && !earlierAndGone(line, base.objectID))
            return "object kind " + std::to_string(base.objectID) + " is not in the wave";
    }
    return std::nullopt;
}

// Turns the resume state into the step that takes the battle up again. A continue screen wins over
// whatever state was restored, and S::Continue itself gets its action through the default.
ResumeAction DecideResumeAction(GameStateID resumeGameStateID, bool isContinueState) {
    if (isContinueState) return ResumeAction::Continue;
    switch (resumeGameStateID) {
        case S::OpeningProgress: return ResumeAction::OpeningProgress;
        case S::ServiceShot: return ResumeAction::CheckShot;
        case S::WaitWaveResult: return ResumeAction::WaveResult;
        case S::PlayerChange: return ResumeAction::PlayerChange;
        case S::Finish: return ResumeAction::Finish;
        case S::EnemyAttack: return ResumeAction::EnemyAttack;
        case S::Turnover: return ResumeAction::Turnover;
        case S::ContinueYes: return ResumeAction::ContinueYes;
        case S::ItemAppear: return ResumeAction::ItemAppear;
        default: return ResumeAction::Continue;
    }
}

bool RestoresFormation(GameStateID resumeGameStateID, bool isWaveClear) {
    // Into the finish the last wave is not taken up again: its groups are not the field's.
    if (resumeGameStateID == S::WaitWaveResult || resumeGameStateID == S::Finish) return false;
    // A player change keeps the groups while its wave is still being fought; once the wave is
    // cleared they are left behind.
    return !(resumeGameStateID == S::PlayerChange && isWaveClear);
}

namespace {

// Deleting the files keeps a refused snapshot from being tried again at the next start. The
// outcome is a new one that holds only the reason, so nothing gathered before the refusal is
// passed on.
ResumeOutcome Reject(InterruptedManager& store, const std::string& why) {
    Engine::Debug::LogError("[Resume] the suspend files are not used: " + why);
    store.DeleteInterruptedData();
    ResumeOutcome outcome;
    outcome.rejection = why;
    return outcome;
}

}  // namespace

// The result has no state when there is nothing to resume, when the snapshot was refused, or when
// it was taken before the first service shot. Only the last of these carries restored counters.
// With a state set, the game record and the object lines are there for CompleteResume.
PendingResume ReadResume(InterruptedManager& store, const ResumeFacts& facts, const ResumeHooks& hooks) {
    PendingResume pending;
    try {
        const ApplicationState latest = store.GetLatestApplicationState();
        // A newer pause record means the battle went to the background mid-turn: that turn
        // cannot be rebuilt, so it starts again at the opening.
        if (latest != ApplicationState::Play) return pending;
        store.LoadPlayInterruptedData();
        std::optional<GameInterruptedData> game;
        std::string gameLine;
        std::vector<std::string> objects;
        for (const auto& line : store.LoadInterruptedDataList()) {
            // Type 0 marks the director's line. Its text is kept beside the parsed record because
            // the key check needs the raw form; if there are several, both come from the last one.
            if (InterruptedLines::ReadBase(line).objectTypeID == 0) {
                game = InterruptedLines::ReadGame(line);
                gameLine = line;
            } else {
                objects.push_back(line);
            }
        }
        // Without a director line this is no refusal: nothing is logged and the files stay.
        if (!game) return pending;
        const GameSaveData& save = game->gameSaveData;
        // Keys come first, then values, then objects, each check building on the one before it.
        if (auto why = CheckGameLineKeys(gameLine)) {
            pending.outcome = Reject(store, *why);
            return pending;
        }
        if (auto why = CheckGameRecord(save, facts)) {
            pending.outcome = Reject(store, *why);
            return pending;
        }
        if (auto why = CheckObjectLines(objects, save, facts)) {
            pending.outcome = Reject(store, *why);
            return pending;
        }
        const auto state = ResumeGameState(save.GamsStateID, save.DeckHp);
        if (!state) {
            pending.outcome = Reject(store, "the saved state " + std::to_string(static_cast<int32_t>(save.GamsStateID)) +
                                                " is not one a battle resumes in");
            return pending;
        }
        // The first change to the battle, made only after every check and the state mapping have
        // passed.
        if (hooks.restoreGameData) hooks.restoreGameData(save);
        pending.outcome.restored = save;
        // Taken before the first service shot: the wave is loaded again and the battle opens
        // with the restored counters.
        if (!save.IsFirstServiceShot) return pending;
        pending.state = *state;
        // `save` refers into `game`, so it must not be read after this move.
        pending.game = std::move(game);
        pending.objectLines = std::move(objects);
    } catch (const RefusedSnapshot& e) {
        // Emptied so that no state is left behind: CompleteResume then returns the rejection
        // without calling a hook.
        pending = {};
        pending.outcome = Reject(store, e.what());
    } catch (const std::exception& e) {
        pending = {};
        pending.outcome = Reject(store, std::string("the resume failed: ") + e.what());
    } catch (...) {
        pending = {};
        pending.outcome = Reject(store, "the resume failed");
    }
    return pending;
}

// Takes the pending data by value and uses it up. Without a state or a game record it hands back
// ReadResume's outcome as it is, be that a rejection, restored counters or nothing.
ResumeOutcome CompleteResume(InterruptedManager& store, PendingResume pending, const ResumeHooks& hooks) {
    if (!pending.state || !pending.game) return std::move(pending.outcome);
    try {
        ResumeOutcome outcome = std::move(pending.outcome);
        // Objects are made before the formation is restored, and the lines move into the outcome
        // only after this hook has read them.
        if (hooks.createObjects) hooks.createObjects(pending.objectLines, *pending.state);
        if (hooks.restoreFormation && RestoresFormation(*pending.state, pending.game->gameSaveData.IsWaveClear))
            hooks.restoreFormation(pending.game->enemyPositionManagerInterruptedData);
        outcome.resumeGameStateID = *pending.state;
        outcome.objectLines = std::move(pending.objectLines);
        return outcome;
    } catch (const RefusedSnapshot& e) {
        return Reject(store, e.what());
    } catch (const std::exception& e) {
        return Reject(store, std::string("the resume failed: ") + e.what());
    } catch (...) {
        return Reject(store, "the resume failed");
    }
}

// Runs both halves back to back, for a caller with nothing to do between the restored counters and
// the objects.
ResumeOutcome RunResume(InterruptedManager& store, const ResumeFacts& facts, const ResumeHooks& hooks) {
    return CompleteResume(store, ReadResume(store, facts, hooks), hooks);
}

}  // namespace Ovani::Battle::BattleResume
