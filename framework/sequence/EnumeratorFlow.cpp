/*
 * Steps a routine enumerator from the owning system's passes and works out the engine's wait
 * instructions itself. Entry creates the enumerator, Execute advances it through ExecuteRoutine,
 * which recurses into nested routines and asks IsWaitPending about engine waits, and Exit drops
 * it. A single flag and the tmp fields hold the progress of a wait for all nesting depths. That is
 * enough because only the innermost current value is waited on at a time, and a wait lowers the
 * flag when it ends.
 */
#include "framework/sequence/EnumeratorFlow.h"

#include "engine/scene/Component.h"
#include "engine/loop/FrameClock.h"

namespace KORVA::Sequence::Flow {

EnumeratorFlow::EnumeratorFlow(EnumerationCallback enumerationCallback, EntryCallback entry,
                               ExecuteCallback execute, ExitCallback exit)
    : FlowCallbackBase<>(std::move(entry), std::move(execute), std::move(exit)),
      enumerationCallback(std::move(enumerationCallback)) {}

void EnumeratorFlow::Entry(FlowSystemBase& flowSystem) {
    // The callback goes first, so what it prepares is in place when the enumerator is created.
    if (entry) entry(flowSystem);
    if (enumerationCallback) enumerator = std::make_shared<Engine::Enumerator>(enumerationCallback());
}

FlowStatus EnumeratorFlow::Execute(FlowSystemBase& flowSystem) {
    if (execute) execute(flowSystem);
    // Without an enumeration callback there is no enumerator, and the flow completes in its first
    // pass.
    return ExecuteRoutine(enumerator.get()) ? FlowStatus::End : FlowStatus::Complete;
}

void EnumeratorFlow::Exit(FlowSystemBase& flowSystem) {
    if (exit) exit(flowSystem);
    enumerator.reset();
    // A run cut short in the middle of a wait must not hand its half-counted wait to the next run.
    isWaitInstructionEntried = false;
    tmpPtr = nullptr;
}

bool EnumeratorFlow::ExecuteRoutine(Engine::Enumerator* routine) {
    if (!routine || !routine->valid()) return false;
    // Held here: advancing the routine replaces its current value.
    const std::shared_ptr<Engine::YieldInstruction> current = routine->Current();
    if (current) {
        if (auto* nested = dynamic_cast<Engine::NestedEnumerator*>(current.get())) {
            // A nested routine that still runs uses up the pass for the outer one too; one that
            // has ended falls through to MoveNext below.
            if (ExecuteRoutine(&nested->inner())) return true;
        } else if (auto* custom = dynamic_cast<Engine::CustomYieldInstruction*>(current.get())) {
            // A custom wait is an enumerator of its own: it goes on while it asks to keep waiting.
            if (custom->keepWaiting()) return true;
        } else if (IsWaitPending(*current)) {
            return true;
        }
    }
    return routine->MoveNext();
}

bool EnumeratorFlow::IsWaitPending(const Engine::YieldInstruction& instruction) {
    if (auto* seconds = dynamic_cast<const Engine::WaitForSeconds*>(&instruction)) {
        if (!isWaitInstructionEntried) {
            // With 1.0 seconds and a delta of 0.4, the first pass stores 1.0, the next two leave
            // 0.6 and 0.2, and the fourth goes below zero and ends the wait. Even a wait of zero
            // seconds costs this first pass.
            tmpTime = seconds->seconds();
            isWaitInstructionEntried = true;
            return true;
        }
        tmpTime -= Engine::Time::deltaTime();
        if (tmpTime > 0.0f) return true;
        isWaitInstructionEntried = false;
        return false;
    }
    if (auto* realtime = dynamic_cast<const Engine::WaitForSecondsRealtime*>(&instruction)) {
        const double now = Engine::Time::clock().realtimeSinceStartup();
        // The end time is fixed at first sight. A wait of zero seconds is not pending even then,
        // unlike the scaled wait above.
        if (!isWaitInstructionEntried) tmpRealTime = now + realtime->seconds();
        if (now < tmpRealTime) {
            isWaitInstructionEntried = true;
            return true;
        }
        isWaitInstructionEntried = false;
        return false;
    }
    if (auto* operation = dynamic_cast<const Engine::AsyncOperation*>(&instruction)) {
        if (!operation->isDone()) {
            isWaitInstructionEntried = true;
            return true;
        }
        isWaitInstructionEntried = false;
        return false;
    }
    if (auto* routine = dynamic_cast<const Engine::Coroutine*>(&instruction)) {
        if (!isWaitInstructionEntried) tmpPtr = routine;
        if (tmpPtr && !tmpPtr->isDone()) {
            isWaitInstructionEntried = true;
            return true;
        }
        isWaitInstructionEntried = false;
        tmpPtr = nullptr;
        return false;
    }
    if (dynamic_cast<const Engine::WaitForEndOfFrame*>(&instruction)) {
        if (!isWaitInstructionEntried) {
            isWaitInstructionEntried = true;
            return true;
        }
        isWaitInstructionEntried = false;
        return false;
    }
    if (dynamic_cast<const Engine::WaitForFixedUpdate*>(&instruction)) {
        const double fixedTime = Engine::Time::clock().fixedTime();
        if (!isWaitInstructionEntried) {
            tmpFixedTime = fixedTime;
            isWaitInstructionEntried = true;
            return true;
        }
        // Frames can pass without a fixed step, and the clock then reads the same value as the
        // stored copy, so an exact comparison is enough.
        if (fixedTime == tmpFixedTime) return true;
        isWaitInstructionEntried = false;
        return false;
    }
    isWaitInstructionEntried = false;
    return false;
}

}  // namespace KORVA::Sequence::Flow
