#pragma once
// What the ready-made groups share: their slots are filled once, from the list they are built
// with, and the group alone decides what runs, so starting or registering from outside is
// refused with a warning.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/sequence/FlowSystemBase.h"

namespace KORVA::Sequence::Flow {

template <class System>
class FixedFlowGroup : public System {
public:
    using typename System::EntryCallback;
    using typename System::ExecuteCallback;
    using typename System::ExitCallback;

    void RunFlow(int, ObjectRef = {}) override { Engine::Debug::LogWarning("invalid operation. RunFlow."); }
    void RegisterFlow(int, std::shared_ptr<IFlow>) override {
        Engine::Debug::LogWarning("invalid operation. RegisterFlow.");
    }

protected:
    FixedFlowGroup(std::vector<std::shared_ptr<IFlow>> flows, int runFlowCapacity, EntryCallback entry,
                   ExecuteCallback execute, ExitCallback exit)
        : System(static_cast<int>(flows.size()), runFlowCapacity, std::move(entry), std::move(execute),
                 std::move(exit)) {
        for (size_t i = 0; i < flows.size(); ++i) {
            FlowSystemBase::RegisterFlow(static_cast<int>(i), std::move(flows[i]));
        }
    }
};

}  // namespace KORVA::Sequence::Flow
