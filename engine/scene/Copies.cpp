// Instantiate's deep copy of a live tree: objects, their transforms and components, with
// references inside the copied tree remapped to the copies.
#include "engine/scene/SceneManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Debug.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return name;
}
}  // namespace

// ---- copies ----

SceneObject* SceneManager::CopyTree(const SceneObject& original, Scene& scene, const Object* lookFor, Object** found) {
    CloneContext ctx;
    SceneObject* root = CopyNode(original, scene, nullptr, ctx);
    ctx.RunFixups();
    if (lookFor && found) *found = ctx.MapObject(lookFor);
    return root;
}

SceneObject* SceneManager::CopyNode(const SceneObject& original, Scene& scene, SceneObject* parent, CloneContext& ctx) {
    auto* o = new SceneObject(*this, scene, original.name(), false);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(std::unique_ptr<SceneObject>(o));
    } else {
        AdoptRoot(scene, std::unique_ptr<SceneObject>(o));
    }
    o->tag_ = original.tag_;
    o->layer_ = original.layer_;
    o->activeSelf_ = original.activeSelf_;
    o->activeInHierarchy_ = original.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
    ctx.Add(&original, o);

    // The transform first: its kind (plain or rect) and all its values come with it.
    std::unique_ptr<Component> t = original.transform_->Clone(ctx);
    if (auto* tt = dynamic_cast<Transform*>(t.get())) {
        t.release();
        tt->owner_ = o;
        tt->manager_ = this;
        tt->isTransform_ = true;
        tt->awakened_ = true;
        o->components_[0].reset(tt);
        o->transform_ = tt;
    }
    ctx.Add(original.transform_, o->transform_);

    for (size_t i = 1; i < original.components_.size(); ++i) {
        const Component* source = original.components_[i].get();
        std::unique_ptr<Component> copy = source->Clone(ctx);
        // A subclass without a Clone of its own comes back as its base, losing what it adds: its
        // own copy constructor does better.
        if (copy) {
            const Component& made = *copy;
            if (typeid(made) != typeid(*source)) {
                copy = source->CopyOfClass();
                if (copy) {
                    Debug::LogWarning("A component of '" + original.name() + "' (" +
                                      ReadableTypeName(typeid(*source)) +
                                      ") inherits its Clone; it is copied whole, without the remapping of that Clone.");
                }
            }
        }
        if (!copy) {
            Debug::LogWarning("A component of '" + original.name() + "' (" + ReadableTypeName(typeid(*source)) +
                              ") cannot be copied; the copy goes without it.");
            continue;
        }
        Component* c = copy.get();
        ctx.Add(source, c);
        c->owner_ = o;
        c->manager_ = this;
        o->components_.push_back(std::move(copy));
        OnComponentAttached(c);
    }
    for (const auto& child : original.children_) CopyNode(*child, scene, o, ctx);
    return o;
}

}  // namespace Engine
