// A multistage bullet's intervals, one per enemy: they share a sum per starting frame and one
// counting routine of the bullet, where each used to be a timed routine of its own on the bullet,
// shut while that routine was not done. Driven by the same contacts, the two must open every gate
// in the same frame, whatever the frames' lengths, when the bullet goes inactive, and when a gate
// is started again or the bullet forgets its gates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/field/HitIntervals.h"
#include "battle/field/SteppedWorld.h"
#include "engine/core/Enumerator.h"

namespace {

using stepped_world::FrameScript;
using stepped_world::FrameScripts;
using stepped_world::SteppedWorld;

class GateBullet : public Engine::Component {};

// The routine an interval used to be: its own sum of the frames' deltas from the frame after its
// start, over once the sum read as a float exceeds the interval, and done a frame later.
Engine::Enumerator PairInterval(float seconds) {
    double elapsedSum = 0.0;
    for (;;) {
        co_yield nullptr;
        elapsedSum += Engine::Time::deltaTime();
        if (static_cast<float>(elapsedSum) > seconds) break;
    }
    co_yield nullptr;
}

// The gates as they were: a routine per enemy, the gate shut while it is not done.
class PairGates {
public:
    bool Running(int key) const {
        const auto it = timers_.find(key);
        return it != timers_.end() && it->second && !it->second->isDone();
    }
    void Start(Engine::Component& owner, int key, float seconds) { timers_[key] = owner.StartCoroutine(PairInterval(seconds)); }
    void Clear() { timers_.clear(); }

private:
    std::map<int, std::shared_ptr<Engine::Coroutine>> timers_;
};

// Enemy k (1..5) has an interval of kGateSeconds[k - 1] and touches the bullet over the frames
// [from, to] of its contact; while it touches and its gate is open, the bullet hits it and
// starts the gate again.
const float kGateSeconds[] = {0.05f, 0.1f, 1.0f / 30.0f, 0.5f, 2.0f};
constexpr int kGateEnemies = static_cast<int>(std::size(kGateSeconds));

struct Contact {
    int enemy;
    int from;
    int to;
};

// Something done to the bullet in a frame (in its Update when inUpdate, else after the frame).
struct GateEvent {
    enum Kind { Off, On, Forget, Restart };
    int frame;
    bool inUpdate;
    Kind kind;
    int enemy = 0;  // for Restart
};

struct GateScenario {
    std::string name;
    bool contactsInUpdate;
    std::vector<Contact> contacts;
    std::vector<GateEvent> events;
};

// Two bullets, one with each form of the gates, touched alike; what each hit, and the state of
// every gate after every frame.
class GatePair {
public:
    GatePair(const GateScenario& s, const std::vector<double>& deltas) : s_(s) {
        for (int form = 0; form < 2; ++form) {
            objects_[form] = Engine::SceneObject::Create(form == 0 ? "Shared" : "PerPair");
            bullets_[form] = objects_[form]->AddComponent<GateBullet>();
        }
        world_.OnUpdate([this] { Touch(true); });
        Touch(false);
        for (double delta : deltas) {
            world_.Step(delta);
            Touch(false);
            for (int form = 0; form < 2; ++form) {
                std::string row;
                for (int k = 1; k <= kGateEnemies; ++k) row += Running(form, k) ? 'x' : '.';
                states_[form].push_back(row);
            }
        }
    }

    void Check(const std::string& label) const {
        EXPECT_EQ(hits_[0], hits_[1]) << label;
        ASSERT_EQ(states_[0].size(), states_[1].size());
        for (size_t f = 0; f < states_[0].size(); ++f) {
            ASSERT_EQ(states_[0][f], states_[1][f]) << label << ", after frame " << f + 1;
        }
    }
    size_t hits() const { return hits_[1].size(); }

private:
    bool Running(int form, int key) const { return form == 0 ? shared_.Running(key) : perPair_.Running(key); }
    void Start(int form, int key) {
        const float seconds = kGateSeconds[key - 1];
        if (form == 0) {
            shared_.Start(*bullets_[0], key, seconds);
        } else {
            perPair_.Start(*bullets_[1], key, seconds);
        }
    }

