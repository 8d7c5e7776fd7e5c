#pragma once
// A job-queue step that runs one asynchronous task: the pass that enters it starts the task (by
// invoking the task callback), each later pass looks once whether it has ended, and the step
// completes in the first pass that finds it ended. A task that has already ended when it is
// returned still takes two passes.
//
// A task that fails (or is cancelled) is logged once, through the engine's exception log, in the
// pass that finds it ended. The step still completes, so that the queue is not held, but the run
// does not pass for a success: the failed callback runs first, and IsFaulted()/Exception() tell
// the exit callback (and anyone after it, until the next run) what happened. An owner branches
// into its error path there instead of going on as if the job had done its work.
#include <exception>
#include <functional>

#include "engine/loop/Task.h"
#include "framework/sequence/EnumeratorFlow.h"

namespace Framework::Flow {

class AsyncTaskFlow : public KORVA::Sequence::Flow::EnumeratorFlow {
public:
    using FlowSystemBase = KORVA::Sequence::Flow::FlowSystemBase;
    using TaskCallback = std::function<Engine::Task<void>()>;
    using FailedCallback = std::function<void(FlowSystemBase& flowSystem, std::exception_ptr failure)>;

    explicit AsyncTaskFlow(TaskCallback taskCallback, EntryCallback entry = {}, ExecuteCallback execute = {},
                           ExitCallback exit = {}, FailedCallback failed = {});

    void Entry(FlowSystemBase& flowSystem) override;
    KORVA::Sequence::FlowStatus Execute(FlowSystemBase& flowSystem) override;

    // A fresh two-step enumerator: its first advance starts the task and yields a routine that
    // runs while the task does; its second advance finishes.
    Engine::Enumerator Runner();

    // The last run's task ended, and how. Reset when a run is entered.
    bool IsFaulted() const { return static_cast<bool>(failure_); }
    bool IsSucceeded() const { return finished_ && !failure_; }
    std::exception_ptr Exception() const { return failure_; }

private:
    Engine::Enumerator WaitForTask(Engine::Task<void> task);

    TaskCallback taskCallback_;
    FailedCallback failed_;
    std::exception_ptr failure_;
    bool finished_ = false;
    bool failureReported_ = false;
};

}  // namespace Framework::Flow
