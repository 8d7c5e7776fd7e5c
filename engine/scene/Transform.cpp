#include "engine/scene/Transform.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/math/SameBits.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Transform::Transform() = default;
Transform::~Transform() = default;

Transform* Transform::parent() const {
    SceneObject* o = sceneObject();
    return (o && o->parent()) ? o->parent()->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (SceneObject* o = sceneObject()) o->SetParent(parent ? parent->sceneObject() : nullptr, worldPositionStays);
}

Transform* Transform::root() const {
    SceneObject* o = sceneObject();
    return o ? o->root()->transform() : const_cast<Transform*>(this);
}

int Transform::childCount() const {
    SceneObject* o = sceneObject();
    return o ? static_cast<int>(o->childCount()) : 0;
}

Transform* Transform::GetChild(int index) const {
    SceneObject* o = sceneObject();
    if (!o || index < 0) return nullptr;
    SceneObject* c = o->GetChild(static_cast<size_t>(index));
    return c ? c->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    SceneObject* o = sceneObject();
    return o ? static_cast<int>(o->GetSiblingIndex()) : 0;
}

void Transform::SetSiblingIndex(int index) {
    if (SceneObject* o = sceneObject()) o->SetSiblingIndex(index < 0 ? 0 : static_cast<size_t>(index));
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetAsLastSibling() {
    if (SceneObject* o = sceneObject()) o->SetAsLastSibling();
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    SceneObject* o = sceneObject();
    return o && ancestor && o->IsChildOf(ancestor->sceneObject());
}

void Transform::DetachChildren() {
    SceneObject* o = sceneObject();
    if (!o) return;
    while (o->childCount() > 0) o->GetChild(0)->SetParent(nullptr, true);
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* o = sceneObject();
    SceneObject* f = o ? o->FindChild(path) : nullptr;
    return f ? f->transform() : nullptr;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition(), localRotation_, localScale_);
    for (const Transform* p = parent(); p; p = p->parent()) {
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation_, p->localScale_) * m;
    }
    return m;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

