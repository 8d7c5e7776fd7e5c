#include "framework/effects/RoutineHandler.h"

#include "engine/scene/SceneObject.h"
#include "engine/core/World.h"

namespace Ovani {

RoutineHandler* RoutineHandler::instance() {
    auto& slot = Engine::World::Current().Get<RoutineHandlerSlot>();
    if (slot.m_Instance == nullptr) {
        Engine::SceneObject* holder = Engine::SceneObject::Create("RoutineHandler");
        Engine::DontDestroyOnLoad(holder);
        slot.m_Instance = holder->AddComponent<RoutineHandler>();
    }
    return slot.m_Instance.get();
}

std::shared_ptr<Engine::Coroutine> RoutineHandler::StartStaticRoutine(Engine::Enumerator routine) {
    return instance()->StartCoroutine(std::move(routine));
}

void RoutineHandler::OnDisable() {
    // The slot keeps its (soon dead) reference: the next use sees it missing and makes a new one.
    auto& slot = Engine::World::Current().Get<RoutineHandlerSlot>();
    if (RoutineHandler* current = slot.m_Instance.get()) Engine::Destroy(current->sceneObject());
}

}  // namespace Ovani
