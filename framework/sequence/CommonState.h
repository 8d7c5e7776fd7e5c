#pragma once
// A state built from three optional callbacks; the execute callback decides the answer (End when
// there is none). The start-up scenes use it for branches (entry only) and idle states (none).
#include <functional>
#include <utility>

#include "framework/sequence/StateCallbackBase.h"

namespace KORVA::Sequence::Fsm {

class CommonState : public IState {
public:
    using EntryCallback = std::function<void(FsmSystem& fsm)>;
    using ExecuteCallback = std::function<FsmStatus(FsmSystem& fsm)>;
    using ExitCallback = std::function<void(FsmSystem& fsm)>;

    explicit CommonState(EntryCallback entry = {}, ExecuteCallback execute = {}, ExitCallback exit = {})
        : entry(std::move(entry)), execute(std::move(execute)), exit(std::move(exit)) {}

    void Entry(FsmSystem& fsm) override {
        if (entry) entry(fsm);
    }
    FsmStatus Execute(FsmSystem& fsm) override { return execute ? execute(fsm) : FsmStatus::End; }
    void Exit(FsmSystem& fsm) override {
        if (exit) exit(fsm);
    }

protected:
    EntryCallback entry;
    ExecuteCallback execute;
    ExitCallback exit;
};

}  // namespace KORVA::Sequence::Fsm