namespace {

// Most of a field's hierarchy is unrotated containers, and a world position walks all of them:
// the rotation is skipped where it gives the vector back bit for bit. For a rotation whose x, y
// and z are all +0 or all -0 and whose w is 1, every cross term of the product comes out +0 and
// the diagonal 1, so each component becomes itself plus two signed zeros: itself, unless it is
// not finite (0 times infinity) or is -0 (which the zeros may turn into +0). Those take the
// product as always.
bool IsPlainIdentity(const Quaternion& q) {
    const auto x = std::bit_cast<uint32_t>(q.x);
    return q.w == 1.0f && (x & 0x7FFFFFFFu) == 0 && std::bit_cast<uint32_t>(q.y) == x &&
           std::bit_cast<uint32_t>(q.z) == x;
}

// A plain identity times q gives q back where KeptByIdentity (engine/math/SameBits.h) holds for
// it: each component of the product is the component times 1 plus three signed zeros.

inline Vector3 Rotated(const Quaternion& q, const Vector3& v) {
    if (IsPlainIdentity(q) && KeptByIdentity(v)) return v;
    return q * v;
}

Vector3 InverseScale(const Vector3& s, const Vector3& v) {
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

}  // namespace

// An identity level (position zeros of either sign, a plain identity rotation, scale 1) gives
// back every vector that KeptByIdentity holds for, bit for bit, whichever way it is walked: each
// component is scaled or divided by 1, rotated as above, and gains or loses a signed zero. So a
// walk jumps from such a level to the next solid one while its value is kept, and walks every
// level from there as the plain walk does when it is not.
bool Transform::IdentityLevel() const {
    return localPosition_.x == 0.0f && localPosition_.y == 0.0f && localPosition_.z == 0.0f &&
           IsPlainIdentity(localRotation_) && localScale_.x == 1.0f && localScale_.y == 1.0f && localScale_.z == 1.0f;
}

void Transform::Link() const {
    if (pose_.flags & kLinked) return;
    const Transform* p = parent();
    uint8_t flags = kLinked;
    if (p) {
        p->Link();
        p->pose_.flags &= static_cast<uint8_t>(~kChildrenForgotten);
        flags |= p->pose_.flags & kUnderRect;
    }
    if (isRect_) flags |= kUnderRect;
    pose_.solid = IdentityLevel() ? (p ? p->pose_.solid : nullptr) : this;
    pose_.flags = flags;
}

void Transform::ForgetSubtree() {
    const bool childrenLinked = !(pose_.flags & kChildrenForgotten);
    pose_.flags = 0;
    pose_.Changed();
    SceneObject* o = sceneObject();
    if (!o || !childrenLinked) return;
    for (const auto& child : o->children_) child->transform_->ForgetWorldPose();
}

void Transform::OwnPoseChangedLinked(uint8_t value) {
    pose_.flags &= static_cast<uint8_t>(~value);
    pose_.Changed();
    // Whether this level is an identity may have changed; the parents have not.
    const Transform* p = parent();
    pose_.solid = IdentityLevel() ? (p ? p->pose_.solid : nullptr) : this;
    if (pose_.flags & kChildrenForgotten) return;
    pose_.flags |= kChildrenForgotten;
    SceneObject* o = sceneObject();
    if (!o) return;
    for (const auto& child : o->children_) child->transform_->ForgetWorldPose();
}

namespace {

// One level up, as the plain walk takes it: scale, rotate, then translate a point.
template <bool kPoint>
Vector3 Up(const Quaternion& rotation, const Vector3& scale, const Vector3& position, const Vector3& v) {
    const Vector3 r = Rotated(rotation, Vector3::Scale(scale, v));
    if constexpr (kPoint) return r + position;
    return r;
}

template <bool kPoint>
Vector3 Down(const Quaternion& rotation, const Vector3& scale, const Vector3& position, const Vector3& v) {
    if constexpr (kPoint) return InverseScale(scale, Rotated(Quaternion::Inverse(rotation), v - position));
    return InverseScale(scale, Rotated(Quaternion::Inverse(rotation), v));
}

}  // namespace

// The walks up and down the parents, in the two forms: plain (every level, each local position
// as it reads, the rect's derived one included) and kept (linked, nothing under a rect: the
// identity levels left out while the value is kept).
struct Transform::Walks {
    template <bool kPoint>
    static Vector3 PlainUp(const Transform* t, Vector3 v) {
        for (; t; t = t->parent()) v = Up<kPoint>(t->localRotation_, t->localScale_, t->localPosition(), v);
        return v;
    }
    template <bool kPoint>
    static Vector3 KeptUp(const Transform* t, Vector3 v) {
        while (t) {
            const Transform* solid = t->pose_.solid;
            if (solid != t) {
                if (!KeptByIdentity(v)) return PlainUp<kPoint>(t, v);
                if (!solid) return v;
                t = solid;
            }
            v = Up<kPoint>(t->localRotation_, t->localScale_, t->localPosition_, v);
            t = t->parent();
        }
        return v;
    }
    // Root first, as the inverse of the walk up.
    template <bool kPoint>
    static Vector3 PlainDown(const Transform* t, const Vector3& p) {
        const Transform* above = t->parent();
        const Vector3 v = above ? PlainDown<kPoint>(above, p) : p;
        return Down<kPoint>(t->localRotation_, t->localScale_, t->localPosition(), v);
    }
    template <bool kPoint>
    static Vector3 KeptDown(const Transform* t, const Vector3& p) {
        const Transform* solid = t->pose_.solid;
        if (!solid) return KeptByIdentity(p) ? p : PlainDown<kPoint>(t, p);
        const Transform* above = solid->parent();
        const Vector3 v = Down<kPoint>(solid->localRotation_, solid->localScale_, solid->localPosition_,
                                       above ? KeptDown<kPoint>(above, p) : p);
        // The identity levels from the solid one down to t keep v, or the walk is taken whole.
        if (solid == t || KeptByIdentity(v)) return v;
        return PlainDown<kPoint>(t, p);
    }
    // A value composed up the parents (a world rotation, a world scale), every level as the
    // plain walk composes it but the identity levels, left out while the value is kept; kept in
    // `slot` unless a rect is above.
    template <class T, class Compose>
    static T Composed(const Transform& self, T v, Compose compose, T PoseCache::*slot, uint8_t bit) {
        self.Link();
        const bool keep = !(self.pose_.flags & kUnderRect);
        const Transform* t = self.parent();
        while (t) {
            const Transform* solid = t->pose_.solid;
            if (keep && solid != t) {
                if (!KeptByIdentity(v)) break;
                t = solid;
                if (!t) break;
            }
            v = compose(*t, v);
            t = t->parent();
        }
        // The rest of the walk as it always goes: every level.
        for (; t; t = t->parent()) v = compose(*t, v);
        if (keep) {
            self.pose_.*slot = v;
            self.pose_.flags |= bit;
        }
        return v;
    }
    // A world position taken into the parent's space, the local value kept for the next write.
    [[gnu::noinline]] static void Write(Transform& t, const Transform* p, const Vector3& pos) {
        t.Link();
        if (t.pose_.flags & kUnderRect) {
            t.set_localPosition(PlainDown<true>(p, pos));
            return;
        }
        t.pose_.written = pos;
        t.pose_.writtenLocal = KeptDown<true>(p, pos);
        t.pose_.flags |= kWritten;
        t.set_localPosition(t.pose_.writtenLocal);
    }
    template <bool kPoint>
    static Vector3 From(const Transform& t, const Vector3& v) {
        t.Link();
        return (t.pose_.flags & kUnderRect) ? PlainUp<kPoint>(&t, v) : KeptUp<kPoint>(&t, v);
    }
    template <bool kPoint>
    static Vector3 Into(const Transform& t, const Vector3& p) {
        t.Link();
        return (t.pose_.flags & kUnderRect) ? PlainDown<kPoint>(&t, p) : KeptDown<kPoint>(&t, p);
    }
};

Vector3 Transform::DerivePosition() const {
    Link();
    const Transform* p = parent();
    if (pose_.flags & kUnderRect) return p ? Walks::PlainUp<true>(p, localPosition()) : localPosition();
    pose_.position = p ? Walks::KeptUp<true>(p, localPosition_) : localPosition_;
    pose_.flags |= kPosition;
    return pose_.position;
}

// The write set_position could not answer from the last one: a root takes the value as its
// local position, anything else walks it into the parent's space.
void Transform::SetPositionWalked(const Vector3& pos) {
    const Transform* p = parent();
    if (!p) {
        set_localPosition(pos);
        return;
    }
    Walks::Write(*this, p, pos);
}

Quaternion Transform::DeriveRotation() const {
    return Walks::Composed(
        *this, localRotation_, [](const Transform& t, const Quaternion& v) { return t.localRotation_ * v; },
        &PoseCache::rotation, kRotation);
}

void Transform::set_rotation(const Quaternion& q) {
    const Transform* p = parent();
    set_localRotation(p ? Quaternion::Inverse(p->rotation()) * q : q);
}

Vector3 Transform::DeriveScale() const {
    return Walks::Composed(
        *this, localScale_, [](const Transform& t, const Vector3& s) { return Vector3::Scale(t.localScale_, s); },
        &PoseCache::scale, kScale);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    set_position(p);
    set_rotation(q);
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    set_localPosition(p);
    set_localRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Walks::From<true>(*this, p); }

Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }

