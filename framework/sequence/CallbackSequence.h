#pragma once
// The one body behind every callback-driven flow and state: three optional callbacks for Entry,
// Execute and Exit, with or without a stored parameter handed to each of them.
//   Interface       IFlow or IState; its Entry/Execute/Exit take System&.
//   Finished        the answer of Execute when its callback does not give one.
//   ExecuteAnswers  the execute callback returns the answer itself (CommonFlow, CommonState)
//                   rather than only running (the callback bases).
// With a parameter, the plain operations forward to the typed ones, which derived steps
// override (and may call with a parameter of their own).
#include <functional>
#include <type_traits>
#include <utility>

namespace KORVA::Sequence {

template <class Interface, class System, class Status, Status Finished, bool ExecuteAnswers,
          class ParameterType = void>
class CallbackSequence : public Interface {
public:
    using EntryCallback = std::function<void(System&, ParameterType)>;
    using ExecuteCallback = std::function<std::conditional_t<ExecuteAnswers, Status, void>(System&, ParameterType)>;
    using ExitCallback = std::function<void(System&, ParameterType)>;

    explicit CallbackSequence(ParameterType parameter, EntryCallback entry = {}, ExecuteCallback execute = {},
                              ExitCallback exit = {})
        : entry(std::move(entry)), execute(std::move(execute)), exit(std::move(exit)), parameter(std::move(parameter)) {}

    void Entry(System& system) final { Entry(system, parameter); }
    Status Execute(System& system) final { return Execute(system, parameter); }
    void Exit(System& system) final { Exit(system, parameter); }

    virtual void Entry(System& system, ParameterType p) {
        if (entry) entry(system, std::move(p));
    }
    virtual Status Execute(System& system, ParameterType p) {
        if constexpr (ExecuteAnswers) {
            return execute ? execute(system, std::move(p)) : Finished;
        } else {
            if (execute) execute(system, std::move(p));
            return Finished;
        }
    }
    virtual void Exit(System& system, ParameterType p) {
        if (exit) exit(system, std::move(p));
    }

    void SetParameter(ParameterType p) { parameter = std::move(p); }
    const ParameterType& Parameter() const { return parameter; }

protected:
    EntryCallback entry;
    ExecuteCallback execute;
    ExitCallback exit;
    ParameterType parameter;
};

template <class Interface, class System, class Status, Status Finished, bool ExecuteAnswers>
class CallbackSequence<Interface, System, Status, Finished, ExecuteAnswers, void> : public Interface {
public:
    using EntryCallback = std::function<void(System&)>;
    using ExecuteCallback = std::function<std::conditional_t<ExecuteAnswers, Status, void>(System&)>;
    using ExitCallback = std::function<void(System&)>;

    explicit CallbackSequence(EntryCallback entry = {}, ExecuteCallback execute = {}, ExitCallback exit = {})
        : entry(std::move(entry)), execute(std::move(execute)), exit(std::move(exit)) {}

    void Entry(System& system) override {
        if (entry) entry(system);
    }
    Status Execute(System& system) override {
        if constexpr (ExecuteAnswers) {
            return execute ? execute(system) : Finished;
        } else {
            if (execute) execute(system);
            return Finished;
        }
    }
    void Exit(System& system) override {
        if (exit) exit(system);
    }

protected:
    EntryCallback entry;
    ExecuteCallback execute;
    ExitCallback exit;
};

}  // namespace KORVA::Sequence
