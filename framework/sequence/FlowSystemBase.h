#pragma once
// A flow system: numbered slots of flows, a fixed supply of runners, and passes that step every
// started run. A system is itself a flow, so systems nest: as a flow it performs one own pass per
// step and completes once no run is left.
//
// What the runner does with a step's answer:
//   End       stop stepping this run for the pass; it is stepped again at the next pass
//   Continue  step it again at once
//   Complete  Exit, the run is finished (a queue starts the next flow at its next pass)
//   Next      Exit, the run is finished (a queue starts the next flow in the same pass)
// Nothing is caught: an error raised by a flow reaches the caller of the pass.
#include <memory>
#include <vector>

#include "framework/sequence/FlowCallbackBase.h"
#include "framework/sequence/RingArray.h"
#include "framework/sequence/Sequence.h"

namespace KORVA::Sequence::Flow {

class FlowSystemBase : public FlowCallbackBase<>, public ISequenceSystem {
public:
    static constexpr int InvalidFlowIndex = -1;

    FlowSystemBase(int flowCount, int runFlowCapacity, EntryCallback entry = {}, ExecuteCallback execute = {},
                   ExitCallback exit = {});
    template <class E>
    FlowSystemBase(EnumType<E>, int runFlowCapacity, EntryCallback entry = {}, ExecuteCallback execute = {},
                   ExitCallback exit = {})
        : FlowSystemBase(EnumNameCount<E>(), runFlowCapacity, std::move(entry), std::move(execute), std::move(exit)) {}
    ~FlowSystemBase() override;
    FlowSystemBase(const FlowSystemBase&) = delete;
    FlowSystemBase& operator=(const FlowSystemBase&) = delete;

    // The flow contract, used when this system runs inside another system (the parent).
    void Entry(FlowSystemBase& parent) override;
    FlowStatus Execute(FlowSystemBase& parent) override;
    void Exit(FlowSystemBase& parent) override;

    // Ends every run: entered runs get their Exit (nested systems are cleared first), waiting runs
    // get no call. A Clear from inside a flow's Exit during clearing does nothing.
    void Clear() final;

    // Runs not yet finished.
    virtual int RunFlowCount() const = 0;

    // The parameter of the run being stepped right now; empty outside a runner step.
    const ObjectRef& UserParameter() const { return userParameter_; }
    void SetUserParameter(ObjectRef userParameter) { userParameter_ = std::move(userParameter); }

    // Fills an empty slot. An index outside the table or a filled slot is ignored; an empty flow is
    // reported and leaves the slot empty. Slots cannot be emptied or replaced.
    virtual void RegisterFlow(int flowIndex, std::shared_ptr<IFlow> flow);
    const std::vector<std::shared_ptr<IFlow>>& Flows() const { return flows; }
    int FlowCount() const { return static_cast<int>(flows.size()); }

    // Starts a run of the slot's flow.
    virtual void RunFlow(int flowIndex, ObjectRef userParameter = {}) = 0;

    // One pass.
    virtual void Execute() {}

protected:
    // One run of one slot. Runners are made at construction and recycled through the stack.
    class FlowRunner : public ISequenceRunner {
    public:
        void SetFlow(FlowSystemBase& system, int flowIndex);
        void SetUserParameter(ObjectRef userParameter) { this->userParameter = std::move(userParameter); }
        bool IsEqualIndex(int flowIndex) const { return index == flowIndex; }
        FlowStatus Execute(FlowSystemBase& system);
        void Clear(FlowSystemBase& system);
        void Exit(FlowSystemBase& system);

        bool isEntried = false;
        IFlow* flow = nullptr;  // the slot's flow, owned by the slot table
        int index = 0;
        ObjectRef userParameter;
    };

    virtual void OnClear() = 0;

    bool IsValidFlowIndex(int flowIndex) const {
        return flowIndex >= 0 && flowIndex < static_cast<int>(flows.size());
    }
    // A free runner, or null (reported) when every runner is in use.
    FlowRunner* GetRunner();
    // A free runner set up for a run of the slot, or null (reported) for a slot outside the table
    // or when every runner is in use.
    FlowRunner* StartRunner(int flowIndex, ObjectRef userParameter);
    // Clears every run in the ring (see Clear) and hands its runner back; the ring ends empty.
    void ClearRuns(Collections::RingArray<FlowRunner*>& runs);
    void ReturnRunner(FlowRunner* runner);
    int FreeRunnerCount() const { return static_cast<int>(runnerCaches.size()); }

    // Counts clears, so that a pass notices that a flow cleared its own system and stops touching
    // the runners it had in hand.
    unsigned clearGeneration = 0;

    std::vector<std::shared_ptr<IFlow>> flows;
    std::vector<FlowRunner*> runnerCaches;  // free runners, a stack

private:
    std::vector<std::unique_ptr<FlowRunner>> runners_;  // every runner, owned
    bool isClearing_ = false;
    ObjectRef userParameter_;
};

}  // namespace KORVA::Sequence::Flow
