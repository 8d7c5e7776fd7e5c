/*
 * Raises and lowers a wall by animating the scale of its root, which carries the visual and the
 * collider along. UpdateAppear waits for IsAppear, then starts the rise and enters the attack;
 * DisAppear plays the fall before handing over to the base class. The collider is kept disabled
 * here throughout, and is offered through BodyCollider for its user to enable. Release gives the
 * visual back and clears the flags.
 */
#include "battle/actuator/BulletWeaverWallController.h"

#include <algorithm>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/field/TimeUtility.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr const char* kBodyName = "Body";
}  // namespace

Engine::SceneObject* BulletWeaverWallController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletWeaverWall");
    // The body is a standing wall to the balls (no body of its own, as the field's walls); the
    // ball that raised it tells it apart by its owner.
    Engine::SceneObject* body = scene.CreateObject(kBodyName);
    body->transform()->SetParent(o->transform(), false);
    body->set_tag("Wall");
    body->set_layer(static_cast<int>(LayerID::Wall));
    auto* box = body->AddComponent<Engine::BoxCollider>();
    box->size = kBodySize;
    // Lifting the centre by half the height puts the box's foot at the root's origin, so it spans
    // 0 to 1 in y. Scaling the root by 2 then stretches it to 0 to 2, upward only.
    box->center = Vector3(0.0f, kBodySize.y * 0.5f, 0.0f);
    box->set_enabled(false);
    return LaserVisuals::WithKind<BulletWeaverWallController>(o);
}

Engine::BoxCollider* BulletWeaverWallController::TemplateBody() const {
    Engine::Transform* body = transform()->Find(kBodyName);
    return body ? body->sceneObject()->GetComponent<Engine::BoxCollider>() : nullptr;
}

void BulletWeaverWallController::InitResource() {
    BulletBaseController::InitResource();
    // The wall's look is the card's special move's.
    ResourceID = SpecialMoveEffect() ? static_cast<uint32_t>(std::max(SpecialMoveEffect()->resourceId, 0)) : 0u;
}

void BulletWeaverWallController::InitAppear() {
    BulletBaseController::InitAppear();
    SetFadeFlag(false);
    IsAppear = false;
    leaving_ = false;
    // Unseen until the ball raises it.
    transform()->set_localScale(Vector3());
    if (Engine::BoxCollider* box = TemplateBody()) box->set_enabled(false);
}

void BulletWeaverWallController::UpdateAppear(float deltaTime) {
    BulletBaseController::UpdateAppear(deltaTime);
    // Polled each frame, so WallSize must hold its final value by the time IsAppear is set.
    // Attack() then leaves the appearing state, which keeps the rise from being started again on
    // the next frame.
    if (!IsAppear) return;
    AppearWall();
    Attack();
}

void BulletWeaverWallController::AppearWall() {
    TimeUtility::SetTimer(
        appearDuration,
        [this] {
            transform()->set_localScale(Vector3(WallSize, 0.0f, WallSize));
            bodyResource = LaserVisuals::Take(*this, 0, std::nullopt);
            Engine::BoxCollider* own = nullptr;
            if (BulletResourceBaseController* visual = bodyResource.get()) own = visual->sceneObject()->GetComponent<Engine::BoxCollider>();
            // Chosen when the rise begins, so BodyCollider() has nothing to return before that.
            // Whichever box is picked is switched off, and a rising wall does not yet stop the
            // ball.
            bodyCollider_ = own ? own : TemplateBody();
            if (Engine::BoxCollider* box = bodyCollider_.get()) box->set_enabled(false);
            PlayOneShotPan(kAppearSound, 1.0f);
        },
        [this](float t) { transform()->set_localScale(Vector3(WallSize, WallSize * t, WallSize)); },
        [this] { transform()->set_localScale(Vector3(WallSize, WallSize, WallSize)); },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BulletWeaverWallController::DisAppear() {
    // Further calls during the fall return here; otherwise each would start another fall and
    // another sound.
    if (leaving_) return;
    leaving_ = true;
    TimeUtility::SetTimer(
        disappearDuration, [this] { PlayOneShotPan(kDisappearSound, 1.0f); },
        // Kept as the wall falls: it loses its width and depth at once while its height sinks.
        [this](float t) { transform()->set_localScale(Vector3::up() * (WallSize * (1.0f - t))); },
        [this] { BulletBaseController::DisAppear(); },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BulletWeaverWallController::Release() {
    BulletBaseController::Release();
    LaserVisuals::GiveBack(*this, bodyResource);
    if (Engine::BoxCollider* box = TemplateBody()) box->set_enabled(false);
    // The collider may belong to the visual just given back, so the reference must not outlive it.
    bodyCollider_ = nullptr;
    IsAppear = false;
    leaving_ = false;
}

}  // namespace Ovani