Vector3 Transform::TransformVector(const Vector3& v) const { return Walks::From<false>(*this, v); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return Walks::Into<true>(*this, p); }

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

Vector3 Transform::InverseTransformVector(const Vector3& v) const { return Walks::Into<false>(*this, v); }

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 dir = worldPosition - position();
    // Looking at its own position leaves the rotation as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.position(), worldUp); }

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion e = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        set_localRotation(localRotation_ * e);
    } else {
        set_rotation(e * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        set_localRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        set_rotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::World) {
        set_position(position() + translation);
    } else {
        set_position(position() + TransformDirection(translation));
    }
}

void Transform::Translate(const Vector3& translation, const Transform* relativeTo) {
    if (relativeTo) {
        set_position(position() + relativeTo->TransformDirection(translation));
    } else {
        set_position(position() + translation);
    }
}

void Transform::CopyPoseFrom(const Transform& other) {
    set_localPosition(other.localPosition());
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    OwnPoseChanged(kPosition | kRotation | kScale);
    hasChanged_ = true;
}

std::unique_ptr<Component> Transform::Clone(CloneContext& ctx) const { return ctx.Copy(*this); }

// ---- RectTransform ----

RectTransform::RectTransform() { isRect_ = true; }
RectTransform::~RectTransform() = default;

