/*
 * Starts every slot on entry, calling FlowSystem::RunFlow by name because the group's own override
 * only logs a warning.
 */
#include "framework/sequence/FlowGroup.h"

namespace KORVA::Sequence::Flow {

// The list is copied, not moved, because its size is read in the same argument list.
FlowGroup::FlowGroup(std::vector<std::shared_ptr<IFlow>> flows, EntryCallback entry, ExecuteCallback execute,
                     ExitCallback exit)
    : FixedFlowGroup(flows, static_cast<int>(flows.size()), std::move(entry), std::move(execute), std::move(exit)) {}

void FlowGroup::Entry(FlowSystemBase& parent) {
    FlowSystem::Entry(parent);
    for (int i = 0; i < FlowCount(); ++i) FlowSystem::RunFlow(i, parent.UserParameter());
}

}  // namespace KORVA::Sequence::Flow
