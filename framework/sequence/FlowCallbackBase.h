#pragma once
// Flows whose behaviour comes from optional callbacks.
//   FlowCallbackBase<>   three callbacks taking the running system; Execute answers Complete.
//   FlowCallbackBase<P>  the same with a stored parameter handed to every callback; derived steps
//                        override the typed operations and may pass a parameter of their own.
#include <functional>
#include <utility>

#include "framework/sequence/Sequence.h"

namespace KORVA::Sequence::Flow {

class FlowSystemBase;

template <class ParameterType = void>
class FlowCallbackBase : public IFlow {
public:
    using EntryCallback = std::function<void(FlowSystemBase& flowSystem, ParameterType parameter)>;
    using ExecuteCallback = std::function<void(FlowSystemBase& flowSystem, ParameterType parameter)>;
    using ExitCallback = std::function<void(FlowSystemBase& flowSystem, ParameterType parameter)>;

    explicit FlowCallbackBase(ParameterType parameter, EntryCallback entry = {}, ExecuteCallback execute = {},
                              ExitCallback exit = {})
        : entry(std::move(entry)), execute(std::move(execute)), exit(std::move(exit)), parameter(std::move(parameter)) {}

    void Entry(FlowSystemBase& flowSystem) final { Entry(flowSystem, parameter); }
    FlowStatus Execute(FlowSystemBase& flowSystem) final { return Execute(flowSystem, parameter); }
    void Exit(FlowSystemBase& flowSystem) final { Exit(flowSystem, parameter); }

    virtual void Entry(FlowSystemBase& flowSystem, ParameterType p) {
        if (entry) entry(flowSystem, std::move(p));
    }
    virtual FlowStatus Execute(FlowSystemBase& flowSystem, ParameterType p) {
        if (execute) execute(flowSystem, std::move(p));
        return FlowStatus::Complete;
    }
    virtual void Exit(FlowSystemBase& flowSystem, ParameterType p) {
        if (exit) exit(flowSystem, std::move(p));
    }

    void SetParameter(ParameterType p) { parameter = std::move(p); }
    const ParameterType& Parameter() const { return parameter; }

protected:
    EntryCallback entry;
    ExecuteCallback execute;
    ExitCallback exit;
    ParameterType parameter;
};

template <>
class FlowCallbackBase<void> : public IFlow {
public:
    using EntryCallback = std::function<void(FlowSystemBase& flowSystem)>;
    using ExecuteCallback = std::function<void(FlowSystemBase& flowSystem)>;
    using ExitCallback = std::function<void(FlowSystemBase& flowSystem)>;

    explicit FlowCallbackBase(EntryCallback entry = {}, ExecuteCallback execute = {}, ExitCallback exit = {})
        : entry(std::move(entry)), execute(std::move(execute)), exit(std::move(exit)) {}

    void Entry(FlowSystemBase& flowSystem) override {
        if (entry) entry(flowSystem);
    }
    FlowStatus Execute(FlowSystemBase& flowSystem) override {
        if (execute) execute(flowSystem);
        return FlowStatus::Complete;
    }
    void Exit(FlowSystemBase& flowSystem) override {
        if (exit) exit(flowSystem);
    }

protected:
    EntryCallback entry;
    ExecuteCallback execute;
    ExitCallback exit;
};

}  // namespace KORVA::Sequence::Flow
