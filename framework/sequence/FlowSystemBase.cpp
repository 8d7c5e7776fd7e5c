/*
 * Owns the flow slots and a fixed supply of runners, and leaves the order of runs to derived
 * systems. StartRunner binds a free runner to a slot; the runner then calls the flow's Entry once,
 * its Execute in each pass, and its Exit when it finishes or is cleared. The derived system
 * decides when the runner goes back through ReturnRunner. Clear raises clearGeneration, which lets
 * a pass in progress notice that its runs are gone.
 */
#include "framework/sequence/FlowSystemBase.h"

#include <string>

#include "engine/core/Debug.h"

namespace KORVA::Sequence::Flow {

FlowSystemBase::FlowSystemBase(int flowCount, int runFlowCapacity, EntryCallback entry, ExecuteCallback execute,
                               ExitCallback exit)
    : FlowCallbackBase<>(std::move(entry), std::move(execute), std::move(exit)),
      flows(static_cast<size_t>(flowCount > 0 ? flowCount : 0)) {
    const int count = runFlowCapacity > 0 ? runFlowCapacity : 0;
    runners_.reserve(static_cast<size_t>(count));
    runnerCaches.reserve(static_cast<size_t>(count));
    // runners_ owns the runners for the system's lifetime, while runnerCaches lists just the free
    // ones.
    for (int i = 0; i < count; ++i) {
        runners_.push_back(std::make_unique<FlowRunner>());
        runnerCaches.push_back(runners_.back().get());
    }
}

FlowSystemBase::~FlowSystemBase() = default;

void FlowSystemBase::Entry(FlowSystemBase& parent) {
    if (entry) entry(parent);
}

// Lets a system serve as a flow of another: one pass of the parent is one pass here, and it
// answers End until no run is left.
FlowStatus FlowSystemBase::Execute(FlowSystemBase& parent) {
    if (execute) execute(parent);
    Execute();
    return RunFlowCount() > 0 ? FlowStatus::End : FlowStatus::Complete;
}

void FlowSystemBase::Exit(FlowSystemBase& parent) {
    if (exit) exit(parent);
}

void FlowSystemBase::Clear() {
    // Clearing calls the flows' Exit, which may call Clear again; that inner call must not walk
    // the same runs.
    if (isClearing_) return;
    isClearing_ = true;
    ++clearGeneration;
    try {
        OnClear();
    } catch (...) {
        // If an Exit throws, the flag still has to drop, or every later Clear would be ignored.
        isClearing_ = false;
        throw;
    }
    isClearing_ = false;
}

void FlowSystemBase::RegisterFlow(int flowIndex, std::shared_ptr<IFlow> flow) {
    if (!IsValidFlowIndex(flowIndex)) return;
    auto& slot = flows[static_cast<size_t>(flowIndex)];
    // The first registration wins; a later one for the same slot is ignored without a warning.
    if (slot) return;
    if (!flow) {
        Engine::Debug::LogWarning("flow is null.");
        return;
    }
    slot = std::move(flow);
}

FlowSystemBase::FlowRunner* FlowSystemBase::GetRunner() {
    if (runnerCaches.empty()) {
        // Every run holds a runner until it finishes; the owner sized the supply too small.
        Engine::Debug::LogError("no free flow runner; the run is not started.");
        return nullptr;
    }
    FlowRunner* runner = runnerCaches.back();
    runnerCaches.pop_back();
    return runner;
}

void FlowSystemBase::ReturnRunner(FlowRunner* runner) {
    if (runner) runnerCaches.push_back(runner);
}

FlowSystemBase::FlowRunner* FlowSystemBase::StartRunner(int flowIndex, ObjectRef userParameter) {
    if (!IsValidFlowIndex(flowIndex)) {
        Engine::Debug::LogError("RunFlow: no flow slot " + std::to_string(flowIndex) + ".");
        return nullptr;
    }
    FlowRunner* runner = GetRunner();
    if (!runner) return nullptr;
    runner->SetFlow(*this, flowIndex);
    runner->SetUserParameter(std::move(userParameter));
    return runner;
}

void FlowSystemBase::ClearRuns(Collections::RingArray<FlowRunner*>& runs) {
    for (int i = 0; i < runs.Length(); ++i) {
        FlowRunner* runner = runs[i];
        if (!runner) continue;
        // The place is emptied before the flow's Exit runs, so code called from there no longer
        // finds this run in the ring.
        runs[i] = nullptr;
        runner->Clear(*this);
        ReturnRunner(runner);
    }
    runs.Clear();
}

void FlowSystemBase::FlowRunner::SetFlow(FlowSystemBase& system, int flowIndex) {
    flow = system.IsValidFlowIndex(flowIndex) ? system.flows[static_cast<size_t>(flowIndex)].get() : nullptr;
    index = flowIndex;
}

FlowStatus FlowSystemBase::FlowRunner::Execute(FlowSystemBase& system) {
    // A slot that was never filled gives a null flow, and its run completes at once with no
    // callbacks.
    if (!flow) return FlowStatus::Complete;
    // The parameter is lent to the system for the length of this step, so the flow's callbacks can
    // read it there.
    system.SetUserParameter(userParameter);
    if (!isEntried) {
        flow->Entry(system);
        isEntried = true;
    }
    FlowStatus status;
    for (;;) {
        status = flow->Execute(system);
        if (!flow) break;  // the flow cleared its own system: this run has been exited already
        // Continue repeats the flow within this pass, while End leaves it entered for the next
        // one.
        if (status == FlowStatus::Continue) continue;
        if (status == FlowStatus::Complete || status == FlowStatus::Next) {
            Exit(system);
            break;
        }
        if (status == FlowStatus::End) break;
        Engine::Debug::LogWarning("invalid status.:" + std::to_string(static_cast<int32_t>(status)));
    }
    system.SetUserParameter({});
    return status;
}

void FlowSystemBase::FlowRunner::Clear(FlowSystemBase& system) {
    if (!isEntried) {
        // A run that never started still gives its runner back clean.
        flow = nullptr;
        userParameter.reset();
        return;
    }
    // A nested system is cleared first, so its inner flows exit before the flow that contains
    // them.
    if (auto* nested = dynamic_cast<ISequenceSystem*>(flow)) nested->Clear();
    Exit(system);
}

void FlowSystemBase::FlowRunner::Exit(FlowSystemBase& system) {
    // The runner is reset before the flow's Exit is called. If that Exit clears the system, the
    // runner counts as not entered and the flow is not exited twice.
    IFlow* exiting = flow;
    isEntried = false;
    flow = nullptr;
    userParameter.reset();
    if (exiting) exiting->Exit(system);
}

}  // namespace KORVA::Sequence::Flow
