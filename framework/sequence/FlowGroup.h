#pragma once
// A ready-made nested system: all of its flows start together when it is entered, and the group
// (as a flow) completes once the last of them has finished. Its slots are fixed at construction.
#include <vector>

#include "framework/sequence/FixedFlowGroup.h"
#include "framework/sequence/FlowSystem.h"

namespace KORVA::Sequence::Flow {

class FlowGroup : public FixedFlowGroup<FlowSystem> {
public:
    explicit FlowGroup(std::vector<std::shared_ptr<IFlow>> flows, EntryCallback entry = {},
                       ExecuteCallback execute = {}, ExitCallback exit = {});

    using FlowSystem::Execute;

    // Starts every slot, with the parent's current UserParameter.
    void Entry(FlowSystemBase& parent) override;
};

}  // namespace KORVA::Sequence::Flow
