/*
 * Steps all started runs side by side. RunFlow appends a runner to the ring, and Execute walks the
 * ring once, reading its length anew at each step so that runs added meanwhile join the pass.
 * Finished runners are given back at once, while survivors slide forward over the gaps and keep
 * their start order.
 */
#include "framework/sequence/FlowSystem.h"

#include <string>

#include "engine/core/Debug.h"

namespace KORVA::Sequence::Flow {

FlowSystem::FlowSystem(int flowCount, int runFlowCapacity, EntryCallback entry, ExecuteCallback execute,
                       ExitCallback exit)
    : FlowSystemBase(flowCount, runFlowCapacity, std::move(entry), std::move(execute), std::move(exit)),
      runFlows(runFlowCapacity) {}

void FlowSystem::RunFlow(int flowIndex, ObjectRef userParameter) {
    // Finished runs keep their ring places until the pass ends, so the ring can be full while
    // runners are free. Checking first avoids taking a runner that has no place.
    if (IsValidFlowIndex(flowIndex) && runFlows.Length() >= runFlows.Capacity()) {
        Engine::Debug::LogWarning("RunFlow: every run slot is in use; flow " + std::to_string(flowIndex) +
                                  " is not started.");
        return;
    }
    if (FlowRunner* runner = StartRunner(flowIndex, std::move(userParameter))) runFlows.AddBack(runner, false);
}

void FlowSystem::Execute() {
    if (runFlows.Length() == 0) return;
    const unsigned generation = clearGeneration;
    int frontDone = 0;
    int backDone = 0;
    for (int i = 0; i < runFlows.Length(); ++i) {
        FlowRunner* runner = runFlows[i];
        if (!runner) continue;
        const FlowStatus status = runner->Execute(*this);
        if (generation != clearGeneration) return;  // a flow cleared this system; its runners are back
        if (status == FlowStatus::Complete || status == FlowStatus::Next) {
            ReturnRunner(runner);
            runFlows[i] = nullptr;
            // Finished runs at the very front are only counted; a later one opens a gap. For A, B,
            // C, D with A and C finished, frontDone is 1, C's place becomes the target, and D
            // moves into it. Removing one place at each end leaves B, D.
            if (i == frontDone) {
                ++frontDone;
            } else {
                ++backDone;
                if (compactionTarget == -1) compactionTarget = i;
            }
        } else if (compactionTarget != -1) {
            runFlows[i] = nullptr;
            runFlows[compactionTarget] = runner;
            ++compactionTarget;
        }
    }
    runFlows.RemoveFront(frontDone);
    runFlows.RemoveBack(backDone);
    compactionTarget = -1;
}

void FlowSystem::OnClear() {
    ClearRuns(runFlows);
    compactionTarget = -1;
}

}  // namespace KORVA::Sequence::Flow
