#pragma once
// The lines the character cut-ins say: the special move's, the return shot's, each member's stop
// at the union vorch's timing gauge and the navigator's word on its result. Which of a character's
// lines is said is drawn on this client from a generator of its own: the lines are presentation
// only, so they never move the world's shared sequence nor the client's other local draws.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Random.h"

namespace Engine {
class World;
}

namespace Ovani::Battle::CutInVoices {

// The world's generator of the cut-ins' lines.
class VoiceRandom : public Engine::Random {};

// "vch_" + the character (PlayerId ÷ 100, five digits) + the line + its number (two digits).
std::string SpecialMoveCue(int32_t playerId, int32_t n);  // n 1..3
std::string ReturnShotCue(int32_t playerId, int32_t n);   // n 1..2
// The member at `playedCount` of `playerCount` stopping the needle at `score`: the first (or only)
// member says line 5 for a perfect stop, else 6; a later member of a room the first member's
// battle slot + 1.
std::string UnionStopCue(int32_t playerId, int32_t score, int32_t playedCount, int32_t playerCount,
                         int32_t firstCharacterIndex);
// The navigator on the result: a perfect gauge of four members, a perfect gauge of fewer (by the
// first member's character), or any other (by the first member's character).
std::string UnionNaviCue(int32_t naviCharacterId, int32_t firstPlayerId, int32_t totalScore, int32_t playerCount);

// The PlayerId of battle slot `index` of the world's quest data; 0 without one.
int32_t PlayerIdOfSlot(Engine::World& world, int32_t index);

// Say the line (volume 1) and count it among the presentation's pieces; an empty cue says nothing.
void Say(Engine::World& world, const std::string& cue);
// Draw and say the special move's line of battle slot `index`, and the return shot's.
void SaySpecialMove(Engine::World& world, int32_t index);
void SayReturnShot(Engine::World& world, int32_t index);
// The member's stop and, on the gauge's result, the navigator's word (unless the battle hides the
// navigator). `characterIndices` are the members' battle slots in play order.
void SayUnionStop(Engine::World& world, const std::vector<int>& characterIndices, int32_t playedCount, int32_t score);
void SayUnionResult(Engine::World& world, const std::vector<int>& characterIndices, int32_t totalScore);

}  // namespace Ovani::Battle::CutInVoices