Rect RectTransform::parentRect() const {
    if (auto* p = ComponentCast<RectTransform>(parent())) return p->rect();
    return {};
}

Vector2 RectTransform::anchorReference() const { return AnchorReferenceIn(parentRect()); }

Vector2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
    // The pivot's place between the anchors, in the parent's rectangle.
    const float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    const float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

Vector3 RectTransform::localPosition() const { return LocalPositionFor(parentRect()); }

Vector3 RectTransform::LocalPositionFor(const Rect& parentRect) const {
    const Vector2 ref = AnchorReferenceIn(parentRect);
    return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, z_};
}

void RectTransform::set_localPosition(const Vector3& p) {
    const Vector2 ref = anchorReference();
    Assign(anchoredPosition_, {p.x - ref.x, p.y - ref.y}, LayoutChange::Position);
    z_ = p.z;
    set_hasChanged(true);
}

void RectTransform::NotifyLayout(LayoutChange change) {
    const auto bit = static_cast<uint8_t>(change);
    if (layoutCache_.queued & bit) return;
    SceneObject* o = sceneObject();
    if (!o) return;
    if (ILayoutListener* listener = o->manager().layoutListener()) listener->LayoutChanged(*this, change);
}

Rect RectTransform::rect() const { return RectFor(parentRect()); }

Rect RectTransform::RectFor(const Rect& pr) const {
    const float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    const float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }

void RectTransform::set_offsetMin(const Vector2& v) {
    const Vector2 offset = v - offsetMin();
    Assign(sizeDelta_, sizeDelta_ - offset, LayoutChange::Layout);
    Assign(anchoredPosition_, anchoredPosition_ + Vector2::Scale(offset, Vector2::one() - pivot_), LayoutChange::Position);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::set_offsetMax(const Vector2& v) {
    const Vector2 offset = v - offsetMax();
    Assign(sizeDelta_, sizeDelta_ + offset, LayoutChange::Layout);
    Assign(anchoredPosition_, anchoredPosition_ + Vector2::Scale(offset, pivot_), LayoutChange::Position);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect pr = parentRect();
    Vector2 s = sizeDelta_;
    if (axis == 0) {
        s.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    } else {
        s.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    }
    Assign(sizeDelta_, s, LayoutChange::Layout);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    corners[0] = TransformPoint({r.xMin(), r.yMin(), 0.0f});
    corners[1] = TransformPoint({r.xMin(), r.yMax(), 0.0f});
    corners[2] = TransformPoint({r.xMax(), r.yMax(), 0.0f});
    corners[3] = TransformPoint({r.xMax(), r.yMin(), 0.0f});
}

std::unique_ptr<Component> RectTransform::Clone(CloneContext& ctx) const { return ctx.Copy(*this); }

}  // namespace Engine
