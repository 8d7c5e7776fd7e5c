#pragma once
// The team-skill stage's framed wall: the outside and the inside wall, each revealed through its
// material's "_frameIn" (0..1) and "_FrameInLine" (7 times it).
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace Ovani::Battle {

class TeamSkillBackgroundController : public Engine::Component {
public:
    Engine::Ref<Engine::Renderer> outsideRenderer, insideRenderer;
    float outsideFrameInTime = 0.4f, insideFrameInTime = 0.4f;

    void Awake() override { TakeMaterials(); }
    // The walls' own material instances.
    void TakeMaterials();
    void Start() override { Initialize(); }
    void Initialize();
    void UpdateOutSideMaterial(float rate);
    void UpdateInSideMaterial(float rate);

    const std::shared_ptr<Engine::Material>& outsideMaterial() const { return outside_; }
    const std::shared_ptr<Engine::Material>& insideMaterial() const { return inside_; }

private:
    static void Reveal(const std::shared_ptr<Engine::Material>& material, float rate);
    std::shared_ptr<Engine::Material> outside_, inside_;
};

}  // namespace Ovani::Battle
