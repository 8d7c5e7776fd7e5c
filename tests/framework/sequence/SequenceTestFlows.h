#pragma once
// Flows for the sequence tests that write what happens to them into a shared trace:
// "A<" entry, "A" one execute step, "A>" exit. Each step answers the next status of its script;
// after the script it completes. Also the names and the world fixture the test files share.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/sequence/CommonFlow.h"
#include "framework/sequence/CommonState.h"
#include "framework/sequence/FlowQueueSystem.h"
#include "framework/sequence/FlowState.h"
#include "framework/sequence/FlowSystemBase.h"
#include "framework/sequence/FsmSystem.h"

namespace SequenceTest {

using KORVA::Sequence::FlowStatus;
using KORVA::Sequence::Flow::CommonFlow;
using KORVA::Sequence::Flow::FlowQueueSystem;
using KORVA::Sequence::Flow::FlowSystemBase;
using KORVA::Sequence::Fsm::CommonState;
using KORVA::Sequence::Fsm::FlowState;
using KORVA::Sequence::Fsm::FsmStatus;
using KORVA::Sequence::Fsm::FsmSystem;

struct Trace {
    std::vector<std::string> events;
    void Add(std::string e) { events.push_back(std::move(e)); }
    // The events since the last call, joined by blanks.
    std::string Take() {
        std::string joined;
        for (const auto& e : events) {
            if (!joined.empty()) joined += ' ';
            joined += e;
        }
        events.clear();
        return joined;
    }
};

class ScriptedFlow : public KORVA::Sequence::IFlow {
public:
    ScriptedFlow(std::string name, Trace& trace, std::vector<FlowStatus> script = {})
        : name_(std::move(name)), trace_(trace), script_(script.begin(), script.end()) {}

    void Entry(FlowSystemBase&) override { trace_.Add(name_ + "<"); }
    FlowStatus Execute(FlowSystemBase& system) override {
        trace_.Add(name_);
        if (onExecute) onExecute(system);
        if (script_.empty()) return FlowStatus::Complete;
        FlowStatus s = script_.front();
        script_.pop_front();
        return s;
    }
    void Exit(FlowSystemBase&) override { trace_.Add(name_ + ">"); }

    void SetScript(std::vector<FlowStatus> script) { script_.assign(script.begin(), script.end()); }
    std::function<void(FlowSystemBase&)> onExecute;

private:
    std::string name_;
    Trace& trace_;
    std::deque<FlowStatus> script_;
};

// A world of the test's own, current while the test runs, and a trace.
class WorldTest : public ::testing::Test {
protected:
    Engine::World world;
    Engine::World::Scope scope{world};
    Trace trace;
};

constexpr FlowStatus End = FlowStatus::End;
constexpr FlowStatus Continue = FlowStatus::Continue;
constexpr FlowStatus Complete = FlowStatus::Complete;
constexpr FlowStatus Next = FlowStatus::Next;

}  // namespace SequenceTest
