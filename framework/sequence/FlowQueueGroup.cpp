#include "framework/sequence/FlowQueueGroup.h"

#include "engine/Debug.h"

namespace KORVA::Sequence::Flow {

FlowQueueGroup::FlowQueueGroup(std::vector<std::shared_ptr<IFlow>> flows, EntryCallback entry,
                               ExecuteCallback execute, ExitCallback exit)
    : FlowSystemBase(static_cast<int>(flows.size()), 1, std::move(entry), std::move(execute), std::move(exit)) {
    for (size_t i = 0; i < flows.size(); ++i) FlowSystemBase::RegisterFlow(static_cast<int>(i), std::move(flows[i]));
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

void FlowQueueGroup::RunFlow(int, ObjectRef) { Engine::Debug::LogWarning("invalid operation. RunFlow."); }

void FlowQueueGroup::RegisterFlow(int, std::shared_ptr<IFlow>) {
    Engine::Debug::LogWarning("invalid operation. RegisterFlow.");
}

void FlowQueueGroup::OnClear() {
    runFlow->Clear(*this);
    keepedUserParameter.reset();
    runFlowIndex = InvalidFlowIndex;
}

}  // namespace KORVA::Sequence::Flow