    void Touch(bool inUpdate) {
        const int64_t now = world_.frame();
        for (const GateEvent& e : s_.events) {
            if (e.frame != now || e.inUpdate != inUpdate) continue;
            for (int form = 0; form < 2; ++form) {
                switch (e.kind) {
                    case GateEvent::Off: objects_[form]->SetActive(false); break;
                    case GateEvent::On: objects_[form]->SetActive(true); break;
                    case GateEvent::Forget:
                        if (form == 0) {
                            shared_.Clear();
                        } else {
                            perPair_.Clear();
                        }
                        break;
                    case GateEvent::Restart: Start(form, e.enemy); break;
                }
            }
        }
        if (inUpdate != s_.contactsInUpdate) return;
        for (const Contact& c : s_.contacts) {
            if (now < c.from || now > c.to) continue;
            for (int form = 0; form < 2; ++form) {
                if (!objects_[form]->activeInHierarchy() || Running(form, c.enemy)) continue;
                hits_[form].emplace_back(now, c.enemy);
                Start(form, c.enemy);
            }
        }
    }

    SteppedWorld world_;
    const GateScenario& s_;
    Engine::SceneObject* objects_[2] = {};
    GateBullet* bullets_[2] = {};
    Ovani::HitIntervals shared_;
    PairGates perPair_;
    std::vector<std::pair<int64_t, int>> hits_[2];
    std::vector<std::string> states_[2];
};

std::vector<GateScenario> GateScenarios() {
    std::vector<GateScenario> out;
    // Every enemy touching from one frame on: five intervals on one sum, then apart as each
    // opens at its own time.
    for (const bool inUpdate : {false, true}) {
        GateScenario s{inUpdate ? "one start, in the update" : "one start, after the frame", inUpdate, {}, {}};
        for (int k = 1; k <= kGateEnemies; ++k) s.contacts.push_back({k, 2, 150});
        out.push_back(s);
    }
    // Enemies coming and going in frames of their own, two in the same frame.
    out.push_back({"staggered", true, {{1, 1, 40}, {2, 3, 90}, {3, 3, 12}, {3, 30, 60}, {4, 7, 150}, {5, 11, 150}}, {}});
    // The bullet inactive a while opens every gate; touching again, it hits at once.
    out.push_back({"bullet inactive", true,
                   {{1, 2, 150}, {2, 2, 150}, {3, 5, 150}, {4, 2, 150}, {5, 4, 150}},
                   {{9, false, GateEvent::Off}, {14, true, GateEvent::On}, {40, true, GateEvent::Off}, {40, false, GateEvent::On}}});
    // Gates forgotten (the bullet set up again) and gates started again before they opened: each
    // runs from its new start.
    out.push_back({"forgotten and restarted", false,
                   {{1, 2, 150}, {2, 2, 150}, {3, 2, 150}, {4, 2, 150}, {5, 2, 150}},
                   {{6, true, GateEvent::Forget},
                    {10, false, GateEvent::Restart, 4},
                    {10, false, GateEvent::Restart, 5},
                    {13, true, GateEvent::Restart, 5},
                    {25, true, GateEvent::Forget},
                    {25, true, GateEvent::Restart, 2}}});
    return out;
}

}  // namespace

TEST(HitIntervalsTest, GatesOpenInTheFrameTheirOwnRoutinesWereDone) {
    for (const FrameScript& script : FrameScripts(160)) {
        if (std::string(script.name) != "steady") {
            // The uneven frames hold frames of no time and stalls the clock cuts short.
            ASSERT_NE(std::count(script.deltas.begin(), script.deltas.end(), 0.0), 0) << script.name;
            ASSERT_NE(std::count(script.deltas.begin(), script.deltas.end(), 1.0), 0) << script.name;
        }
    }
    for (const GateScenario& s : GateScenarios()) {
        for (const FrameScript& script : FrameScripts(160)) {
            const GatePair pair(s, script.deltas);
            pair.Check(s.name + ", " + script.name);
            EXPECT_GT(pair.hits(), static_cast<size_t>(kGateEnemies)) << s.name << ", " << script.name;  // gates reopen
        }
    }
}
