#pragma once
// The union vorch's timing gauge until the battle screen's own is built: every member, in play
// order (from the owner of the current card on, in card order, each owner once), stops the needle
// `framesPerInput` polls after its turn began, at the angle that scores its scripted value. Only
// the member's own client stops it; the stop goes to every client as the judge event (1022),
// and each client scores it from the angle the event carries, so every world holds the same
// scores and computes the same power.
#include <cstdint>
#include <string>
#include <vector>

#include "net/ports/BattleIds.h"

namespace Engine {
class World;
}

namespace Ovani::Battle {

class CharacterCutInPlaces;

class TeamSkillGaugeStandIn {
public:
    static constexpr float kCursorAngle = 90.0f;

    // Each member's score in play order (50..100; members past the end take the last; none: 100).
    std::vector<int32_t> script;
    int framesPerInput = 3;
    // Where the gauge shows the members' character cut-ins (none: it shows none): each judged
    // member's MainM until the next member is judged; after the last, the result's views of every
    // member (and the navigator), until the gauge is hidden.
    CharacterCutInPlaces* cutIns = nullptr;

    TeamSkillGaugeStandIn();

    // The members and which of them play on this client, from the world's room and turn order;
    // the stops go out through the world's room (without a world they are applied here).
    void Begin(Engine::World* world);
    void Hide();
    // Polled once a frame while the performance waits: this client's member stops it when due.
    int32_t InputtedCount();
    bool IsComplete() const { return complete_; }
    const std::vector<int32_t>& Scores() const { return scores_; }
    // A stop from any client. Refused (false) while no gauge runs, for a member that is not the
    // one at the gauge, or for an angle off the dial.
    bool GaugeJudge(TimingJudge judge, float position, int32_t index);

    bool performing() const { return performing_; }
    int32_t playerCount() const { return static_cast<int32_t>(own_.size()); }
    // Per member in play order, the battle slot of its character (the turn player's for the first).
    const std::vector<int>& characterIndices() const { return characters_; }

    // The score of a needle angle: 100 at the centre, 50 at either end.
    static int32_t GetScore(float position);
    // The angle that scores `score` (clamped to 50..100).
    static float PositionOf(int32_t score);
    static TimingJudge CheckTiming(float angle);

private:
    Engine::World* world_ = nullptr;
    std::vector<bool> own_;  // per member in play order: stopped on this client
    std::vector<int> characters_;
    std::vector<int32_t> scores_;
    std::vector<size_t> steps_;  // per member, how many steps round the order it stands
    int32_t inputted_ = 0;
    int polls_ = 0;
    bool performing_ = false, complete_ = false;
};

}  // namespace Ovani::Battle
