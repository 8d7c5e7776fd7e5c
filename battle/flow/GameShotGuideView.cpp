/*
 * Draws what the guide path decides: a strip of arrows and a landing marker. Awake makes the
 * marker, and TakeStrip finds the strip's renderer, material and mesh filter in the object built
 * by BuildTemplate. Attach then ties both to one controller's path, lending the path's mesh to the
 * filter and giving the path callbacks for the marker. From then on LateUpdate carries fade,
 * visibility and colours from the path and the controller to the strip, until OnDestroy lets go of
 * everything.
 */
#include "battle/flow/GameShotGuideView.h"

#include <vector>

#include "battle/flow/GameShotController.h"
#include "battle/flow/GameShotTargetMarker.h"
#include "battle/flow/ShotGuidePath.h"
#include "engine/loop/FrameClock.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

Engine::SceneObject* GameShotGuideView::BuildTemplate(Engine::Scene& scene, const std::string& name) {
    Engine::SceneObject* o = scene.CreateObject(name);
    // Inactive while its template values are set, so that it wakes with them.
    o->SetActive(false);
    Engine::SceneObject* strip = o->CreateChild("GuideStrip");
    strip->AddComponent<Engine::MeshFilter>();
    // These property names are the ones that SetTransparency and SetLineMaterial write to, so a
    // rename has to be made in both places.
    strip->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(std::make_shared<Engine::Material>(
        "ShotGuideArrow", std::vector<std::string>{"_BaseColor", "_ArrowColor", "_UV_Scroll", "_Transparency"}));
    auto* view = o->AddComponent<GameShotGuideView>();
    // The special shot's strip glows warm; the normal one stays white.
    view->baseColorSP = Engine::Color(1.0f, 0.85f, 0.4f, 1.0f);
    view->arrowColorSP = Engine::Color(1.0f, 0.55f, 0.1f, 1.0f);
    view->gameShotTargetMarkerTemplate = std::string(GameShotTargetMarker::kTemplateAddress);
    o->SetActive(true);
    return o;
}

void GameShotGuideView::Awake() {
    // A marker that is already set is kept, and an empty address means that the view works without
    // one; the marker methods check for that.
    if (gameShotTargetMarker.get() || gameShotTargetMarkerTemplate.empty()) return;
    Engine::SceneObject* made = Engine::Instantiate(gameShotTargetMarkerTemplate);
    if (!made) return;
    // Hidden until the path first places it or asks for it to be shown.
    made->SetActive(false);
    gameShotTargetMarker = made->GetComponent<GameShotTargetMarker>();
}

void GameShotGuideView::Start() { TakeStrip(); }

// Called from both Start and Attach, since either may need the strip first. The material marks the
// work as done, so a call that finds no renderer changes nothing and the next one tries again.
void GameShotGuideView::TakeStrip() {
    if (material_) return;
    auto* renderer = sceneObject()->GetComponentInChildren<Engine::MeshRenderer>(true);
    if (!renderer) return;
    material_ = renderer->material();
    strip_ = renderer->sceneObject();
    meshFilter_ = renderer->sceneObject()->GetComponent<Engine::MeshFilter>();
    SetTransparency(0.0f);
    // The strip starts hidden; LateUpdate shows it once the path reports it visible.
    renderer->sceneObject()->SetActive(false);
}

