// Instantiate's deep copy of a live tree: objects, their transforms and components, with
// references inside the copied tree remapped to the copies.
#include "engine/scene/SceneManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayerWrites.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
// Falls back to the raw type name when demangling fails. The demangled buffer comes from malloc,
// hence the free, which accepts null.
std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return name;
}
}  // namespace

// ---- copies ----

void CloneContext::NoteUndeclared(const Component& source, Component& copy, const void* begin, size_t size) {
    const auto* first = static_cast<const char*>(begin);
    auto inside = [&](const void* p) {
        const auto* c = static_cast<const char*>(p);
        return c >= first && c < first + size;
    };
    // Refs copied elsewhere meanwhile (temporaries, the heap blocks of vectors) are not the
    // component's own members.
    std::erase_if(copied_, [&](const void* p) { return !inside(p); });
    if (copied_.empty()) return;
    listing_ = true;
    declared_.clear();
    // Called here to fill declared_ while listing_ is set; CopyNode calls it again with the flag
    // off for the copy proper.
    copy.RemapDeclaredRefs(*this);
    listing_ = false;
    const auto* root = dynamic_cast<const SceneObject*>(originalRoot_);
    for (const void* p : copied_) {
        if (std::find(declared_.begin(), declared_.end(), p) != declared_.end()) continue;
        // Each address in copied_ is read as a shared_ptr to an ObjectLife, so nothing else may be
        // recorded there. An empty reference gives a null target and is skipped below.
        const auto& life = *static_cast<const std::shared_ptr<detail::ObjectLife>*>(p);
        const Object* target = life ? life->object : nullptr;
        const SceneObject* node = dynamic_cast<const SceneObject*>(target);
        // A component counts as inside the tree when the object that owns it is.
        if (const auto* c = dynamic_cast<const Component*>(target)) node = c->sceneObject();
        if (!root || !node || !node->IsChildOf(root)) continue;
        // Kept rather than logged at once, because a fixup for the same address may still be added
        // before ReportUndeclared runs.
        undeclared_.push_back({p, "A reference of a component of '" + source.name() + "' (" +
                                      ReadableTypeName(typeid(source)) + ", at byte " +
                                      std::to_string(static_cast<const char*>(p) - first) + ") points to '" +
                                      node->path() +
                                      "' inside the copied tree but is not declared with OVANI_REFS; the copy "
                                      "keeps pointing at the original."});
    }
    copied_.clear();
}

// Drops the warnings whose reference has a fixup after all. Only fixups from index `fixupsBefore`
// on belong to this component: with 3 before and 5 now, those at 3 and 4 are checked.
void CloneContext::ReportUndeclared(size_t fixupsBefore) {
    for (const Undeclared& u : undeclared_) {
        const bool remapped = std::any_of(fixups_.begin() + static_cast<std::ptrdiff_t>(fixupsBefore), fixups_.end(),
                                          [&](const Fixup& f) { return f.target == u.where; });
        if (!remapped) Debug::LogWarning(u.warning);
    }
    undeclared_.clear();
}

SceneObject* SceneManager::CopyTree(const SceneObject& original, Scene& scene, const Object* lookFor, Object** found) {
    CloneContext ctx(&original);
    SceneObject* root = CopyNode(original, scene, nullptr, ctx);
    // Waits for the whole tree, since a reference may point to an object that is copied later than
    // its holder.
    ctx.RunFixups();
    if (lookFor && found) *found = ctx.MapObject(lookFor);
    return root;
}

// Copies one object, then its children by recursion, so a parent's copy is complete before a
// child's begins. A null parent makes the copy a root of the scene.
SceneObject* SceneManager::CopyNode(const SceneObject& original, Scene& scene, SceneObject* parent, CloneContext& ctx) {
    auto* o = new SceneObject(*this, scene, original.name(), false);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(std::unique_ptr<SceneObject>(o));
    } else {
        AdoptRoot(scene, std::unique_ptr<SceneObject>(o));
    }
    o->tag_ = original.tag_;
    TagsOrComponentsChanged();
    o->layer_ = original.layer_;
    ++world().Get<LayerWrites>().count;
    o->activeSelf_ = original.activeSelf_;
    // Worked out anew, not copied: the original may be inactive because of an ancestor that is not
    // part of the copy. It relies on the parent's flag being set already.
    o->activeInHierarchy_ = original.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
    ctx.Add(&original, o);

    // The transform first: its kind (plain or rect) and all its values come with it.
    std::unique_ptr<Component> t = original.transform_->Clone(ctx);
    if (auto* tt = dynamic_cast<Transform*>(t.get())) {
        // Released so that the slot below becomes the sole owner. If the cast fails, `t` keeps the
        // clone and frees it, and the object stays with the transform it has.
        t.release();
        tt->owner_ = o;
        tt->manager_ = this;
        tt->isTransform_ = true;
        // Set by hand, as the transform does not go through OnComponentAttached like the
        // components below.
        tt->awakened_ = true;
        o->components_[0].reset(tt);
        TagsOrComponentsChanged();
        o->transform_ = tt;
    }
    ctx.Add(original.transform_, o->transform_);

    // Slot 0 holds the transform, which is already copied.
    for (size_t i = 1; i < original.components_.size(); ++i) {
        const Component* source = original.components_[i].get();
        // Marks where this component's fixups start, both for discarding them and for
        // ReportUndeclared.
        const size_t fixupsBefore = ctx.fixups_.size();
        ctx.undeclared_.clear();
        std::unique_ptr<Component> copy = source->Clone(ctx);
        // A subclass without a Clone of its own comes back as its base, losing what it adds: its
        // own copy constructor does better.
        if (copy) {
            const Component& made = *copy;
            // Compares the dynamic types: a Clone inherited from a base returns an object of that
            // base, so the two differ.
            if (typeid(made) != typeid(*source)) {
                // The fixups of the discarded copy would write into freed memory.
                ctx.fixups_.resize(fixupsBefore);
                // These notes hold addresses inside the copy about to be discarded.
                ctx.undeclared_.clear();
                copy = source->CopyOfClass(ctx);
                if (copy) {
                    Debug::LogWarning("A component of '" + original.name() + "' (" +
                                      ReadableTypeName(typeid(*source)) +
                                      ") inherits its Clone; it is copied whole, without what that Clone does.");
                }
            }
        }
        // Reached when Clone or CopyOfClass gave nothing. The source is then not entered in the
        // context, so it has no counterpart there.
        if (!copy) {
            Debug::LogWarning("A component of '" + original.name() + "' (" + ReadableTypeName(typeid(*source)) +
                              ") cannot be copied; the copy goes without it.");
            continue;
        }
        // Whatever made the copy, the references its class declared point into the copy.
        copy->RemapDeclaredRefs(ctx);
        // Comes after both the cloning and the remapping, so that a fixup added by either one
        // silences the warning.
        ctx.ReportUndeclared(fixupsBefore);
        Component* c = copy.get();
        ctx.Add(source, c);
        // Owner and manager are set and the component is in the list before OnComponentAttached
        // sees it. `c` stays valid, as moving the unique_ptr does not move the component.
        c->owner_ = o;
        c->manager_ = this;
        o->components_.push_back(std::move(copy));
        OnComponentAttached(c);
    }
    for (const auto& child : original.children_) CopyNode(*child, scene, o, ctx);
    return o;
}

}  // namespace Engine
