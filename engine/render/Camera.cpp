/*
 * Keeps each world's enabled cameras in a registry, draws them from the player loop's render
 * phase, and converts points between world, viewport and screen space. OnEnable and OnDisable edit
 * the registry's list, and RenderAll takes the live ones from it, sorts them by depth and calls
 * Render on each. The conversions rest on two matrices, projection and world-to-camera: the World
 * functions multiply by them, while the rays and the way back to the world go through the inverse
 * in ViewportPoints. Screen coordinates are pixels, related to viewport ones by pixelRect.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/RecycledFrames.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/RememberedCast.h"
#include "engine/scene/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// A short list of pointers: the first few in place, the rest on the heap.
template <class T>
class Gathered {
public:
    // The ninth pointer is the first to reach the heap: with count_ at 8 it becomes more_[0],
    // which operator[] finds again as index 8 - kInPlace.
    void Add(T* p) {
        if (count_ < kInPlace) {
            inPlace_[count_] = p;
        } else {
            more_.push_back(p);
        }
        ++count_;
    }
    size_t size() const { return count_; }
    T* operator[](size_t i) const { return i < kInPlace ? inPlace_[i] : more_[i - kInPlace]; }

private:
    static constexpr size_t kInPlace = 8;
    std::array<T*, kInPlace> inPlace_{};
    std::vector<T*> more_;
    size_t count_ = 0;
};

// The enabled cameras of one world, and the render-phase handler that draws them.
struct CameraRegistry {
    // The handler captures `this`, so the registry has to stay at one address and take the handler
    // back before it dies.
    explicit CameraRegistry(World& world) : world_(world) {
        handler_ = world_.Get<PlayerLoop>().AddHandler(LoopPhase::Render, [this] { RenderAll(); });
    }
    ~CameraRegistry() {
        // The loop is looked up with Find because it may already be gone when the registry is
        // destroyed; then there is no handler left to remove.
        if (PlayerLoop* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(handler_);
    }
    void RenderAll() {
        // The frame's list reuses the last frame's storage; a render that draws again meanwhile
        // finds the spare taken and makes its own.
        auto cameras = std::move(spare_);
        // The storage comes back still holding last frame's pointers. This local hides the member
        // `cameras`, which AppendLive reads while it fills the local.
        cameras.clear();
        AppendLive(cameras);
        // By depth, equal depths in enabling order: an insertion sort, as stable as
        // std::stable_sort without its scratch buffer (a frame has a handful of cameras).
        for (size_t i = 1; i < cameras.size(); ++i) {
            Camera* moving = cameras[i];
            size_t j = i;
            // Strictly less, so equal depths never pass each other: depths 1, 0, 1 become 0, 1, 1
            // with the earlier 1 still ahead.
            for (; j > 0 && moving->depth < cameras[j - 1]->depth; --j) cameras[j] = cameras[j - 1];
            cameras[j] = moving;
        }
        for (Camera* camera : cameras) {
            // Caught per camera, so an exception from one camera's hook or effect is logged and
            // the cameras after it still draw.
            try {
                camera->Render();
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
        spare_ = std::move(cameras);
    }
    std::vector<Camera*> Live() {
        std::vector<Camera*> out;
        AppendLive(out);
        return out;
    }
    template <class List>
    void AppendLive(List& out) {
        // Dead references go first, which lets the loop below dereference each entry unchecked.
        std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
        for (const Ref<Camera>& c : cameras) {
            if (c->isActiveAndEnabled()) out.push_back(c.get());
        }
    }
    World& world_;
    PlayerLoop::HandlerId handler_ = 0;
    // On recycled blocks: each battle's world makes its registry anew.
    RecycledFrames::Vector<Ref<Camera>> cameras;
    RecycledFrames::Vector<Camera*> spare_;
};

// The w of 1 makes the matrix's translation apply to the point.
Vector4 Mul(const Matrix4x4& m, const Vector3& p) { return m * Vector4(p.x, p.y, p.z, 1.0f); }

}  // namespace

Camera* Camera::main() {
    // The list is in enabling order, so among several tagged cameras the one enabled earliest
    // wins, whatever its depth.
    for (Camera* c : allCameras()) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() { return World::Current().Get<CameraRegistry>().Live(); }

void Camera::allCameras(std::vector<Camera*>& out) {
    out.clear();
    World::Current().Get<CameraRegistry>().AppendLive(out);
}

void Camera::OnEnable() {
    auto& registry = World::Current().Get<CameraRegistry>();
    for (const Ref<Camera>& c : registry.cameras) {
        // A camera already listed keeps its place; a second entry would draw it twice a frame.
        if (c.get() == this) return;
    }
    registry.cameras.emplace_back(this);
}

void Camera::OnDisable() {
    if (World* world = World::CurrentOrNull()) {
        if (auto* registry = world->Find<CameraRegistry>()) {
            // Dead references are swept out along with this camera.
            std::erase_if(registry->cameras, [this](const Ref<Camera>& c) { return c.get() == this || !c; });
        }
    }
}

// Clamps the two edges, not the size, so a rectangle reaching outside the target loses the outside
// part. With x -0.25 and width 0.5 on a target 800 wide, the edges become 0 and 0.25, giving 200
// pixels from 0.
Rect Camera::pixelRect() const {
    const float w = targetTexture ? float(targetTexture->width()) : float(Screen::width());
    const float h = targetTexture ? float(targetTexture->height()) : float(Screen::height());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

// The cast drops the fraction: half of a 201-pixel target is 100.5, reported as 100.
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
    // Zero or less means no override. The derived ratio falls back to 1 for an empty rectangle
    // instead of dividing by zero.
    if (aspect_ > 0.0f) return aspect_;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        // orthographicSize is half the visible height: size 5 at aspect 2 spans -10 to 10 across
        // and -5 to 5 up.
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                                nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Transform* t = transform();
    // 0: no watch (under a rect), the matrix is derived every time.
    const uint32_t watch = t ? t->poseWatch() : 0;
    // The test for zero also keeps the initial viewWatch_ from matching a view_ that was never
    // filled.
    if (watch != 0 && watch == viewWatch_ && viewOf_.get() == t) return view_;
    // View space looks down -Z: flip the camera's own +Z.
    const Matrix4x4 worldToLocal = t ? t->worldToLocalMatrix() : Matrix4x4::identity();
    const Matrix4x4 view = Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * worldToLocal;
    if (watch != 0) {
        view_ = view;
        viewOf_ = Ref<Transform>(t);
        viewWatch_ = watch;
    }
    return view;
}

void Camera::ViewportPoints(float vx, float vy, Vector3& nearPoint, Vector3& farPoint) const {
    const Matrix4x4 inverse = (projectionMatrix() * worldToCameraMatrix()).inverse();
    auto unproject = [&](float ndcZ) {
        // Viewport 0 to 1 maps to clip -1 to 1, so 0.5 becomes 0, the centre. Dividing by w undoes
        // the perspective.
        const Vector4 p = inverse * Vector4(vx * 2.0f - 1.0f, vy * 2.0f - 1.0f, ndcZ, 1.0f);
        return p.w != 0.0f ? Vector3(p.x / p.w, p.y / p.w, p.z / p.w) : Vector3(p.x, p.y, p.z);
    };
    nearPoint = unproject(-1.0f);
    farPoint = unproject(1.0f);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    const Rect r = pixelRect();
    // An empty rectangle gives 0 on that axis. Otherwise, with x 100 and width 400, pixel 300
    // becomes 0.5.
    return Vector3(r.width != 0.0f ? (position.x - r.x) / r.width : 0.0f,
                   r.height != 0.0f ? (position.y - r.y) / r.height : 0.0f, position.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    const Rect r = pixelRect();
    return Vector3(r.x + position.x * r.width, r.y + position.y * r.height, position.z);
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    Vector3 nearPoint, farPoint;
    ViewportPoints(position.x, position.y, nearPoint, farPoint);
    // The ray starts on the near plane, not at the camera's position.
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Vector4 view = Mul(worldToCameraMatrix(), position);
    const Vector4 clip = projectionMatrix() * view;
    // A w of 0, for a perspective point level with the camera, is replaced by 1 to avoid the
    // division.
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    // View space looks down -Z, so negating gives a positive distance in front and a negative one
    // behind. A point 10 ahead has view z -10 and returns 10.
    return Vector3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    Vector3 nearPoint, farPoint;
    ViewportPoints(position.x, position.y, nearPoint, farPoint);
    const Vector3 forward = transform() ? transform()->forward() : Vector3::forward();
    // nearPoint already lies nearClipPlane ahead, so only the rest is added: 9.7 for z 10 and a
    // near plane of 0.3.
    if (orthographic) return nearPoint + forward * (position.z - nearClipPlane);
    // Through the far point, which the unprojection gives with the least relative error.
    const Vector3 eye = transform() ? transform()->position() : Vector3::zero();
    const Vector3 direction = (farPoint - eye).normalized();
    const float along = Vector3::Dot(direction, forward);
    // z is depth along forward, not length along the slanted direction. At 60 degrees off axis
    // `along` is 0.5, so z 10 needs 20 units.
    return along != 0.0f ? eye + direction * (position.z / along) : eye;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

void Camera::Render() {
    ++renderCount_;
    const bool clears = clearFlags == CameraClearFlags::Skybox || clearFlags == CameraClearFlags::SolidColor;
    if (clears) ++clearCount_;
    if (targetTexture) {
        ++targetTexture->renderCount;
        if (clears) {
            ++targetTexture->clearCount;
            targetTexture->lastClearColor = clearFlags == CameraClearFlags::SolidColor ? backgroundColor : Color::clear();
        }
    }
    // The hooks and effects of the enabled components, as they stand before the first hook runs;
    // gathered into room on the stack for the few a camera has, on the heap only beyond them.
    SceneObject* owner = sceneObject();
    Gathered<CameraCallbacks> hooks;
    Gathered<ImageEffect> effects;
    if (owner) {
        for (size_t i = 0, n = owner->componentCount(); i < n; ++i) {
            Component* c = owner->GetComponentAt(i);
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = ComponentCast<CameraCallbacks>(c)) hooks.Add(h);
            if (auto* e = ComponentCast<ImageEffect>(c)) effects.Add(e);
        }
    }
    // All pre-render hooks run before the first post-render hook: for A and B the order is A pre,
    // B pre, A post, B post.
    for (size_t i = 0; i < hooks.size(); ++i) hooks[i]->OnPreRender();
    for (size_t i = 0; i < hooks.size(); ++i) hooks[i]->OnPostRender();
    if (effects.size() == 0) return;

    // The image travels through the effects; the last writes the target (null: the screen).
    std::shared_ptr<RenderTexture> source = RenderTexture::GetTemporary(pixelWidth(), pixelHeight(), 24);
    // With two effects, the first goes from the depth-24 temporary to a new one, and the second
    // from that to targetTexture. A lone effect writes the target directly.
    for (size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        std::shared_ptr<RenderTexture> destination =
            last ? targetTexture : RenderTexture::GetTemporary(pixelWidth(), pixelHeight(), 0);
        effects[i]->OnRenderImage(source, destination);
        // Released only after the effect has read it, because the pool may hand it out again at
        // the next request. The final destination is never released here, since the loop ends once
        // it becomes `source`.
        RenderTexture::ReleaseTemporary(source);
        source = destination;
    }
}

}  // namespace Engine
