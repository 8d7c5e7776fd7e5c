#pragma once
// Runs every started flow side by side, in start order, one step each per pass. Runs started
// during a pass are stepped in that same pass; a finished run frees its runner within the pass
// that finished it, and the holes are closed in place.
#include "framework/sequence/FlowSystemBase.h"
#include "framework/sequence/RingArray.h"

namespace KORVA::Sequence::Flow {

class FlowSystem : public FlowSystemBase {
public:
    FlowSystem(int flowCount, int runFlowCapacity, EntryCallback entry = {}, ExecuteCallback execute = {},
               ExitCallback exit = {});
    template <class E>
    FlowSystem(EnumType<E>, int runFlowCapacity, EntryCallback entry = {}, ExecuteCallback execute = {},
               ExitCallback exit = {})
        : FlowSystem(EnumNameCount<E>(), runFlowCapacity, std::move(entry), std::move(execute), std::move(exit)) {}

    using FlowSystemBase::Execute;

    int RunFlowCount() const override { return runFlows.Length(); }
    // Dropped, with a warning, when the run ring is full.
    void RunFlow(int flowIndex, ObjectRef userParameter = {}) override;
    void Execute() override;

protected:
    void OnClear() override;

    Collections::RingArray<FlowRunner*> runFlows;
    int compactionTarget = -1;
};

}  // namespace KORVA::Sequence::Flow
