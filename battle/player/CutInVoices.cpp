/*
 * Chooses and plays the voice lines that go with the cut-ins. The Cue functions only build a cue
 * name and return it as a new string. The Say functions turn character slots into player ids
 * through the quest data, write the name into a string kept per thread and pass it to Say, which
 * plays it. Where an id or the quest data is absent they stay silent.
 */
#include "battle/player/CutInVoices.h"

#include <iterator>
#include <string>

#include <fmt/format.h>

#include "battle/field/BattleSound.h"
#include "battle/ports/QuestDataPorts.h"
#include "engine/core/Coverage.h"
#include "engine/core/World.h"

namespace Ovani::Battle::CutInVoices {

namespace {

// Each cue is written over a line whose storage the caller keeps: the lines said in a battle are
// written into this thread's kept line (KeptLine), which the sound reads at once.
void WriteCue(std::string& out, int32_t playerId, const char* line, int32_t n) {
    // The last two digits of the id are dropped, so ids that differ only there share their lines:
    // 10101 with "shot_return" and 2 gives "vch_00101_shot_return_02".
    out.clear();
    fmt::format_to(std::back_inserter(out), "vch_{:05d}_{}_{:02d}", playerId / 100, line, n);
}

void WriteUnionStopCue(std::string& out, int32_t playerId, int32_t score, int32_t playedCount, int32_t playerCount,
                       int32_t firstCharacterIndex) {
    const bool first = playerCount <= 1 || playedCount == 0;
    const int32_t n = first ? (score == 100 ? 5 : 6) : firstCharacterIndex + 1;
    WriteCue(out, playerId, "shot_union_stop", n);
}

void WriteUnionNaviCue(std::string& out, int32_t naviCharacterId, int32_t firstPlayerId, int32_t totalScore,
                       int32_t playerCount) {
    // For first player 10203 the face is 2, and navigator 10901 becomes 109. Four players with 400
    // give "vch_00109_btl_union_400_01", two with 200 give "vch_00109_btl_union_100_02", and any
    // total short of perfect gives "vch_00109_btl_union_02". The count is tested above zero
    // because 0 points from 0 players would otherwise pass as perfect.
    const int32_t face = (firstPlayerId / 100) % 100;
    const int32_t navi = naviCharacterId / 100;
    out.clear();
    if (playerCount > 0 && totalScore == 100 * playerCount) {
        if (playerCount == 4) {
            fmt::format_to(std::back_inserter(out), "vch_{:05d}_btl_union_400_01", navi);
        } else {
            fmt::format_to(std::back_inserter(out), "vch_{:05d}_btl_union_100_{:02d}", navi, face);
        }
        return;
    }
    fmt::format_to(std::back_inserter(out), "vch_{:05d}_btl_union_{:02d}", navi, face);
}

// The reference is to one string per thread, so the next line written on that thread overwrites
// it; don't hold on to it.
std::string& KeptLine() {
    thread_local std::string line;
    return line;
}

}  // namespace

std::string SpecialMoveCue(int32_t playerId, int32_t n) {
    std::string cue;
    WriteCue(cue, playerId, "shot_sp_cutin", n);
    return cue;
}
std::string ReturnShotCue(int32_t playerId, int32_t n) {
    std::string cue;
    WriteCue(cue, playerId, "shot_return", n);
    return cue;
}

std::string UnionStopCue(int32_t playerId, int32_t score, int32_t playedCount, int32_t playerCount,
                         int32_t firstCharacterIndex) {
    std::string cue;
    WriteUnionStopCue(cue, playerId, score, playedCount, playerCount, firstCharacterIndex);
    return cue;
}

std::string UnionNaviCue(int32_t naviCharacterId, int32_t firstPlayerId, int32_t totalScore, int32_t playerCount) {
    std::string cue;
    WriteUnionNaviCue(cue, naviCharacterId, firstPlayerId, totalScore, playerCount);
    return cue;
}

// Returns 0 when there is no quest data or the slot is out of range; the callers take any id of 0
// or less as nothing to say.
int32_t PlayerIdOfSlot(Engine::World& world, int32_t index) {
    const auto* quest = world.Find<Ports::IBattleQuestData>();
    if (!quest || index < 0 || static_cast<size_t>(index) >= quest->characterIds().size()) return 0;
    return quest->characterIds()[static_cast<size_t>(index)];
}

void Say(Engine::World& world, const std::string& cue) {
    if (cue.empty()) return;
    // PlayVoice is handed only the cue, not the world, so the scope is opened before the call.
    Engine::World::Scope scope(world);
    PlayVoice(cue);
    world.Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece, "CutInVoices");
}

void SaySpecialMove(Engine::World& world, int32_t index) {
    const int32_t id = PlayerIdOfSlot(world, index);
    // This return comes before the random draw, so a slot without a character uses up no number.
    if (id <= 0) return;
    std::string& cue = KeptLine();
    WriteCue(cue, id, "shot_sp_cutin", world.Get<VoiceRandom>().Range(1, 4));
    Say(world, cue);
}

void SayReturnShot(Engine::World& world, int32_t index) {
    const int32_t id = PlayerIdOfSlot(world, index);
    if (id <= 0) return;
    std::string& cue = KeptLine();
    WriteCue(cue, id, "shot_return", world.Get<VoiceRandom>().Range(1, 3));
    Say(world, cue);
}

void SayUnionStop(Engine::World& world, const std::vector<int>& characterIndices, int32_t playedCount, int32_t score) {
    if (playedCount < 0 || static_cast<size_t>(playedCount) >= characterIndices.size()) return;
    const int32_t id = PlayerIdOfSlot(world, characterIndices[static_cast<size_t>(playedCount)]);
    if (id <= 0) return;
    std::string& cue = KeptLine();
    WriteUnionStopCue(cue, id, score, playedCount, static_cast<int32_t>(characterIndices.size()), characterIndices.front());
    Say(world, cue);
}

void SayUnionResult(Engine::World& world, const std::vector<int>& characterIndices, int32_t totalScore) {
    const auto* quest = world.Find<Ports::IBattleQuestData>();
    // The empty list must be ruled out here, before front() is read.
    if (!quest || quest->isHideNavigationCharacter() || characterIndices.empty()) return;
    const int32_t first = PlayerIdOfSlot(world, characterIndices.front());
    if (quest->naviCharacterId() <= 0 || first <= 0) return;
    std::string& cue = KeptLine();
    WriteUnionNaviCue(cue, quest->naviCharacterId(), first, totalScore, static_cast<int32_t>(characterIndices.size()));
    Say(world, cue);
}

}  // namespace Ovani::Battle::CutInVoices
