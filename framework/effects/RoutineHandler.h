#pragma once
// The shared routine runner: a component on an object that survives scene loads, created on
// first use, on which plain objects start their timed routines so that they outlive whoever
// started them.
#include <memory>

#include "engine/scene/Component.h"

namespace Ovani {

class RoutineHandler : public Engine::Component {
public:
    // The current world's runner, made anew when missing or destroyed.
    static RoutineHandler* instance();
    static std::shared_ptr<Engine::Coroutine> StartStaticRoutine(Engine::Enumerator routine);

    void OnDisable() override;
};

// Where the current world keeps its runner.
struct RoutineHandlerSlot {
    Engine::Ref<RoutineHandler> m_Instance;
};

}  // namespace Ovani
