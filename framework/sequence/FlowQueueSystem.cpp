/*
 * Works through a ring of runs from the front. Execute steps the front runner, gives it back when
 * it finishes, and loops on to the following run only after Next.
 */
#include "framework/sequence/FlowQueueSystem.h"

namespace KORVA::Sequence::Flow {

FlowQueueSystem::FlowQueueSystem(int flowCount, int runFlowCapacity, EntryCallback entry, ExecuteCallback execute,
                                 ExitCallback exit)
    : FlowSystemBase(flowCount, runFlowCapacity, std::move(entry), std::move(execute), std::move(exit)),
      runFlows(runFlowCapacity) {}

void FlowQueueSystem::RunFlow(int flowIndex, ObjectRef userParameter) {
    // StartRunner answers null for a bad slot or when no runner is free, and nothing is queued
    // then.
    if (FlowRunner* runner = StartRunner(flowIndex, std::move(userParameter))) runFlows.AddBack(runner, false);
}

void FlowQueueSystem::Execute() {
    const unsigned generation = clearGeneration;
    while (runFlows.Length() > 0 && runFlows[0] != nullptr) {
        FlowRunner* runner = runFlows[0];
        const FlowStatus status = runner->Execute(*this);
        if (generation != clearGeneration) return;  // a flow cleared this queue
        if (status != FlowStatus::Next && status != FlowStatus::Complete) return;
        // This must stay behind the generation check: a clear has already returned the runner, and
        // a second return would list it as free twice.
        ReturnRunner(runner);
        runFlows[0] = nullptr;
        runFlows.RemoveFront();
        if (status == FlowStatus::Complete) return;
    }
}

bool FlowQueueSystem::IsRunning(int index) const {
    return runFlows.Length() > 0 && runFlows[0] != nullptr && runFlows[0]->IsEqualIndex(index);
}

void FlowQueueSystem::OnClear() { ClearRuns(runFlows); }

}  // namespace KORVA::Sequence::Flow
