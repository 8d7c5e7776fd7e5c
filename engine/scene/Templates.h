#pragma once
// Templates and Instantiate. A template is a builder registered under an address; it builds a
// root object in the scene it is given. Instantiate runs a template, or deep-copies a live
// object through each component's Clone, remapping references that point inside the copied
// tree. Either way the copy is named after its source with "(Clone)" appended (no space), and
// its hooks run only once the whole tree exists and is placed.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {

class Scene;
class SceneObject;
class Transform;
class Component;

class Templates {
public:
    using Builder = std::function<SceneObject*(Scene&)>;

    // A later registration under the same address replaces the earlier one.
    void Register(std::string address, Builder builder);
    void Unregister(std::string_view address);
    bool Contains(std::string_view address) const;
    std::vector<std::string> addresses() const;

    // The current world's templates.
    static Templates& Current();

    // Runs the builder in the scene, wakes nothing (the caller holds an activation scope);
    // nullptr with an error in the log for an unknown address or a builder that built nothing.
    SceneObject* Build(std::string_view address, Scene& scene) const;

private:
    // Looked up by the address as given: every pooled instance is built through its address, and
    // a lookup that made a string of it would allocate for each.
    struct AddressHash {
        using is_transparent = void;
        size_t operator()(std::string_view address) const noexcept { return std::hash<std::string_view>{}(address); }
    };
    std::unordered_map<std::string, Builder, AddressHash, std::equal_to<>> builders_;
};

// From a template address, in the active scene (or under parent).
SceneObject* Instantiate(std::string_view address);
SceneObject* Instantiate(std::string_view address, const Vector3& position, const Quaternion& rotation);
SceneObject* Instantiate(std::string_view address, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent);
// Under parent: with worldPositionStays the built world pose is kept, else its local values.
SceneObject* Instantiate(std::string_view address, SceneObject* parent, bool worldPositionStays = false);

// A deep copy of a live object. Without a parent the copy is a root of the active scene at the
// original's world pose; under a parent it keeps the original's local values unless
// worldPositionStays.
SceneObject* Instantiate(const SceneObject* original);
SceneObject* Instantiate(const SceneObject* original, const Vector3& position, const Quaternion& rotation);
SceneObject* Instantiate(const SceneObject* original, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent);
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent, bool worldPositionStays = false);
SceneObject* Instantiate(const SceneObject* original, Transform* parent, bool worldPositionStays = false);

// Copies the component's object and returns the matching component of the copy.
Component* InstantiateComponent(const Component* original, SceneObject* parent, bool worldPositionStays,
                                const Vector3* position, const Quaternion* rotation);
template <class T>
T* Instantiate(const T* original)
    requires(std::is_base_of_v<Component, T>)
{
    return static_cast<T*>(InstantiateComponent(original, nullptr, false, nullptr, nullptr));
}
template <class T>
T* Instantiate(const T* original, SceneObject* parent, bool worldPositionStays = false)
    requires(std::is_base_of_v<Component, T>)
{
    return static_cast<T*>(InstantiateComponent(original, parent, worldPositionStays, nullptr, nullptr));
}
template <class T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, SceneObject* parent = nullptr)
    requires(std::is_base_of_v<Component, T>)
{
    return static_cast<T*>(InstantiateComponent(original, parent, true, &position, &rotation));
}

}  // namespace Engine
