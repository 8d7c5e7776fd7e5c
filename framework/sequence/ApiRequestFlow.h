#pragma once
// A job-queue step that creates, sends and waits for one game API request. The pass that enters
// it makes a new Request, lets the entry callback fill it in and sends it; the step waits pass
// after pass until the request reports completion (success and failure alike); the exit callback
// then reads IsSucceeded() and the reply. The callbacks receive the run's request, not the stored
// parameter, which stays empty.
#include <concepts>
#include <memory>

#include "framework/sequence/FlowCallbackBase.h"

namespace Framework::Flow {

// What the step needs of a request: made without arguments, Send() returns at once, and the two
// flags report the end and its outcome.
template <class R>
concept ApiRequest = std::default_initializable<R> && requires(R& request, const R& view) {
    request.Send();
    { view.IsCompleted() } -> std::convertible_to<bool>;
    { view.IsSucceeded() } -> std::convertible_to<bool>;
};

template <ApiRequest Request>
class ApiRequestFlow : public KORVA::Sequence::Flow::FlowCallbackBase<Request*> {
public:
    using Base = KORVA::Sequence::Flow::FlowCallbackBase<Request*>;
    using FlowSystemBase = KORVA::Sequence::Flow::FlowSystemBase;
    using FlowStatus = KORVA::Sequence::FlowStatus;
    using typename Base::EntryCallback;
    using typename Base::ExecuteCallback;
    using typename Base::ExitCallback;

    explicit ApiRequestFlow(EntryCallback entry = {}, ExecuteCallback execute = {}, ExitCallback exit = {})
        : Base(nullptr, std::move(entry), std::move(execute), std::move(exit)) {}

    using Base::Entry;
    using Base::Execute;
    using Base::Exit;

    void Entry(FlowSystemBase& flowSystem, Request*) override {
        // Shared, so that the connection layer may keep a request alive past the step's exit.
        _request = std::make_shared<Request>();
        if (this->entry) this->entry(flowSystem, _request.get());
        _request->Send();
    }

    FlowStatus Execute(FlowSystemBase& flowSystem, Request*) override {
        if (this->execute) this->execute(flowSystem, _request.get());
        return _request && _request->IsCompleted() ? FlowStatus::Complete : FlowStatus::End;
    }

    void Exit(FlowSystemBase& flowSystem, Request*) override {
        if (this->exit) this->exit(flowSystem, _request.get());
        _request.reset();
    }

    // The request of the current run; empty between runs.
    const std::shared_ptr<Request>& request() const { return _request; }

private:
    std::shared_ptr<Request> _request;
};

}  // namespace Framework::Flow
