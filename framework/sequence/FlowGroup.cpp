#include "framework/sequence/FlowGroup.h"

#include "engine/Debug.h"

namespace KORVA::Sequence::Flow {

FlowGroup::FlowGroup(std::vector<std::shared_ptr<IFlow>> flows, EntryCallback entry, ExecuteCallback execute,
                     ExitCallback exit)
    : FlowSystem(static_cast<int>(flows.size()), static_cast<int>(flows.size()), std::move(entry),
                 std::move(execute), std::move(exit)) {
    for (size_t i = 0; i < flows.size(); ++i) FlowSystemBase::RegisterFlow(static_cast<int>(i), std::move(flows[i]));
}

void FlowGroup::Entry(FlowSystemBase& parent) {
    FlowSystem::Entry(parent);
    for (int i = 0; i < FlowCount(); ++i) FlowSystem::RunFlow(i, parent.UserParameter());
}

void FlowGroup::RunFlow(int, ObjectRef) { Engine::Debug::LogWarning("invalid operation. RunFlow."); }

void FlowGroup::RegisterFlow(int, std::shared_ptr<IFlow>) {
    Engine::Debug::LogWarning("invalid operation. RegisterFlow.");
}

}  // namespace KORVA::Sequence::Flow
