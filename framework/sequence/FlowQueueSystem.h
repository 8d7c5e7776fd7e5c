#pragma once
// Runs started flows one after another, in start order: the front run is stepped each pass; a run
// that answers Next hands over to the following one in the same pass, Complete at the next pass.
#include "framework/sequence/FlowSystemBase.h"
#include "framework/sequence/RingArray.h"

namespace KORVA::Sequence::Flow {

class FlowQueueSystem : public FlowSystemBase {
public:
    // Slots numbered by a job enumeration.
    template <class E>
    FlowQueueSystem(EnumType<E>, int runFlowCapacity, EntryCallback entry = {}, ExecuteCallback execute = {},
                    ExitCallback exit = {})
        : FlowQueueSystem(EnumNameCount<E>(), runFlowCapacity, std::move(entry), std::move(execute),
                          std::move(exit)) {}
    FlowQueueSystem(int flowCount, int runFlowCapacity, EntryCallback entry = {}, ExecuteCallback execute = {},
                    ExitCallback exit = {});

    using FlowSystemBase::Execute;

    int RunFlowCount() const override { return runFlows.Length(); }
    // Queues a run at the back; the same slot may be queued any number of times.
    void RunFlow(int flowIndex, ObjectRef userParameter = {}) override;
    void Execute() override;
    // The front run is a run of this slot.
    bool IsRunning(int index) const;

protected:
    void OnClear() override;

    Collections::RingArray<FlowRunner*> runFlows;
};

}  // namespace KORVA::Sequence::Flow
