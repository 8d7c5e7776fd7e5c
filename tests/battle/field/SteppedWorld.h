#pragma once
// A world whose frames are stepped by hand, each of a given length, with a hook that runs in the
// Update of every frame (before the frame's routine pass) and lists of frame lengths to step by:
// steady 1/30 s frames, or a seeded mix of short and long ones with paused (zero) frames and
// stalls the clock clamps to its longest step.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace stepped_world {

class UpdateHook : public Engine::Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class SteppedWorld {
public:
    SteppedWorld() : scope_(world_) {
        auto source = std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 30.0);
        source_ = source.get();
        world_.Get<Engine::PlayerLoop>().SetTimeSource(std::move(source));
        hook_ = Engine::SceneObject::Create("UpdateHook")->AddComponent<UpdateHook>();
    }
    // One frame of `seconds`.
    void Step(double seconds) {
        source_->set_delta(seconds);
        world_.Get<Engine::PlayerLoop>().Run(1);
    }
    int64_t frame() { return world_.Get<Engine::FrameClock>().frameCount(); }
    void OnUpdate(std::function<void()> fn) { hook_->onUpdate = std::move(fn); }

private:
    Engine::World world_;
    Engine::World::Scope scope_;
    Engine::FixedFrameTimeSource* source_ = nullptr;
    UpdateHook* hook_ = nullptr;
};

inline std::vector<double> SteadyFrames(int n) { return std::vector<double>(static_cast<size_t>(n), 1.0 / 30.0); }

inline std::vector<double> UnevenFrames(uint32_t seed, int n) {
    std::mt19937 rng(seed);
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        switch (rng() % 16) {
            case 0: out.push_back(0.0); break;
            case 1: out.push_back(0.3); break;
            case 2: out.push_back(1.0); break;
            default: out.push_back(static_cast<double>(5 + rng() % 60) / 1000.0); break;
        }
    }
    return out;
}

struct FrameScript {
    const char* name;
    std::vector<double> deltas;
};

inline std::vector<FrameScript> FrameScripts(int frames) {
    return {{"steady", SteadyFrames(frames)},
            {"uneven 7", UnevenFrames(7, frames)},
            {"uneven 54", UnevenFrames(54, frames)},
            {"uneven 92", UnevenFrames(92, frames)}};
}

}  // namespace stepped_world
