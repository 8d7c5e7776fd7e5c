/*
 * Builds and changes the object tree and searches it. An object owns its children and components,
 * a scene owns its roots, and the pointers up to parent and scene own nothing, so moving an object
 * means taking its owning pointer out of one list and putting it in another. Changes of place or
 * active state end in the manager's UpdateActiveState, and the layout is told through
 * NotifyLayout. Searches over the scenes rest on Walk, which visits an object before its children
 * and holds the children by handle so that a visitor may change the tree.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/LayerWrites.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SpareHandles.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
// A walk takes a list of handles of its own from the spare lists (a visitor's search may walk again).
template <class T>
using WalkHandles = SpareHandles<T>;
}  // namespace

// The transform is made here and put first, so components_[0] is the transform for the object's
// whole life and transform_ is not null; Attach relies on both. It is marked awake from the start.
SceneObject::SceneObject(SceneManager& manager, Scene& scene, std::string name, bool ui)
    : Object(std::move(name)), manager_(&manager), scene_(&scene) {
    std::unique_ptr<Transform> t;
    if (ui) {
        t = std::make_unique<RectTransform>();
    } else {
        t = std::make_unique<Transform>();
    }
    t->owner_ = this;
    t->manager_ = manager_;
    t->isTransform_ = true;
    t->awakened_ = true;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

void SceneObject::set_tag(std::string tag) {
    // The watch count moves even when the new tag equals the old one; a reader may look again for
    // nothing but doesn't miss a change.
    tag_ = std::move(tag);
    manager_->TagsOrComponentsChanged();
}

SceneObject::~SceneObject() {
    // Children go first, then the components: nothing outlives the object it hangs on.
    Kill();
    children_.clear();
    components_.clear();
}

SceneObject* SceneObject::Create(std::string name) {
    return Create(SceneManager::Current().GetActiveScene(), std::move(name));
}

// The scene's root list owns the new object and the returned pointer does not. The constructor has
// already set the scene, so AdoptRoot only has to append it.
SceneObject* SceneObject::Create(Scene& scene, std::string name) {
    SceneManager& m = scene.manager();
    auto* o = new SceneObject(m, scene, std::move(name), false);
    m.AdoptRoot(scene, std::unique_ptr<SceneObject>(o));
    return o;
}

SceneObject* SceneObject::CreateUI(Scene& scene, std::string name) {
    SceneManager& m = scene.manager();
    auto* o = new SceneObject(m, scene, std::move(name), true);
    m.AdoptRoot(scene, std::unique_ptr<SceneObject>(o));
    return o;
}

SceneObject* SceneObject::CreateChild(std::string name) {
    // A child takes its parent's kind: under a RectTransform it gets one too, otherwise a plain
    // Transform.
    const bool ui = rectTransform() != nullptr;
    auto* o = new SceneObject(*manager_, *scene_, std::move(name), ui);
    o->parent_ = this;
    // Copied straight from the parent without an activation walk, as the new object has nothing
    // but its transform, which already counts as awake.
    o->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::unique_ptr<SceneObject>(o));
    NotifyLayout();
    return o;
}

void SceneObject::NotifyLayout() {
    if (!manager_->layoutListener()) return;  // no UI layout in this world: nothing to tell
    if (RectTransform* rt = rectTransform()) rt->NotifyLayout(LayoutChange::Layout);
}

RectTransform* SceneObject::rectTransform() const {
    // Asked for on every node a layout or a hit test passes: the two classes a transform almost
    // always is are told apart by their type alone, and only another class takes the cast.
    // (By the type's address: comparing two types' names is a call of its own.)
    const std::type_info* type = &typeid(*transform_);
    // If a type has more than one type_info, as can happen across shared libraries, the addresses
    // differ and the cast below still answers; only the shortcut is lost.
    if (type == &typeid(RectTransform)) return static_cast<RectTransform*>(transform_);
    if (type == &typeid(Transform)) return nullptr;
    return ComponentCast<RectTransform>(transform_);
}

World& SceneObject::world() const { return manager_->world(); }

void SceneObject::set_layer(int layer) {
    // A refused value leaves the layer as it was and is not counted. An accepted one counts as a
    // write even when it is the same layer.
    if (layer < 0 || layer > 31) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = layer;
    ++world().Get<LayerWrites>().count;
}

void SceneObject::SetActive(bool value) {
    // Compares the object's own flag, not its state in the tree. Under an inactive parent the flag
    // still changes, and the object takes its effect once the parent becomes active.
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    manager_->UpdateActiveState(this, parent_ ? parent_->activeInHierarchy_ : true);
    NotifyLayout();
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

SceneObject* SceneObject::GetChild(size_t index) const {
    if (index >= children_.size()) {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return children_[index].get();
}

// An object counts as a child of itself, which is how SetParent's one check refuses both itself
// and its descendants as the new parent.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    if (!ancestor) return false;
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (o == ancestor) return true;
    }
    return false;
}

// The refusals all come before the first change, so a refused call leaves the tree untouched. A
// null parent makes the object the last root of the scene it is in.
void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (dying_ || (parent && parent->dying_)) {
        // The destroy pass is taking this tree apart; moving into or out of it would leave
        // half-destroyed objects behind.
        Debug::LogWarning("Cannot change the parent of '" + name() +
                          "' while it or the new parent is being destroyed.");
        return;
    }
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("Cannot make '" + name() + "' a child of itself or of its own descendant '" + parent->name() +
                        "'.");
        return;
    }
    if (parent && parent->manager_ != manager_) {
        Debug::LogError("Cannot parent '" + name() + "' under an object of another world.");
        return;
    }
    Transform& t = *transform_;
    // Read before Detach, which cuts the link to the old parent and forgets the world pose;
    // afterwards the old world values could no longer be worked out.
    const Vector3 worldPos = t.position();
    const Quaternion worldRot = t.rotation();
    const Vector3 worldScale = t.lossyScale();

    std::unique_ptr<SceneObject> self = manager_->Detach(this);
    if (parent) {
        parent_ = parent;
        // A parent in another scene pulls the whole subtree into that scene.
        if (scene_ != parent->scene_) manager_->SetSceneRecursive(this, parent->scene_);
        parent->children_.push_back(std::move(self));
    } else {
        manager_->AdoptRoot(*scene_, std::move(self));
    }
    t.ForgetWorldPose();  // its ancestors are others now
    if (worldPositionStays) {
        t.set_position(worldPos);
        t.set_rotation(worldRot);
        // The local scale is the old world scale divided by the new parent's: 6 under a parent of
        // 2 becomes 3. Where the parent's scale is 0 the result is 0 instead of an infinity.
        Vector3 ps = parent ? parent->transform_->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        t.set_localScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    t.hasChanged_ = true;
    // Last, once the links and the pose are final, so hooks run by the change of state see the
    // object in its new place.
    manager_->UpdateActiveState(this, parent_ ? parent_->activeInHierarchy_ : true);
    NotifyLayout();  // the old parent was told when it let go (Detach)
}

size_t SceneObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return i;
    }
    // Also the answer when the object is not in the list, so 0 alone doesn't prove that it comes
    // first.
    return 0;
}

// The index is the place the object has afterwards, and one past the end means last. In A, B, C,
// D, moving A to 2 first leaves B, C, D and then inserts at 2, giving B, C, A, D.
void SceneObject::SetSiblingIndex(size_t index) {
    auto* list = parent_ ? &parent_->children_ : &scene_->roots_;
    const size_t from = GetSiblingIndex();
    if (from >= list->size()) return;
    if (index >= list->size()) index = list->size() - 1;
    if (index == from) return;
    std::unique_ptr<SceneObject> self = std::move((*list)[from]);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    if (parent_) parent_->NotifyLayout();
}

void SceneObject::SetAsLastSibling() {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    SetSiblingIndex(list.empty() ? 0 : list.size() - 1);
}

// Goes down one part at a time; ".." goes up, and empty parts are skipped, so "a//b/" equals "a/b"
// and an empty path gives the object itself. Inactive children are found too. Of children with the
// same name only the first is followed, without trying the next if the rest of the path fails
// there.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        size_t slash = path.find('/', start);
        const size_t length = slash == std::string_view::npos ? std::string_view::npos : slash - start;
        std::string_view part = path.substr(start, length);
        if (!part.empty()) {
            const SceneObject* next = nullptr;
            if (part == "..") {
                next = current->parent_;
            } else {
                for (const auto& c : current->children_) {
                    if (c->name() == part) {
                        next = c.get();
                        break;
                    }
                }
            }
            current = next;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(current);
}

// Takes ownership, but the result is not always the component passed in: when a transform is
// refused, the new one is destroyed on return and the existing transform comes back.
Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    if (auto* rect = ComponentCast<RectTransform>(component.get())) {
        if (ComponentCast<RectTransform>(transform_)) {
            Debug::LogWarning("'" + name() + "' already has a RectTransform.");
            return transform_;
        }
        // Turning a plain node into a UI node swaps its transform, pose kept.
        rect->CopyPoseFrom(*transform_);
        rect->owner_ = this;
        rect->manager_ = manager_;
        rect->isTransform_ = true;
        rect->awakened_ = true;
        transform_ = rect;
        // This assignment destroys the old transform, so the pose is copied and transform_ pointed
        // at the new one beforehand.
        components_[0] = std::move(component);
        manager_->TagsOrComponentsChanged();
        // The children's kept world poses name the transform that went.
        for (const auto& child : children_) child->transform_->ForgetWorldPose();
        if (parent_) parent_->NotifyLayout();  // a new rect among its children
        return rect;
    }
    if (ComponentCast<Transform>(component.get())) {
        Debug::LogWarning("'" + name() + "' already has a Transform.");
        return transform_;
    }
    Component* c = component.get();
    c->owner_ = this;
    c->manager_ = manager_;
    // What was cached for this node's layout was worked out without the new component.
    if (auto* rt = ComponentCast<RectTransform>(transform_)) rt->layoutCache().known = false;
    components_.push_back(std::move(component));
    // Called once the owner is set and the component is in the list, so hooks it may run can
    // already find it on the object.
    manager_->OnComponentAttached(c);
    return c;
}

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
    SceneManager& m = SceneManager::Current();
    const bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
    std::string_view path = anchored ? nameOrPath.substr(1) : nameOrPath;
    const bool isPath = path.find('/') != std::string_view::npos;
    SceneObject* found = nullptr;
    auto visitScene = [&](Scene& scene) {
        for (SceneObject* root : scene.GetRootGameObjects()) {
            if (found) return;
            if (!isPath) {
                root->Walk(
                    [&](SceneObject& o) {
                        if (o.name() == path) found = &o;
                        return found == nullptr;
                    },
                    false);
                continue;
            }
            // A path: its first part names a root when anchored, else any active object.
            size_t slash = path.find('/');
            // For "Canvas/Panel/Ok" the head is "Canvas" and the rest "Panel/Ok". An object named
            // like the head whose subtree doesn't lead to a match doesn't end the search; the next
            // one is tried.
            std::string_view head = path.substr(0, slash);
            std::string_view rest = path.substr(slash + 1);
            auto tryFrom = [&](SceneObject& o) {
                if (o.name() != head) return;
                SceneObject* t = o.FindChild(rest);
                // FindChild passes through inactive objects, so the end is checked here. Being
                // active in the hierarchy takes active ancestors, which covers the parts between
                // as well.
                if (t && t->activeInHierarchy()) found = t;
            };
            if (anchored) {
                if (root->activeInHierarchy()) tryFrom(*root);
            } else {
                root->Walk(
                    [&](SceneObject& o) {
                        tryFrom(o);
                        return found == nullptr;
                    },
                    false);
            }
        }
    };
    // Scenes are searched in load order and the kept-objects scene last, so a match in a loaded
    // scene wins.
    for (size_t i = 0; i < m.sceneCount() && !found; ++i) visitScene(*m.GetSceneAt(i));
    if (!found && m.keptScene_) visitScene(*m.keptScene_);
    return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    ForEachLoadedComponent(
        [&](Component* c) {
            // An object has exactly one transform, so testing only that component lists each
            // object once, however many others it carries.
            if (c->isTransform_ && c->sceneObject()->CompareTag(tag)) out.push_back(c->sceneObject());
            return true;
        },
        false);
    return out;
}

// False means that the visitor asked to stop, and callers pass it up to end the whole walk. A
// skipped inactive subtree returns true, so its siblings are still visited.
bool SceneObject::Walk(const std::function<bool(SceneObject&)>& visitor, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visitor(*this)) return false;
    // By handle: a visitor may destroy or move what comes after it.
    WalkHandles<SceneObject> handles;
    std::vector<Ref<SceneObject>>& kids = handles.list;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.emplace_back(c.get());
    for (auto& k : kids) {
        SceneObject* c = k.get();
        // A child destroyed by an earlier visit gives null, and one moved elsewhere has another
        // parent; both are passed over. Children added after the list was taken are not visited.
        if (!c || c->parent_ != this) continue;
        if (!c->Walk(visitor, includeInactive)) return false;
    }
    return true;
}

void SceneObject::ForEachLoadedComponent(const std::function<bool(Component*)>& visitor, bool includeInactive) {
    SceneManager& m = SceneManager::Current();
    bool go = true;
    // By handle, like Walk: a visitor (a pause or quit hook, say) may destroy objects or add and
    // remove components while the walk runs.
    auto visitScene = [&](Scene& scene) {
        WalkHandles<SceneObject> handles;
        std::vector<Ref<SceneObject>>& roots = handles.list;
        roots.reserve(scene.rootCount());
        for (size_t i = 0; i < scene.rootCount(); ++i) roots.emplace_back(scene.GetRoot(i));
        for (const Ref<SceneObject>& ref : roots) {
            if (!go) return;
            SceneObject* root = ref.get();
            if (!root) continue;
            // The visitor's refusal is kept in go, which also ends the loops over the remaining
            // roots and scenes.
            go = root->Walk(
                [&](SceneObject& o) {
                    WalkHandles<Component> held;
                    std::vector<Ref<Component>>& components = held.list;
                    components.reserve(o.components_.size());
                    // Taken anew for each object, so a component removed by an earlier visit gives
                    // null below, and one added meanwhile is not visited in this walk.
                    for (auto& c : o.components_) components.emplace_back(c.get());
                    for (const Ref<Component>& c : components) {
                        Component* component = c.get();
                        if (component && !visitor(component)) return false;
                    }
                    return true;
                },
                includeInactive);
        }
    };
    for (size_t i = 0; i < m.sceneCount() && go; ++i) visitScene(*m.GetSceneAt(i));
    if (go && m.keptScene_) visitScene(*m.keptScene_);
}

std::string SceneObject::ToString() const { return name() + " (SceneObject)"; }

std::string SceneObject::path() const {
    std::string p = name();
    // Puts each ancestor in front, giving for example "Canvas/Panel/Ok" with no leading slash.
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name() + "/" + p;
    return p;
}

void DontDestroyOnLoad(Object* obj) {
    // Takes an object or one of its components. A null pointer passes through both casts as null
    // and ends in the silent return below.
    SceneObject* o = dynamic_cast<SceneObject*>(obj);
    if (!o) {
        if (auto* c = dynamic_cast<Component*>(obj)) o = c->sceneObject();
    }
    if (!o) return;
    if (o->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects or components on root objects.");
        return;
    }
    SceneManager& m = o->manager();
    m.MoveGameObjectToScene(o, m.dontDestroyOnLoadScene());
}

}  // namespace Engine
