#pragma once
// The meteor's parent bullet until the skill bullets are built.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>


namespace Ovani::Battle {

// The meteor's parent bullet until the skill bullets are built: the meteor ball launches it once
// its performance waits on it; it falls for a fixed number of frames of its ball and then
// disappears, telling whoever launched it (the turn player's client ends the wait with it).
class MeteorBulletStandIn {
public:
    int fallFrames = 10;
    int launched = 0, disappeared = 0;

    void Launch(std::function<void()> onDisAppear) {
        ++launched;
        left_ = fallFrames;
        falling_ = true;
        onDisAppear_ = std::move(onDisAppear);
    }
    // One frame of its fall; true on the frame it disappears.
    bool Frame() {
        if (!falling_ || --left_ > 0) return false;
        DisAppear();
        return true;
    }
    bool falling() const { return falling_; }

private:
    void DisAppear() {
        falling_ = false;
        ++disappeared;
        // Taken out first: what it calls may launch the next one.
        const std::function<void()> tell = std::move(onDisAppear_);
        onDisAppear_ = nullptr;
        if (tell) tell();
    }

    int left_ = 0;
    bool falling_ = false;
    std::function<void()> onDisAppear_;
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