void GameShotGuideView::Attach(GameShotController& shot, const Engine::Component& owner) {
    shot_ = &shot;
    owner_ = &owner;
    // Has to come before the mesh is handed over, as it finds the filter that receives it.
    TakeStrip();
    ShotGuidePath& guide = shot.guide;
    // The filter draws the path's own mesh; the path belongs to the director, which outlives
    // this object (the director destroys it), so the filter holds it without owning it.
    if (Engine::MeshFilter* filter = meshFilter_.get()) {
        // A shared pointer built on an empty owner counts no references, so dropping it deletes
        // nothing.
        filter->mesh = std::shared_ptr<Engine::Mesh>(std::shared_ptr<Engine::Mesh>(), const_cast<Engine::Mesh*>(&guide.mesh()));
    }
    // The path can outlive this view, so its callbacks hold a reference they can test rather than
    // a bare this, and do nothing once the view is gone.
    const Engine::Ref<GameShotGuideView> self = this;
    guide.placeTargetMarker = [self](const Engine::Vector3& position) {
        if (GameShotGuideView* v = self.get()) v->UpdatePositionTargetMarker(position);
    };
    guide.setVisibleTargetMarker = [self](bool visible) {
        if (GameShotGuideView* v = self.get()) v->SetVisibleTargetMarker(visible);
    };
    lineSpecial_ = shot.isSpecialShot();
    // Coloured right away, because LateUpdate recolours the strip only when the choice changes.
    SetLineMaterial(lineSpecial_);
}

void GameShotGuideView::SetTransparency(float transparency) {
    if (material_) material_->SetFloat("_Transparency", transparency);
}

void GameShotGuideView::SetLineMaterial(bool isSpecialShot) {
    if (material_) {
        material_->SetColor("_BaseColor", isSpecialShot ? baseColorSP : baseColor);
        material_->SetColor("_ArrowColor", isSpecialShot ? arrowColorSP : arrowColor);
        material_->SetVector("_UV_Scroll", Engine::Vector4(0, isSpecialShot ? arrowScrollSpeedSP : arrowScrollSpeed, 0, 0));
    }
    if (isSpecialShot) {
        if (GameShotTargetMarker* marker = gameShotTargetMarker.get()) marker->SetOutlineColor(arrowColorSP, arrowColorSP);
    }
}

void GameShotGuideView::SetVisibleTargetMarker(bool visible) {
    if (GameShotTargetMarker* marker = gameShotTargetMarker.get()) marker->sceneObject()->SetActive(visible);
}

void GameShotGuideView::UpdatePositionTargetMarker(const Engine::Vector3& position) {
    GameShotTargetMarker* marker = gameShotTargetMarker.get();
    if (!marker) return;
    // Moved before it is shown, so a hidden marker does not appear at its old place first.
    marker->transform()->set_position(position);
    marker->sceneObject()->SetActive(true);
}

void GameShotGuideView::LateUpdate() {
    // The controller is held by a bare pointer that cannot tell when it dies, so the owner is
    // tested before anything is read through it.
    if (!shot_ || !owner_.get()) return;
    if (shot_->isSpecialShot() != lineSpecial_) {
        lineSpecial_ = shot_->isSpecialShot();
        SetLineMaterial(lineSpecial_);
    }
    ShotGuidePath& guide = shot_->guide;
    const float before = guide.currentTransparencyGuide();
    // The path's fade advances here by the frame's time. The value is compared before and after,
    // so the material is written only when this step changed it.
    guide.UpdateTransparency(Engine::Time::deltaTime());
    if (guide.currentTransparencyGuide() != before) SetTransparency(guide.currentTransparencyGuide());
    // The strip's object is switched only when its state differs from the path's, not on each
    // frame.
    if (Engine::SceneObject* strip = strip_.get(); strip && strip->activeSelf() != guide.stripVisible()) {
        strip->SetActive(guide.stripVisible());
    }
}

void GameShotGuideView::OnDestroy() {
    // Awake makes the marker as an object of its own, so it has to be destroyed explicitly.
    if (GameShotTargetMarker* marker = gameShotTargetMarker.get()) Engine::Destroy(marker->sceneObject());
    gameShotTargetMarker = nullptr;
    // The mesh belongs to the path, so the filter lets go of it here.
    if (Engine::MeshFilter* filter = meshFilter_.get()) filter->mesh = nullptr;
    shot_ = nullptr;
}

}  // namespace Ovani::Battle
