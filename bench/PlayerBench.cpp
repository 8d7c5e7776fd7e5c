// The characters' per-frame animation and the judge guide. SimpleAnimator: 100 animated objects,
// each with two layers playing looping clips (a crossfade starting now and then on layer 0), one
// frame being every animator's layer update plus its graph's evaluation; beside it, in the same
// loop, the floor: the same clip playables under the same mixers evaluated directly on 100
// graphs. The world's frame clock moves one frame per iteration, as in a battle, so each
// crossfade starts, runs its six frames or so and ends instead of standing at its first step.
// Counters: microseconds per frame of each and x_floor (ours over the floor; the goal is at most
// 1.5). The judge guide: one frame's nearest-ball search and just-frame update with 10 controlled
// balls, and the 10 zone judgements of a release.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "battle/player/JudgeGuideController.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr int kObjects = 100;
constexpr float kFrame = 1.0f / 30.0f;

std::vector<std::shared_ptr<Engine::AnimationClip>> Clips() {
    return {std::make_shared<Engine::AnimationClip>("wait_loop", 1.0f, true),
            std::make_shared<Engine::AnimationClip>("move_run_forward", 0.8f, true),
            std::make_shared<Engine::AnimationClip>("mat_face", 0.4f, true)};
}

// The floor's graph has the animator's shape: output <- layer mixer <- (mixer <- current clip and
// outgoing clip) x 2, the outgoing one at weight 0 as it is between cross-fades.
struct BareGraph {
    std::shared_ptr<Engine::PlayableGraph> graph;
    explicit BareGraph(const std::vector<std::shared_ptr<Engine::AnimationClip>>& clips) {
        graph = Engine::PlayableGraph::Create("bare");
        auto layers = Engine::AnimationLayerMixerPlayable::Create(*graph, 2);
        for (int i = 0; i < 2; ++i) {
            auto mixer = Engine::AnimationMixerPlayable::Create(*graph, 2);
            auto clip = Engine::AnimationClipPlayable::Create(*graph, clips[static_cast<size_t>(i == 0 ? 0 : 2)]);
            auto outgoing = Engine::AnimationClipPlayable::Create(*graph, clips[1]);
            graph->Connect(clip, 0, mixer, 0);
            graph->Connect(outgoing, 0, mixer, 1);
            mixer.SetInputWeight(0, 1.0f);
            mixer.SetInputWeight(1, 0.0f);
            graph->Connect(mixer, 0, layers, i);
            layers.SetInputWeight(i, 1.0f);
        }
        auto output = Engine::AnimationPlayableOutput::Create(*graph, "bare", nullptr);
        output.SetSourcePlayable(layers);
    }
};

void BM_SimpleAnimatorFrame_SideBySide(benchmark::State& state) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto& scene = world.Get<Engine::SceneManager>().GetActiveScene();
    const auto clips = Clips();
    std::vector<Engine::SimpleAnimator*> animators;
    std::vector<BareGraph> bare;
    for (int i = 0; i < kObjects; ++i) {
        Engine::SceneObject* o = Engine::SceneObject::Create(scene, "Character");
        o->AddComponent<Engine::Animator>();
        o->SetActive(false);
        auto* a = o->AddComponent<Engine::SimpleAnimator>();
        a->clipList.assign(clips.begin(), clips.end());
        o->SetActive(true);
        a->TimeUpdateModeManual();  // the benchmark steps the graph itself
        a->Play(0, "wait_loop");
        a->Play(1, "mat_face");
        animators.push_back(a);
        bare.emplace_back(clips);
    }
    const int run = Engine::SimpleAnimator::StringToHash("move_run_forward");
    const int wait = Engine::SimpleAnimator::StringToHash("wait_loop");

    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, floor{};
    long frame = 0;
    Engine::FrameClock& clock = world.Get<Engine::FrameClock>();
    for (auto _ : state) {
        ++frame;
        clock.BeginFrame(kFrame);  // the fixed steps it reports have nothing to run here
        // Now and then a character changes its run, as the players do.
        if (frame % 15 == 0) {
            Engine::SimpleAnimator* a = animators[static_cast<size_t>(frame / 15 % kObjects)];
            a->Play(0, (frame / 15) % 2 ? run : wait, 0.2f, 0.0f);
        }
        const auto t0 = Clock::now();
        for (Engine::SimpleAnimator* a : animators) {
            a->UpdateLayers();
            a->Graph()->Evaluate(kFrame);
        }
        const auto t1 = Clock::now();
        for (BareGraph& g : bare) g.graph->Evaluate(kFrame);
        const auto t2 = Clock::now();
        ours += t1 - t0;
        floor += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const auto us = [n](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / n; };
    state.counters["ours_us"] = us(ours);
    state.counters["floor_us"] = us(floor);
    state.counters["x_floor"] = us(floor) > 0 ? us(ours) / us(floor) : 0;
}
BENCHMARK(BM_SimpleAnimatorFrame_SideBySide)->Unit(benchmark::kMicrosecond);

void BM_JudgeGuideFrame_TenBalls(benchmark::State& state) {
    Engine::World world;
    Engine::World::Scope scope(world);
    world.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(kFrame));
    auto& scene = world.Get<Engine::SceneManager>().GetActiveScene();
    Engine::SceneObject* o = Engine::SceneObject::Create(scene, "JudgeGuide");
    o->SetActive(false);
    auto* guide = o->AddComponent<Ovani::Battle::JudgeGuideController>();
    Engine::SceneObject* frameObject = o->CreateChild("JustFrame");
    auto* frame = frameObject->AddComponent<Ovani::Battle::JudgeGuideJustFrameController>();
    frame->scaleRoot = frameObject->CreateChild("Scale")->transform();
    guide->judgeGuideJustFrameController = frame;
    guide->rootTransform = o->CreateChild("Root")->transform();
    guide->lateNearPositionOffsetRate = Engine::Vector3(0, 0, -0.8f);
    guide->earlyPositionOffsetRate = Engine::Vector3(0, 0, 1.2f);
    guide->lateFarPositionOffsetRate = Engine::Vector3(0, 0, 1.5f);
    o->SetActive(true);
    world.Get<Engine::PlayerLoop>().Step();

    std::vector<Ovani::Battle::JudgeGuideController::BallSample> balls;
    for (int i = 0; i < 10; ++i) {
        balls.push_back({Engine::Vector3(-4.0f + 0.8f * static_cast<float>(i), 0, 1.0f + 0.7f * static_cast<float>(i)),
                         Engine::Vector3(0, 0, -1), 0.5f});
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration update{}, judge{};
    long judged = 0;
    for (auto _ : state) {
        for (auto& b : balls) b.position.z = b.position.z < -4.0f ? 6.0f : b.position.z - 0.3f;
        const auto t0 = Clock::now();
        guide->UpdateGuide(balls, true);
        const auto t1 = Clock::now();
        for (const auto& b : balls) judged += static_cast<long>(guide->CheckCollision(b.position, b.radius));
        const auto t2 = Clock::now();
        update += t1 - t0;
        judge += t2 - t1;
    }
    benchmark::DoNotOptimize(judged);
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(update).count() / n;
    state.counters["judge10_us"] = std::chrono::duration<double, std::micro>(judge).count() / n;
}
BENCHMARK(BM_JudgeGuideFrame_TenBalls)->Unit(benchmark::kMicrosecond);

}  // namespace
