#pragma once
// The team-skill show's objects until they are built: the trigger, the team-skill balls, the
// timing gauge, the cut-ins and the attack ball each finish a fixed number of frames after they
// start, the gauge takes one input per player, and every call is recorded in order. The
// director's performance attaches it to its hooks (AttachTeamSkillStandIn).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>


namespace Ovani::Battle {

class TeamSkillStandIn {
public:
    int framesPerStep = 3;
    int players = 1;
    // Each member's score once the gauge is complete (50..100), the same on every client.
    int score = 100;
    bool hasCutin = true;
    std::vector<std::string> calls;

    // One frame of the show's own time.
    void Frame() { ++frame_; }
    // A step of the show begins (recorded); it has finished `framesPerStep` frames later.
    void Start(const std::string& name) {
        calls.push_back(name);
        started_ = frame_;
    }
    void Note(const std::string& name) { calls.push_back(name); }
    bool Finished() const { return frame_ - started_ >= framesPerStep; }
    // The timing gauge: one input every step, one per player.
    int GaugeInputs() const { return (frame_ - started_) / framesPerStep < players ? (frame_ - started_) / framesPerStep : players; }
    bool GaugeComplete() const { return (frame_ - started_) / framesPerStep >= players; }
    std::vector<int32_t> Scores() const { return std::vector<int32_t>(static_cast<size_t>(players), score); }

private:
    int frame_ = 0;
    int started_ = 0;
};

}  // namespace Ovani::Battle
