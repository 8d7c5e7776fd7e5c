/*
 * Sets up scenes and lists the root objects they own.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Scene::Scene(SceneManager& manager, std::string name, int handle, bool dontDestroyOnLoad)
    : manager_(&manager), name_(std::move(name)), handle_(handle), dontDestroyOnLoad_(dontDestroyOnLoad) {}

// Defined here, where SceneObject is complete, as deleting the owned roots requires.
Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
    // A snapshot of non-owning pointers: roots added or removed later do not change it.
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

SceneObject* Scene::CreateObject(std::string name) { return SceneObject::Create(*this, std::move(name)); }

}  // namespace Engine
