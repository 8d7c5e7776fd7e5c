#pragma once
// A flow that steps a routine enumerator once per pass and honours the engine's wait
// instructions itself, counted in passes of the owning system:
//   WaitForSeconds          waits the seconds in scaled frame time; the pass that first sees it
//                           only takes the duration, later passes subtract the frame's delta
//   WaitForSecondsRealtime  waits until real time has passed the seconds since first seen
//   AsyncOperation          waits while the operation is not done
//   Coroutine (handle)      waits while the engine-run routine has not ended
//   WaitForEndOfFrame       costs exactly one pass
//   WaitForFixedUpdate      waits until a fixed step has run since first seen
//   CustomYieldInstruction  waits while keepWaiting() answers true
//   a nested routine        is stepped by the same rules, once per pass
// Anything else does not wait. When a nested routine or a wait finishes, the outer routine goes
// on in the same pass. Nothing is caught: an error from the routine reaches the caller of the pass.
#include <functional>
#include <memory>

#include "engine/core/Enumerator.h"
#include "framework/sequence/FlowCallbackBase.h"

namespace Engine {
class Coroutine;
}

namespace KORVA::Sequence::Flow {

class EnumeratorFlow : public FlowCallbackBase<> {
public:
    using EnumerationCallback = std::function<Engine::Enumerator()>;

    explicit EnumeratorFlow(EnumerationCallback enumerationCallback, EntryCallback entry = {},
                            ExecuteCallback execute = {}, ExitCallback exit = {});
    EnumeratorFlow(const EnumeratorFlow&) = delete;
    EnumeratorFlow& operator=(const EnumeratorFlow&) = delete;

    // The entry callback, then a fresh enumerator for this run.
    void Entry(FlowSystemBase& flowSystem) override;
    // The execute callback, then one step: End while the enumerator runs, else Complete.
    FlowStatus Execute(FlowSystemBase& flowSystem) override;
    // The exit callback; the run's enumerator and any half-seen wait are dropped.
    void Exit(FlowSystemBase& flowSystem) override;

protected:
    // One step of an enumerator; answers whether it still runs.
    bool ExecuteRoutine(Engine::Enumerator* routine);
    // Whether the wait instruction is still pending (see the table above).
    bool IsWaitPending(const Engine::YieldInstruction& instruction);

    EnumerationCallback enumerationCallback;
    std::shared_ptr<Engine::Enumerator> enumerator;
    bool isWaitInstructionEntried = false;
    float tmpTime = 0.0f;             // remaining seconds of a seconds wait
    double tmpFixedTime = 0.0;        // fixed-step time when a fixed-step wait was first seen
    double tmpRealTime = 0.0;         // real time at which a real-time wait ends
    const Engine::Coroutine* tmpPtr = nullptr;  // the routine being waited for
};

}  // namespace KORVA::Sequence::Flow
