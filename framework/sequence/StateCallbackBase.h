#pragma once
// The state contract of the sequence state machine and its callback bases.
//   StateCallbackBase<>   three callbacks taking the machine; Execute answers End.
//   StateCallbackBase<P>  the same with a stored parameter handed to every callback.
#include <cstdint>
#include <functional>
#include <utility>

#include "framework/sequence/Sequence.h"

namespace KORVA::Sequence::Fsm {

class FsmSystem;

// What a state's Execute answers.
enum class FsmStatus : int32_t {
    End = 0,       // end the machine's Execute() after handling a pending request
    Continue = 1,  // after handling a pending request, run the (possibly new) current state again
};

class IState : public ISequence, public ISequenceRunner {
public:
    virtual void Entry(FsmSystem& fsm) = 0;
    virtual FsmStatus Execute(FsmSystem& fsm) = 0;
    virtual void Exit(FsmSystem& fsm) = 0;
};

template <class ParameterType = void>
class StateCallbackBase : public IState {
public:
    using EntryCallback = std::function<void(FsmSystem& fsm, ParameterType parameter)>;
    using ExecuteCallback = std::function<void(FsmSystem& fsm, ParameterType parameter)>;
    using ExitCallback = std::function<void(FsmSystem& fsm, ParameterType parameter)>;

    explicit StateCallbackBase(ParameterType parameter, EntryCallback entry = {}, ExecuteCallback execute = {},
                               ExitCallback exit = {})
        : entry(std::move(entry)), execute(std::move(execute)), exit(std::move(exit)), parameter(std::move(parameter)) {}

    void Entry(FsmSystem& fsm) final { Entry(fsm, parameter); }
    FsmStatus Execute(FsmSystem& fsm) final { return Execute(fsm, parameter); }
    void Exit(FsmSystem& fsm) final { Exit(fsm, parameter); }

    virtual void Entry(FsmSystem& fsm, ParameterType p) {
        if (entry) entry(fsm, std::move(p));
    }
    virtual FsmStatus Execute(FsmSystem& fsm, ParameterType p) {
        if (execute) execute(fsm, std::move(p));
        return FsmStatus::End;
    }
    virtual void Exit(FsmSystem& fsm, ParameterType p) {
        if (exit) exit(fsm, std::move(p));
    }

protected:
    EntryCallback entry;
    ExecuteCallback execute;
    ExitCallback exit;
    ParameterType parameter;
};

template <>
class StateCallbackBase<void> : public IState {
public:
    using EntryCallback = std::function<void(FsmSystem& fsm)>;
    using ExecuteCallback = std::function<void(FsmSystem& fsm)>;
    using ExitCallback = std::function<void(FsmSystem& fsm)>;

    explicit StateCallbackBase(EntryCallback entry = {}, ExecuteCallback execute = {}, ExitCallback exit = {})
        : entry(std::move(entry)), execute(std::move(execute)), exit(std::move(exit)) {}

    void Entry(FsmSystem& fsm) override {
        if (entry) entry(fsm);
    }
    FsmStatus Execute(FsmSystem& fsm) override {
        if (execute) execute(fsm);
        return FsmStatus::End;
    }
    void Exit(FsmSystem& fsm) override {
        if (exit) exit(fsm);
    }

protected:
    EntryCallback entry;
    ExecuteCallback execute;
    ExitCallback exit;
};

}  // namespace KORVA::Sequence::Fsm
