#pragma once
// The sequence library's common vocabulary: the marker interfaces, the answer of a flow step, the
// opaque run parameter and the slot count of an index enumeration.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace KORVA::Sequence {

// Anything the library can run.
class ISequence {
public:
    virtual ~ISequence() = default;
};

// A runner: the carrier of one run (flow runners, states).
class ISequenceRunner {
public:
    virtual ~ISequenceRunner() = default;
};

// A container of runs that can be cleared.
class ISequenceSystem {
public:
    virtual ~ISequenceSystem() = default;
    virtual void Clear() = 0;
};

// What a flow step answers; the runner acts on it (see FlowSystemBase).
enum class FlowStatus : int32_t {
    End = 0,       // done for this pass; stepped again at the next pass
    Continue = 1,  // step again at once, within the same pass
    Complete = 2,  // finished; a queue starts the following flow at its next pass
    Next = 3,      // finished; a queue starts the following flow within the same pass
};

// The opaque parameter handed to RunFlow and read back through UserParameter while the run is
// stepped. Shared, so that copying it between runners never allocates.
using ObjectRef = std::shared_ptr<void>;

// Tag that selects the "slots numbered by an index enumeration" constructors:
//     FlowQueueSystem jobs(EnumType<TitleJob>{}, 32);
template <class E>
struct EnumType {};

// The number of names of an index enumeration. An enumeration ending in a `Count` member needs
// nothing more; any other specialises EnumNames<E> with `static constexpr int count`.
template <class E>
struct EnumNames;

template <class E>
constexpr int EnumNameCount() {
    static_assert(std::is_enum_v<E>, "slots are numbered by an enumeration");
    if constexpr (requires { E::Count; }) {
        return static_cast<int>(E::Count);
    } else {
        return EnumNames<E>::count;
    }
}

namespace Flow {
class FlowSystemBase;
}

// A flow: entered once, executed once per pass until it reports that it is finished, exited once.
// The argument is always the system that runs the flow.
class IFlow : public ISequence {
public:
    virtual void Entry(Flow::FlowSystemBase& flowSystem) = 0;
    virtual FlowStatus Execute(Flow::FlowSystemBase& flowSystem) = 0;
    virtual void Exit(Flow::FlowSystemBase& flowSystem) = 0;
};

}  // namespace KORVA::Sequence
