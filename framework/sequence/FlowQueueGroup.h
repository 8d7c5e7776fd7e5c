#pragma once
// A ready-made nested queue: its flows run one after another, in slot order, on a single runner;
// the group (as a flow) completes in the pass in which the last one finishes. Running the group
// again starts over at slot 0.
#include <vector>

#include "framework/sequence/FixedFlowGroup.h"
#include "framework/sequence/FlowSystemBase.h"

namespace KORVA::Sequence::Flow {

class FlowQueueGroup : public FixedFlowGroup<FlowSystemBase> {
public:
    explicit FlowQueueGroup(std::vector<std::shared_ptr<IFlow>> flows, EntryCallback entry = {},
                            ExecuteCallback execute = {}, ExitCallback exit = {});

    using FlowSystemBase::Execute;

    // Keeps the parent's UserParameter for every flow of this run.
    void Entry(FlowSystemBase& parent) override;
    void Exit(FlowSystemBase& parent) override;

    int RunFlowCount() const override { return FlowCount() - runFlowIndex; }
    void Execute() override;

    int RunFlowIndex() const { return runFlowIndex; }

protected:
    void OnClear() override;

private:
    void PointRunnerAt(int flowIndex);

    FlowRunner* runFlow = nullptr;
    int runFlowIndex = 0;
    ObjectRef keepedUserParameter;
};

}  // namespace KORVA::Sequence::Flow
