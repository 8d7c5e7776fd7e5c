#pragma once
// Engine::Transform: an object's pose relative to its parent (local position, rotation, scale),
// and the world pose derived through the hierarchy. Left-handed, Y up, Z forward. The hierarchy
// itself (parent, ordered children) is the SceneObject's; the calls here forward to it.
// RectTransform adds the UI layout values: anchors, pivot, size and the anchored position.
//
// The world position, rotation and scale are kept once derived, until this transform's local
// pose or an ancestor's changes or it moves in the hierarchy: a change marks the subtree below
// it (once: a subtree already marked is not walked again), and a read derives again only what
// was marked. A change of its own local position leaves its own world rotation kept, and so on:
// each depends on the same local value only. A derived value is the very one the walk up the
// parents gives, bit for bit: the walk leaves out only the ancestors whose local pose is the
// identity where leaving them out gives the same bits, and takes every step where it might not.
// A world position written is taken into the parent's space once: written again under the same
// parents, the same local value comes back without the walk. Rect transforms, whose local
// position follows their parent's rectangle, and everything below one, derive every time.
#include <bit>
#include <cstdint>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/LayoutHooks.h"
#include "engine/math/MathsGeometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SameBits.h"
#include "engine/math/Vector.h"

namespace Engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // --- local pose ---
    virtual Vector3 localPosition() const { return localPosition_; }
    virtual void set_localPosition(const Vector3& p) {
        if (!SameBits(localPosition_, p)) {
            localPosition_ = p;
            OwnPoseChanged(kPosition);
        }
        hasChanged_ = true;
    }
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(const Quaternion& q) {
        if (!SameBits(localRotation_, q)) {
            localRotation_ = q;
            OwnPoseChanged(kRotation);
        }
        hasChanged_ = true;
    }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(const Vector3& s) {
        if (!SameBits(localScale_, s)) {
            localScale_ = s;
            OwnPoseChanged(kScale);
        }
        hasChanged_ = true;
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(const Vector3& euler) { set_localRotation(Quaternion::Euler(euler)); }

    // --- world pose ---
    Vector3 position() const { return (pose_.flags & kPosition) ? pose_.position : DerivePosition(); }
    // Most writes put back the world position last written, under parents that stood still
    // (linked and written only hold under the present parents): that local value goes back
    // without the call out; every other write takes the walk.
    void set_position(const Vector3& p) {
        if ((pose_.flags & (kLinked | kUnderRect | kWritten)) == (kLinked | kWritten) && SameBits(pose_.written, p)) {
            set_localPosition(pose_.writtenLocal);
            return;
        }
        SetPositionWalked(p);
    }
    Quaternion rotation() const { return (pose_.flags & kRotation) ? pose_.rotation : DeriveRotation(); }
    void set_rotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(const Vector3& euler) { set_rotation(Quaternion::Euler(euler)); }
    // The world scale as far as a scale survives rotation (exact without skewed parents).
    Vector3 lossyScale() const { return (pose_.flags & kScale) ? pose_.scale : DeriveScale(); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void set_forward(const Vector3& v) { set_rotation(Quaternion::LookRotation(v)); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void set_right(const Vector3& v) { set_rotation(Quaternion::FromToRotation(Vector3::right(), v)); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void set_up(const Vector3& v) { set_rotation(Quaternion::FromToRotation(Vector3::up(), v)); }

    // Local to world: a point (position, rotation, scale), a direction (rotation only), a
    // vector (rotation and scale).
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());
    // Euler degrees, Z then X then Y; about the local axes (Self) or the world axes.
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(float x, float y, float z, Space relativeTo = Space::Self) { Rotate(Vector3(x, y, z), relativeTo); }
    void Rotate(const Vector3& axis, float angle, Space relativeTo);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Translate(float x, float y, float z, Space relativeTo = Space::Self) {
        Translate(Vector3(x, y, z), relativeTo);
    }
    void Translate(const Vector3& translation, const Transform* relativeTo);

    // --- hierarchy (the SceneObject's) ---
    Transform* parent() const;
    void set_parent(Transform* parent) { SetParent(parent, true); }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    void DetachChildren();
    // A descendant by relative path ("a/b/c"), inactive ones included; nullptr when none.
    Transform* Find(std::string_view path) const;

    // Set by every pose change; cleared only by its users.
    bool hasChanged() const { return hasChanged_; }
    void set_hasChanged(bool value) { hasChanged_ = value; }

    // For one that keeps what it made from this transform's world pose and would rather not
    // compare every level's local pose again (the collision world's shapes): a count that moves
    // on, from the moment it is read here, whenever this transform's local pose, an ancestor's
    // or its place in the hierarchy changes, or it or an object above it is marked for the
    // destroy pass. Reading it links the transform, so that the next change reaches it; the
    // same count read again means none of those happened since. 0 under a rect transform, whose
    // local position follows its parent's rectangle untold: there the values must be compared.
    uint32_t poseWatch() const {
        if (!(pose_.flags & kLinked)) Link();
        return (pose_.flags & kUnderRect) ? 0u : pose_.changes;
    }

    std::unique_ptr<Component> Clone(CloneContext& ctx) const override;

protected:
    Transform(const Transform& other) = default;
    // Copies the pose of another transform (used when the kind of transform is swapped).
    void CopyPoseFrom(const Transform& other);
    // Set by RectTransform: its local position is derived from its parent's rectangle.
    bool isRect_ = false;

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class CloneContext;

    // The world pose as last derived. `solid` is the nearest of this transform and its ancestors
    // whose local pose is not the identity (nullptr when there is none), which the walks jump
    // to. Linked: `solid` and UnderRect hold, and so do they for every ancestor; a transform
    // that is not linked has no linked descendant, nor has one whose ChildrenForgotten is set.
    // Position, Rotation and Scale: that world value is kept; Written: the last world position
    // written (`written`) and the local one it gave (`writtenLocal`), under the present parents.
    // Each of these is kept only while linked. A copy starts unlinked.
    struct PoseCache {
        const Transform* solid = nullptr;
        Vector3 position{};
        Vector3 scale{};
        Quaternion rotation{};
        Vector3 written{};
        Vector3 writtenLocal{};
        uint8_t flags = 0;
        uint32_t changes = 1;  // poseWatch(): moved on as the kept pose is forgotten, never 0
        void Changed() { changes = changes == UINT32_MAX ? 1u : changes + 1u; }
        PoseCache() = default;
        PoseCache(const PoseCache&) noexcept {}
        PoseCache& operator=(const PoseCache&) noexcept {
            solid = nullptr;
            flags = 0;
            Changed();
            return *this;
        }
    };
    enum : uint8_t {
        kLinked = 1,
        kUnderRect = 2,
        kPosition = 4,
        kRotation = 8,
        kScale = 16,
        kWritten = 32,
        kChildrenForgotten = 64,
    };

    // Marks this transform's subtree as to be derived again (its hierarchy or a pose above changed).
    void ForgetWorldPose() {
        if (pose_.flags & kLinked) ForgetSubtree();
    }
    void ForgetSubtree();
    // Its own local value changed: the one world value derived from it here, and all below.
    void OwnPoseChanged(uint8_t value) {
        if (!(pose_.flags & kLinked)) return;
        // A pose driven every frame: a new rotation (w not 1, so not the identity) of a level
        // that was not an identity, whose subtree is already marked, forgets its own rotation only.
        if (value == kRotation && pose_.solid == this && (pose_.flags & kChildrenForgotten) && localRotation_.w != 1.0f) {
            pose_.flags &= static_cast<uint8_t>(~kRotation);
            pose_.Changed();
            return;
        }
        OwnPoseChangedLinked(value);
    }
    void OwnPoseChangedLinked(uint8_t value);
    // Links this transform and its unlinked ancestors.
    void Link() const;
    bool IdentityLevel() const;
    Vector3 DerivePosition() const;
    void SetPositionWalked(const Vector3& p);
    Quaternion DeriveRotation() const;
    Vector3 DeriveScale() const;
    struct Walks;

    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    bool hasChanged_ = true;
    mutable PoseCache pose_;
};

// A transform laid out in its parent's rectangle. The anchored position is kept, so a parent
// that changes size moves its children with their anchors; the local position is derived from it.
class RectTransform : public Transform {
public:
    RectTransform();
    ~RectTransform() override;

    Vector3 localPosition() const override;
    void set_localPosition(const Vector3& p) override;

    // Every write that changes a value tells the UI layout (LayoutHooks.h).
    Vector2 anchorMin() const { return anchorMin_; }
    void set_anchorMin(const Vector2& v) { Assign(anchorMin_, v, LayoutChange::Layout); }
    Vector2 anchorMax() const { return anchorMax_; }
    void set_anchorMax(const Vector2& v) { Assign(anchorMax_, v, LayoutChange::Layout); }
    Vector2 pivot() const { return pivot_; }
    void set_pivot(const Vector2& v) { Assign(pivot_, v, LayoutChange::Position); }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void set_sizeDelta(const Vector2& v) { Assign(sizeDelta_, v, LayoutChange::Layout); }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void set_anchoredPosition(const Vector2& v) { Assign(anchoredPosition_, v, LayoutChange::Position); }
    Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, z_}; }
    void set_anchoredPosition3D(const Vector3& v) {
        Assign(anchoredPosition_, {v.x, v.y}, LayoutChange::Position);
        z_ = v.z;
    }
    // Edges relative to the anchors: lower-left and upper-right corners.
    Vector2 offsetMin() const;
    void set_offsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void set_offsetMax(const Vector2& v);

    // The rectangle in this transform's own space (its pivot at the origin).
    Rect rect() const;
    // What rect() and localPosition() give inside a parent rectangle of this size, for passes
    // that walk down the tree and already know it (a UI hit test, a layout).
    Rect RectFor(const Rect& parentRect) const;
    Vector3 LocalPositionFor(const Rect& parentRect) const;
    void SetSizeWithCurrentAnchors(int axis, float size);  // axis 0 horizontal, 1 vertical
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 corners[4]) const;

    std::unique_ptr<Component> Clone(CloneContext& ctx) const override;

    // Tells the world's UI layout, if it has one, that something it reads here changed; a change
    // it was told of and has not yet taken is not told again.
    void NotifyLayout(LayoutChange change);

    // The UI layout's own bookkeeping for this node, which nothing else reads: the changes it
    // has been told of and not yet taken, and this node's layout components once looked up. The
    // scene forgets the components whenever one is added or removed here. A copy starts afresh.
    struct LayoutCache {
        Component* element = nullptr;  // the first of each kind, enabled or not
        Component* group = nullptr;
        Component* fitter = nullptr;
        bool known = false;    // looked up since the last component came or went
        bool several = false;  // more than one of a kind: the first may not be the enabled one
        uint8_t queued = 0;    // LayoutChange bits told and not yet taken
        LayoutCache() = default;
        LayoutCache(const LayoutCache&) noexcept {}
        LayoutCache& operator=(const LayoutCache&) noexcept {
            element = group = fitter = nullptr;
            known = several = false;
            queued = 0;
            return *this;
        }
    };
    LayoutCache& layoutCache() const { return layoutCache_; }

private:
    // Stores the value; tells the layout when its bits differ from the old ones.
    void Assign(Vector2& field, const Vector2& value, LayoutChange change) {
        const bool same = field.x == value.x && field.y == value.y;
        field = value;
        if (!same) NotifyLayout(change);
    }
    // The parent's rectangle, or an empty one at the origin when the parent is not a rect.
    Rect parentRect() const;
    Vector2 anchorReference() const;
    Vector2 AnchorReferenceIn(const Rect& parentRect) const;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchoredPosition_{};
    float z_ = 0.0f;
    mutable LayoutCache layoutCache_;
};

}  // namespace Engine
