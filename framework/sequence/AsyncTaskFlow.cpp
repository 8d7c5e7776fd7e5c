/*
 * Runs a task inside an enumerator step: Runner starts it, WaitForTask polls it and records the
 * outcome, and Execute reports a failure after the base step has advanced the enumerator. The
 * outcome fields are shared by these methods and describe one run.
 */
#include "framework/sequence/AsyncTaskFlow.h"

#include <stdexcept>

#include "engine/core/Debug.h"

namespace Framework::Flow {

using KORVA::Sequence::FlowStatus;

AsyncTaskFlow::AsyncTaskFlow(TaskCallback taskCallback, EntryCallback entry, ExecuteCallback execute,
                             ExitCallback exit, FailedCallback failed)
    : EnumeratorFlow([this] { return Runner(); }, std::move(entry), std::move(execute), std::move(exit)),
      taskCallback_(std::move(taskCallback)),
      failed_(std::move(failed)) {}

void AsyncTaskFlow::Entry(FlowSystemBase& flowSystem) {
    // Cleared before the base Entry, so that nothing it runs sees the previous run's outcome.
    failure_ = nullptr;
    finished_ = false;
    failureReported_ = false;
    EnumeratorFlow::Entry(flowSystem);
}

FlowStatus AsyncTaskFlow::Execute(FlowSystemBase& flowSystem) {
    const FlowStatus status = EnumeratorFlow::Execute(flowSystem);
    // The flag limits the failed callback to one call per run, however often Execute is called
    // afterwards.
    if (failure_ && !failureReported_) {
        failureReported_ = true;
        if (failed_) failed_(flowSystem, failure_);
    }
    return status;
}

Engine::Enumerator AsyncTaskFlow::Runner() {
    Engine::Task<void> task = taskCallback_ ? taskCallback_() : Engine::CompletedTask();
    co_yield WaitForTask(std::move(task));
}

Engine::Enumerator AsyncTaskFlow::WaitForTask(Engine::Task<void> task) {
    while (task.valid() && !task.IsCompleted()) co_yield nullptr;
    finished_ = true;
    // An invalid task skips the waiting loop and counts as a failure, not as finished work.
    if (!task.valid()) {
        failure_ = std::make_exception_ptr(std::logic_error("the task callback returned no task"));
    } else if (!task.IsCompletedSuccessfully()) {
        failure_ = task.Exception();
    }
    if (failure_) Engine::Debug::LogException(failure_);
}

}  // namespace Framework::Flow
