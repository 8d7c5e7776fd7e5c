/*
 * Steps the slots in order on one runner that the group keeps for its whole life. After Next,
 * Execute carries on with the following slot in the same pass; after Complete it only points the
 * runner there for the next pass. An index just past the last slot marks a finished run:
 * RunFlowCount is then 0, and a further Execute starts again at slot 0.
 */
#include "framework/sequence/FlowQueueGroup.h"

namespace KORVA::Sequence::Flow {

FlowQueueGroup::FlowQueueGroup(std::vector<std::shared_ptr<IFlow>> flows, EntryCallback entry,
                               ExecuteCallback execute, ExitCallback exit)
    : FixedFlowGroup(std::move(flows), 1, std::move(entry), std::move(execute), std::move(exit)) {
    runFlow = GetRunner();
    runFlow->SetFlow(*this, 0);
}

void FlowQueueGroup::Entry(FlowSystemBase& parent) {
    FlowSystemBase::Entry(parent);
    keepedUserParameter = parent.UserParameter();
    runFlow->SetUserParameter(keepedUserParameter);
}

void FlowQueueGroup::Exit(FlowSystemBase& parent) {
    FlowSystemBase::Exit(parent);
    keepedUserParameter.reset();
}

// A runner drops its flow and parameter when a run exits, so both are set again for each slot.
void FlowQueueGroup::PointRunnerAt(int flowIndex) {
    runFlow->SetFlow(*this, flowIndex);
    runFlow->SetUserParameter(keepedUserParameter);
}

void FlowQueueGroup::Execute() {
    if (FlowCount() == 0) return;
    const unsigned generation = clearGeneration;
    for (;;) {
        if (!IsValidFlowIndex(runFlowIndex)) {
            runFlowIndex = 0;
            PointRunnerAt(0);
        }
        const FlowStatus status = runFlow->Execute(*this);
        // After a clear from inside the flow, OnClear has already reset the index, and it must not
        // be advanced here.
        if (generation != clearGeneration) return;
        if (status == FlowStatus::Next) {
            ++runFlowIndex;
            if (!IsValidFlowIndex(runFlowIndex)) return;
            PointRunnerAt(runFlowIndex);
            continue;
        }
        if (status == FlowStatus::Complete) {
            ++runFlowIndex;
            if (IsValidFlowIndex(runFlowIndex)) PointRunnerAt(runFlowIndex);
        }
        return;
    }
}

void FlowQueueGroup::OnClear() {
    runFlow->Clear(*this);
    keepedUserParameter.reset();
    runFlowIndex = InvalidFlowIndex;
}

}  // namespace KORVA::Sequence::Flow
