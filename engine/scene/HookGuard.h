#pragma once
// Runs a piece of a component's own code (a hook, a routine step, an invoked call) so that what
// it throws is logged and the loop goes on, and so that the component counts as busy meanwhile
// (an immediate destroy of it is deferred while it runs).
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/scene/Component.h"

namespace Engine {

class HookGuard {
public:
    template <class F>
    static void Run(Component* c, F&& f) {
        ++c->hookDepth_;
        try {
            std::forward<F>(f)();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("A hook of '" + c->name() + "' threw something that is not an exception.");
        }
        --c->hookDepth_;
    }

    // Marks the component busy for the life of the object (a routine step).
    class Busy {
    public:
        explicit Busy(Component* c) : c_(c) { ++c_->hookDepth_; }
        ~Busy() { --c_->hookDepth_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Component* c_;
    };
};

}  // namespace Engine
