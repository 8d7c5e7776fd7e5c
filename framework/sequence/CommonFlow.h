#pragma once
// A flow built from three optional callbacks; the execute callback decides the status (Complete
// when there is none). CommonFlow<P> hands a stored parameter to its callbacks as well.
#include <functional>
#include <utility>

#include "framework/sequence/Sequence.h"

namespace KORVA::Sequence::Flow {

class FlowSystemBase;

template <class ParameterType = void>
class CommonFlow : public IFlow {
public:
    using EntryCallback = std::function<void(FlowSystemBase& flowSystem, ParameterType parameter)>;
    using ExecuteCallback = std::function<FlowStatus(FlowSystemBase& flowSystem, ParameterType parameter)>;
    using ExitCallback = std::function<void(FlowSystemBase& flowSystem, ParameterType parameter)>;

    explicit CommonFlow(ParameterType parameter, EntryCallback entry = {}, ExecuteCallback execute = {},
                        ExitCallback exit = {})
        : parameter(std::move(parameter)), entry(std::move(entry)), execute(std::move(execute)), exit(std::move(exit)) {}

    void Entry(FlowSystemBase& flowSystem) override { Entry(flowSystem, parameter); }
    FlowStatus Execute(FlowSystemBase& flowSystem) override { return Execute(flowSystem, parameter); }
    void Exit(FlowSystemBase& flowSystem) override { Exit(flowSystem, parameter); }

    virtual void Entry(FlowSystemBase& flowSystem, ParameterType p) {
        if (entry) entry(flowSystem, std::move(p));
    }
    virtual FlowStatus Execute(FlowSystemBase& flowSystem, ParameterType p) {
        return execute ? execute(flowSystem, std::move(p)) : FlowStatus::Complete;
    }
    virtual void Exit(FlowSystemBase& flowSystem, ParameterType p) {
        if (exit) exit(flowSystem, std::move(p));
    }

protected:
    ParameterType parameter;
    EntryCallback entry;
    ExecuteCallback execute;
    ExitCallback exit;
};

template <>
class CommonFlow<void> : public IFlow {
public:
    using EntryCallback = std::function<void(FlowSystemBase& flowSystem)>;
    using ExecuteCallback = std::function<FlowStatus(FlowSystemBase& flowSystem)>;
    using ExitCallback = std::function<void(FlowSystemBase& flowSystem)>;

    explicit CommonFlow(EntryCallback entry = {}, ExecuteCallback execute = {}, ExitCallback exit = {})
        : entry(std::move(entry)), execute(std::move(execute)), exit(std::move(exit)) {}

    void Entry(FlowSystemBase& flowSystem) override {
        if (entry) entry(flowSystem);
    }
    FlowStatus Execute(FlowSystemBase& flowSystem) override {
        return execute ? execute(flowSystem) : FlowStatus::Complete;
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
