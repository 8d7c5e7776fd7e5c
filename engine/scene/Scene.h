#pragma once
// Engine::Scene: a loaded set of root objects. Scenes are made and owned by the world's
// SceneManager; a Scene& stays valid until the scene is unloaded (then its isLoaded() is false and
// it is freed at the end of that frame's scene pass).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/OwnedObjects.h"

namespace Engine {

class SceneObject;
class SceneManager;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    // The scene that holds objects kept across single-mode loads.
    bool isDontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    size_t rootCount() const { return roots_.size(); }
    SceneObject* GetRoot(size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }
    std::vector<SceneObject*> GetRootGameObjects() const;
    // A new root object in this scene.
    SceneObject* CreateObject(std::string name);

    SceneManager& manager() const { return *manager_; }

private:
    friend class SceneManager;
    friend class SceneObject;
    Scene(SceneManager& manager, std::string name, int handle, bool dontDestroyOnLoad);

    SceneManager* manager_;
    std::string name_;
    int handle_;
    bool loaded_ = false;
    bool dontDestroyOnLoad_ = false;
    OwnedObjects roots_;
};

}  // namespace Engine
