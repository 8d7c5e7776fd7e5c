#include "battle/player/CutInVoices.h"

#include <fmt/format.h>

#include "battle/field/BattleSound.h"
#include "battle/ports/QuestDataPorts.h"
#include "engine/core/Coverage.h"
#include "engine/core/World.h"

namespace Ovani::Battle::CutInVoices {

namespace {

std::string Cue(int32_t playerId, const char* line, int32_t n) {
    return fmt::format("vch_{:05d}_{}_{:02d}", playerId / 100, line, n);
}

}  // namespace

std::string SpecialMoveCue(int32_t playerId, int32_t n) { return Cue(playerId, "shot_sp_cutin", n); }
std::string ReturnShotCue(int32_t playerId, int32_t n) { return Cue(playerId, "shot_return", n); }

std::string UnionStopCue(int32_t playerId, int32_t score, int32_t playedCount, int32_t playerCount,
                         int32_t firstCharacterIndex) {
    const bool first = playerCount <= 1 || playedCount == 0;
    const int32_t n = first ? (score == 100 ? 5 : 6) : firstCharacterIndex + 1;
    return Cue(playerId, "shot_union_stop", n);
}

std::string UnionNaviCue(int32_t naviCharacterId, int32_t firstPlayerId, int32_t totalScore, int32_t playerCount) {
    const int32_t face = (firstPlayerId / 100) % 100;
    const int32_t navi = naviCharacterId / 100;
    if (playerCount > 0 && totalScore == 100 * playerCount) {
        if (playerCount == 4) return fmt::format("vch_{:05d}_btl_union_400_01", navi);
        return fmt::format("vch_{:05d}_btl_union_100_{:02d}", navi, face);
    }
    return fmt::format("vch_{:05d}_btl_union_{:02d}", navi, face);
}

int32_t PlayerIdOfSlot(Engine::World& world, int32_t index) {
    const auto* quest = world.Find<Ports::IBattleQuestData>();
    if (!quest || index < 0 || static_cast<size_t>(index) >= quest->characterIds().size()) return 0;
    return quest->characterIds()[static_cast<size_t>(index)];
}

void Say(Engine::World& world, const std::string& cue) {
    if (cue.empty()) return;
    Engine::World::Scope scope(world);
    PlayVoice(cue);
    world.Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece, "CutInVoices");
}

void SaySpecialMove(Engine::World& world, int32_t index) {
    const int32_t id = PlayerIdOfSlot(world, index);
    if (id <= 0) return;
    Say(world, SpecialMoveCue(id, world.Get<VoiceRandom>().Range(1, 4)));
}

void SayReturnShot(Engine::World& world, int32_t index) {
    const int32_t id = PlayerIdOfSlot(world, index);
    if (id <= 0) return;
    Say(world, ReturnShotCue(id, world.Get<VoiceRandom>().Range(1, 3)));
}

void SayUnionStop(Engine::World& world, const std::vector<int>& characterIndices, int32_t playedCount, int32_t score) {
    if (playedCount < 0 || static_cast<size_t>(playedCount) >= characterIndices.size()) return;
    const int32_t id = PlayerIdOfSlot(world, characterIndices[static_cast<size_t>(playedCount)]);
    if (id <= 0) return;
    Say(world, UnionStopCue(id, score, playedCount, static_cast<int32_t>(characterIndices.size()), characterIndices.front()));
}

void SayUnionResult(Engine::World& world, const std::vector<int>& characterIndices, int32_t totalScore) {
    const auto* quest = world.Find<Ports::IBattleQuestData>();
    if (!quest || quest->isHideNavigationCharacter() || characterIndices.empty()) return;
    const int32_t first = PlayerIdOfSlot(world, characterIndices.front());
    if (quest->naviCharacterId() <= 0 || first <= 0) return;
    Say(world, UnionNaviCue(quest->naviCharacterId(), first, totalScore, static_cast<int32_t>(characterIndices.size())));
}

}  // namespace Ovani::Battle::CutInVoices
