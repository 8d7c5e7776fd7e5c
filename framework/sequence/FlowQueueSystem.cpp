#include "framework/sequence/FlowQueueSystem.h"

#include <string>

#include "engine/Debug.h"

namespace KORVA::Sequence::Flow {

FlowQueueSystem::FlowQueueSystem(int flowCount, int runFlowCapacity, EntryCallback entry, ExecuteCallback execute,
                                 ExitCallback exit)
    : FlowSystemBase(flowCount, runFlowCapacity, std::move(entry), std::move(execute), std::move(exit)),
      runFlows(runFlowCapacity) {}

void FlowQueueSystem::RunFlow(int flowIndex, ObjectRef userParameter) {
    if (!IsValidFlowIndex(flowIndex)) {
        Engine::Debug::LogError("RunFlow: no flow slot " + std::to_string(flowIndex) + ".");
        return;
    }
    FlowRunner* runner = GetRunner();
    if (!runner) return;
    runner->SetUserParameter(std::move(userParameter));
    runner->SetFlow(*this, flowIndex);
    runFlows.AddBack(runner, false);
}

void FlowQueueSystem::Execute() {
    const unsigned generation = clearGeneration;
    while (runFlows.Length() > 0 && runFlows[0] != nullptr) {
        FlowRunner* runner = runFlows[0];
        const FlowStatus status = runner->Execute(*this);
        if (generation != clearGeneration) return;  // a flow cleared this queue
        if (status != FlowStatus::Next && status != FlowStatus::Complete) return;
        ReturnRunner(runner);
        runFlows[0] = nullptr;
        runFlows.RemoveFront();
        if (status == FlowStatus::Complete) return;
    }
}

bool FlowQueueSystem::IsRunning(int index) const {
    return runFlows.Length() > 0 && runFlows[0] != nullptr && runFlows[0]->IsEqualIndex(index);
}

void FlowQueueSystem::OnClear() {
    for (int i = 0; i < runFlows.Length(); ++i) {
        FlowRunner* runner = runFlows[i];
        if (!runner) continue;
        runFlows[i] = nullptr;
        runner->Clear(*this);
        ReturnRunner(runner);
    }
    runFlows.Clear();
}

}  // namespace KORVA::Sequence::Flow
