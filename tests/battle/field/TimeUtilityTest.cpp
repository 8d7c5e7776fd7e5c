// A timer with nothing to do until its end is woken by the scheduler once its time is up, where
// one with a per-frame action resumes every frame and counts for itself. The two must end in the
// same frame, at the same place of the routine pass, for any run of frame lengths, and also when
// stopped and started again part way.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/field/SteppedWorld.h"
#include "battle/field/TimeUtility.h"

namespace {

using stepped_world::FrameScript;
using stepped_world::FrameScripts;
using stepped_world::SteppedWorld;

class TimerHost : public Engine::Component {};

const float kTimerDurations[] = {0.05f, 0.1f, 1.0f / 30.0f, 0.5f, 2.0f, 0.0f};
constexpr int kTimerPairs = static_cast<int>(std::size(kTimerDurations));

// What happens to a pair of timers in frame `frame`: in its Update (before the routine pass) or
// after it.
struct TimerEvent {
    enum Kind { Start, Stop, HostOff, HostOn };
    int frame;
    bool inUpdate;
    Kind kind;
    int pair;  // -1: every pair
};

struct TimerRun {
    Ovani::TimeUtility::Routine routine;
    int ends = 0;
    int64_t endFrame = -1;
    int64_t doneFrame = -1;
};

// Timers 2p (without a per-frame action: counted by the scheduler) and 2p+1 (with one: stepped
// every frame) form pair p, of kTimerDurations[p]; a pair's two are started and stopped side by
// side, the counted one first in even pairs.
class TimerPairs {
public:
    TimerPairs(const std::vector<double>& deltas, std::vector<TimerEvent> events) : events_(std::move(events)) {
        host_ = Engine::SceneObject::Create("Timers");
        timers_ = host_->AddComponent<TimerHost>();
        world_.OnUpdate([this] { Apply(true); });
        runs_.resize(2 * kTimerPairs);
        for (int index = 0; index < 2 * kTimerPairs; ++index) {
            Ovani::TimeUtility::WaitingAction waiting;
            if (index % 2 == 1) waiting = [](float) {};
            runs_[index].routine = Ovani::TimeUtility::WaitForSeconds(kTimerDurations[index / 2], nullptr, std::move(waiting), [this, index] {
                ++runs_[index].ends;
                runs_[index].endFrame = world_.frame();
                journal_.push_back(index);
            });
        }
        Apply(false);
        for (double delta : deltas) {
            world_.Step(delta);
            Apply(false);
            for (TimerRun& run : runs_) {
                if (run.doneFrame < 0 && run.routine->done()) run.doneFrame = world_.frame();
            }
        }
    }

    void Check(const std::string& label) const {
        for (int p = 0; p < kTimerPairs; ++p) {
            const TimerRun& counted = runs_[2 * p];
            const TimerRun& stepped = runs_[2 * p + 1];
            const std::string what = label + ", " + std::to_string(kTimerDurations[p]) + " s";
            ASSERT_GE(stepped.doneFrame, 0) << what;  // the run is long enough to see it end
            EXPECT_EQ(counted.ends, stepped.ends) << what;
            EXPECT_EQ(counted.endFrame, stepped.endFrame) << what;
            EXPECT_EQ(counted.doneFrame, stepped.doneFrame) << what;
            // Side by side in the routine list, the two end side by side in the pass, in order.
            size_t at = 0;
            while (at < journal_.size() && journal_[at] / 2 != p) ++at;
            ASSERT_LT(at + 1, journal_.size()) << what;
            EXPECT_EQ(journal_[at], First(p)) << what;
            EXPECT_EQ(journal_[at + 1], First(p) ^ 1) << what;
        }
    }

private:
    static int First(int p) { return p % 2 == 0 ? 2 * p : 2 * p + 1; }

    void Apply(bool inUpdate) {
        const int64_t now = world_.frame();
        for (const TimerEvent& e : events_) {
            if (e.frame != now || e.inUpdate != inUpdate) continue;
            if (e.kind == TimerEvent::HostOff || e.kind == TimerEvent::HostOn) {
                host_->SetActive(e.kind == TimerEvent::HostOn);
                continue;
            }
            for (int p = 0; p < kTimerPairs; ++p) {
                if (e.pair >= 0 && e.pair != p) continue;
                for (const int index : {First(p), First(p) ^ 1}) {
                    if (e.kind == TimerEvent::Start) {
                        timers_->StartCoroutine(runs_[index].routine);
                    } else {
                        timers_->StopCoroutine(runs_[index].routine);
                    }
                }
            }
        }
    }

    SteppedWorld world_;
    std::vector<TimerEvent> events_;
    Engine::SceneObject* host_ = nullptr;
    TimerHost* timers_ = nullptr;
    std::vector<TimerRun> runs_;
    std::vector<int> journal_;
};

// Pairs started in the same frame and in different ones, before the pass and after it.
int StartFrame(int pair) { return 1 + (pair % 3) * 2; }

std::vector<TimerEvent> StaggeredStarts() {
    std::vector<TimerEvent> events;
    for (int p = 0; p < kTimerPairs; ++p) events.push_back({StartFrame(p), p % 2 == 1, TimerEvent::Start, p});
    return events;
}

}  // namespace

TEST(TimeUtilityTest, ACountedTimerEndsInTheFrameOfOneSteppedEveryFrame) {
    for (const FrameScript& script : FrameScripts(200)) {
        TimerPairs(script.deltas, StaggeredStarts()).Check(script.name);
    }
}

// Stopped, a timer keeps its count; started again, it counts the restarting frame's step at once
// (as a routine resumed then does) and goes on from there. Stops and restarts before the pass and
// after it, within one frame and frames apart, and the owner going inactive and back.
TEST(TimeUtilityTest, ACountedTimerStoppedAndStartedAgainEndsAsASteppedOne) {
    std::vector<std::pair<std::string, std::vector<TimerEvent>>> cases;
    {
        std::vector<TimerEvent> events = StaggeredStarts();
        for (int p = 0; p < kTimerPairs; ++p) {
            const int stop = StartFrame(p) + 1 + p % 2;
            events.push_back({stop, p % 2 == 0, TimerEvent::Stop, p});
            events.push_back({stop + (p % 3) * 2, p % 3 == 1, TimerEvent::Start, p});
        }
        cases.emplace_back("stopped a while", std::move(events));
    }
    {
        std::vector<TimerEvent> events = StaggeredStarts();
        for (int p = 0; p < kTimerPairs; ++p) {
            for (const int after : {1, 2, 5}) {
                const int f = StartFrame(p) + after;
                events.push_back({f, f % 2 == 0, TimerEvent::Stop, p});
                events.push_back({f, f % 2 == 0, TimerEvent::Start, p});
            }
        }
        cases.emplace_back("stopped and started again at once", std::move(events));
    }
    {
        std::vector<TimerEvent> events = StaggeredStarts();
        events.push_back({6, true, TimerEvent::HostOff, -1});
        events.push_back({11, false, TimerEvent::HostOn, -1});
        events.push_back({11, false, TimerEvent::Start, -1});
        cases.emplace_back("owner inactive a while", std::move(events));
    }
    for (const auto& [name, events] : cases) {
        for (const FrameScript& script : FrameScripts(200)) {
            TimerPairs(script.deltas, events).Check(name + ", " + script.name);
        }
    }
}
