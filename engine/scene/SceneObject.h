#pragma once
// Engine::SceneObject: a node of a scene. It has a name, a tag, a layer (0..31, named in Layers),
// its own active flag and the derived activeInHierarchy, ordered children which it owns, one
// Transform (a RectTransform for UI) and its components, which it owns too. Roots are owned by
// their Scene. Everything here belongs to the main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/OwnedObjects.h"
#include "engine/scene/RememberedCast.h"

namespace Engine {

class Scene;
class SceneManager;
class Transform;
class RectTransform;
class World;

class SceneObject : public Object {
public:
    // A new root in the current world's active scene.
    static SceneObject* Create(std::string name = "New Game Object");
    // A new root in the given scene.
    static SceneObject* Create(Scene& scene, std::string name);
    // A new root whose transform is a RectTransform (a UI node).
    static SceneObject* CreateUI(Scene& scene, std::string name);
    // A new last child of this object, at its parent's origin (local identity pose). UI parents
    // give UI children.
    SceneObject* CreateChild(std::string name);

    ~SceneObject() override;

    Transform* transform() const { return transform_; }
    RectTransform* rectTransform() const;
    Scene* scene() const { return scene_; }
    SceneManager& manager() const { return *manager_; }
    World& world() const;

    const std::string& tag() const { return tag_; }
    // Moves the manager's tagsAndComponentsWatch on.
    void set_tag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    int layer() const { return layer_; }
    // 0..31; anything else is refused with an error in the log.
    void set_layer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs Awake/OnEnable (activation) or OnDisable (deactivation) over the subtree at once.
    void SetActive(bool value);

    // --- hierarchy ---
    SceneObject* parent() const { return parent_; }
    SceneObject* root();
    size_t childCount() const { return children_.size(); }
    SceneObject* GetChild(size_t index) const;
    // Becomes the last child of `parent` (nullptr: a root of its scene). With worldPositionStays
    // the world pose is kept, else the local values. Parenting under itself or its own
    // descendant is refused with an error.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const SceneObject* ancestor) const;  // true for itself too
    // A descendant by relative path ("a/b/c"), inactive ones included; nullptr when none.
    SceneObject* FindChild(std::string_view path) const;

    // --- components ---
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth-first in child order; inactive objects are
    // skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
    size_t componentCount() const { return components_.size(); }
    Component* GetComponentAt(size_t index) const { return components_[index].get(); }

    // --- search over the loaded scenes of the current world ---
    // An active object by name, or by path from a root when it contains '/' ("/Root/Child"
    // anchors at a root).
    static SceneObject* Find(std::string_view nameOrPath);
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);
    // The first component of type T on an active object of a loaded scene (scene load order,
    // then depth-first); nullptr when there is none.
    template <class T>
    static T* FindFirstObjectOfType(bool includeInactive = false);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        return FindFirstObjectOfType<T>(includeInactive);
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Visits objects depth-first (this first); the visitor returns false to stop the walk.
    bool Walk(const std::function<bool(SceneObject&)>& visitor, bool includeInactive = true);

    std::string ToString() const override;
    // "Root/Child/Leaf".
    std::string path() const;

    // Walks every component of every loaded scene; the visitor returns false to stop.
    static void ForEachLoadedComponent(const std::function<bool(Component*)>& visitor, bool includeInactive);

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class Component;

    SceneObject(SceneManager& manager, Scene& scene, std::string name, bool ui);
    Component* Attach(std::unique_ptr<Component> component);
    // Tells the UI layout that what this node lays out changed (its children, its activity).
    void NotifyLayout();

    SceneManager* manager_ = nullptr;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    OwnedObjects children_;
    RecycledFrames::Vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dying_ = false;  // being torn down by the destroy pass right now
};

// Moves a root object (and its subtree) into the scene that survives single-mode loads. A
// component's object counts as its root; a non-root is refused with a warning.
void DontDestroyOnLoad(Object* obj);

// ---- templates ----

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    // A step that only Component itself declares is empty: the loop leaves it out. A step the
    // class declares out of reach (private) is its own, so it counts as declared.
    Component& base = *made;
    if constexpr (requires { &T::FixedUpdate; }) {
        base.wantsFixedUpdate_ = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    }
    if constexpr (requires { &T::Update; }) {
        base.wantsUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        base.wantsLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    }
    // A class may note what the class it was added as declares (which of its own steps it has).
    if constexpr (requires(T& t) { T::NoteAddedAs(t); }) T::NoteAddedAs(*made);
    // Instantiate's default copy.
    if constexpr (std::is_copy_constructible_v<T>) {
        base.copier_ = [](const Component& c, CloneContext* ctx) -> std::unique_ptr<Component> {
            const T& source = static_cast<const T&>(c);
            if (ctx) return ctx->Copy(source);
            return std::make_unique<T>(source);
        };
    }
    return static_cast<T*>(Attach(std::move(made)));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    const_cast<SceneObject*>(this)->Walk(
        [&](SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<SceneObject*>(this)->Walk(
        [&](SceneObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy_) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::FindFirstObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachLoadedComponent(
        [&](Component* c) {
            found = ComponentCast<T>(c);
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> SceneObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachLoadedComponent(
        [&](Component* c) {
            if (auto* t = ComponentCast<T>(c)) out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

// Component's forwarding helpers, defined here where SceneObject is complete.
template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
bool Component::TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner_ ? owner_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace Engine
