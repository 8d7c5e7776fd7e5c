#pragma once
// Cameras with real projection maths (orthographic and perspective; left-handed world, the
// camera looking along its +Z) and headless rendering: in the loop's render phase the enabled
// cameras, lowest depth first, run their callbacks and image effects, which record their blits.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/MathsGeometry.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

class Transform;

// A component on a camera's object that post-processes the camera's image: it must write
// `destination` (null: the screen) from `source`.
class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    virtual void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                               const std::shared_ptr<RenderTexture>& destination) = 0;
};

// Hooks around a camera's render, for components on its object.
class CameraCallbacks {
public:
    virtual ~CameraCallbacks() = default;
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
};

// What a camera clears its target to before it draws.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

enum class DepthTextureMode : int { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<int>(a) | static_cast<int>(b));
}

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& other) = default;

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    // Enabled cameras on active objects of the current world.
    static std::vector<Camera*> allCameras();
    // The same cameras into `out` (cleared first), so that a caller polling every frame reuses
    // its storage.
    static void allCameras(std::vector<Camera*>& out);
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    bool orthographic = false;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    int cullingMask = -1;
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    // Normalised viewport rectangle.
    Rect rect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
    std::shared_ptr<RenderTexture> targetTexture;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};

    // Width over height of the pixel rectangle unless set.
    float aspect() const;
    void set_aspect(float value) { aspect_ = value; }
    void ResetAspect() { aspect_ = 0.0f; }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;

    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ViewportPointToRay(const Vector3& position) const;
    // z: distance from the camera along its forward axis.
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;

    // Renders now: the clear (recorded on the target), pre-render hooks, post-render hooks, then
    // the image effects in component order.
    void Render();
    int renderCount() const { return renderCount_; }
    // Renders that cleared the colour (skybox or solid colour).
    int clearCount() const { return clearCount_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Near- and far-plane points under a viewport point.
    void ViewportPoints(float vx, float vy, Vector3& nearPoint, Vector3& farPoint) const;
    float aspect_ = 0.0f;
    // The world-to-camera matrix as last derived, with the transform and its poseWatch() then:
    // it holds while the same transform, alive, reads the same watch (every sound's pan asks it
    // of the camera, which mostly stands still).
    mutable Matrix4x4 view_;
    mutable Ref<Transform> viewOf_;
    mutable uint32_t viewWatch_ = 0;
    int renderCount_ = 0;
    int clearCount_ = 0;
};

}  // namespace Engine
