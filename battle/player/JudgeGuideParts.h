#pragma once
// Small scene components of the judge guide's family that no other code drives: the zone marker,
// two older guide looks and two empty markers.
#include <memory>

#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

// A zone marker: its plane and line follow the cube's scale every frame.
class JudgeController : public Engine::Component {
public:
    Engine::Ref<Engine::MeshRenderer> meshRender;
    Engine::Ref<Engine::SceneObject> colliderCube, colliderPlane, colliderLine;

    Engine::SceneObject* ColliderCube() const { return colliderCube.get(); }
    void HideGuide();
    void Update() override;
};

// An older guide look: a transparency on its first renderer's material, an offset and a scale.
class JudgeGuideOldController : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> rootTransform;

    void UpdateTransparency(float alpha);
    void OffsetPosition(float z);
    void OffsetScale(const Engine::Vector3& scale);
    void Show();
    void Hide();
    const std::shared_ptr<Engine::Material>& renderMaterial() const { return renderMaterial_; }

    void Awake() override;

protected:
    std::shared_ptr<Engine::Material> renderMaterial_;
};

// The shot direction look: placed on a circle around its parent.
class JudgeGuideShotDirectionController : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> rootTransform;

    void UpdateTransparency(float alpha);
    // At local (sin(angle) x radius, 0.1, cos(angle) x radius), angle in degrees.
    void OffsetPosition(float angle, float radius);
    void OffsetScale(const Engine::Vector3& scale);
    const std::shared_ptr<Engine::Material>& renderMaterial() const { return renderMaterial_; }

    void Awake() override;

private:
    std::shared_ptr<Engine::Material> renderMaterial_;
};

class JudgeGuideEffectController : public Engine::Component {};
class JudgeSquareContoroller : public Engine::Component {};

}  // namespace Ovani::Battle
