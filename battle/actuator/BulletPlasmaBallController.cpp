/*
 * Keeps a damaging beam stretched between the turn player's character and the ball that is its
 * parent. It waits in the appear state with its collider off, and Attack moves it on once the
 * battle is in play. From then on each frame computes the anchor, derives a shape from anchor and
 * ball, and writes that shape to the transform, the texture scale and the edge visual.
 */
#include "battle/actuator/BulletPlasmaBallController.h"

#include <algorithm>
#include <cmath>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/BulletTargetPlasmaController.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr float kDegrees = 57.29578f;
}  // namespace

Engine::SceneObject* BulletPlasmaBallController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletPlasmaBall");
    o->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    // A unit box along the beam, stretched to the beam's length by its z scale.
    o->AddComponent<Engine::BoxCollider>()->size = Vector3(1.0f, 1.0f, 1.0f);
    auto* beam = LaserVisuals::WithKind<BulletPlasmaBallController>(o)->GetComponent<BulletPlasmaBallController>();
    // An enemy on the beam is hit again every 0.2 s.
    beam->multistageHitInterval = 0.2f;
    return o;
}

// Lifts the point by the height and moves it half a unit along z: a player at (2, 0, 1) with
// height 0.66 gives (2, 0.66, 1.5). With no player the height and the offset are left out too.
Vector3 BulletPlasmaBallController::PlayerAnchor(const std::optional<Vector3>& player, float height) {
    return player ? *player + Vector3(0.0f, height, 0.5f) : Vector3();
}

// For an anchor at (0, 0.66, 0.5) and a ball at (3, 0.66, 4.5) the difference is (3, 0, 4), so the
// length is 5, the centre (1.5, 0.66, 2.5) and the yaw acos(0.8), about 36.9 degrees. The length
// is the full distance, height difference included, while the centre is held at the given height.
BulletPlasmaBallController::Shape BulletPlasmaBallController::ShapeBetween(const Vector3& anchor, const Vector3& ball,
                                                                           float height) {
    Shape s;
    const Vector3 mid = (ball + anchor) / 2.0f;
    s.centre = Vector3(mid.x, height, mid.z);
    const Vector3 d = ball - anchor;
    s.length = d.magnitude();
    s.textureScale = Engine::Vector2(1.0f, BulletTargetPlasmaChildController::TextureRepeats(s.length));
    const Vector3 n = d.normalized();
    // Rounding can push the dot product slightly past 1, where acos gives NaN, hence the clamp.
    // The arc cosine runs from 0 to 180 degrees and cannot tell left from right, so the x
    // direction supplies the sign: a ball at x = -3 in the example gives -36.9.
    s.yaw = std::acos(std::clamp(Vector3::Dot(n, Vector3(0, 0, 1)), -1.0f, 1.0f)) * kDegrees;
    if (Vector3::Dot(n, Vector3(1, 0, 0)) < 0.0f) s.yaw = -s.yaw;
    return s;
}

void BulletPlasmaBallController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = SpecialBallBulletParts::MoveResourceId(*this);
}

void BulletPlasmaBallController::InitAppear() {
    BulletBaseController::InitAppear();
    SpecialBallBulletParts::AppearAsMove(*this);
    textureScale = Engine::Vector2(1.0f, 1.0f);
    // It strikes only once it follows its ball.
    SetIsDisableCollider(true);
}

void BulletPlasmaBallController::UpdateAppear(float deltaTime) {
    BulletBaseController::UpdateAppear(deltaTime);
    // Asked again every frame, so a beam made before play begins starts on the first frame that
    // finds the battle in play.
    if (BulletKindSupport::InPlay(*this)) Attack();
}

void BulletPlasmaBallController::InitAttack() {
    BulletBaseController::InitAttack();
    SetIsDisableCollider(false);
    // Visuals still held are handed back before the fields are overwritten, so entering the attack
    // again does not lose them.
    LaserVisuals::GiveBack(*this, edgeResource);
    LaserVisuals::GiveBack(*this, bodyResource);
    ResourcePlacement atPlayer;
    atPlayer.localPosition = PlayerAnchor(SpecialBallBulletParts::PlayerPosition(sceneObject()->world()), plasmaHeight);
    // The edge gets no parent, so stretching and turning the bullet leaves it alone, and
    // UpdateAttack must place it itself.
    edgeResource = InstantiateResource(ResourceID, 0, true, nullptr, atPlayer);
    ResourcePlacement body;
    // The near end of the unit box is at -0.5 in z, which puts the body's origin at the
    // character's end of the beam, not at its centre.
    body.localPosition = Vector3(0.0f, 0.0f, -0.5f);
    bodyResource = InstantiateResource(ResourceID, 1, true, rootTransform.get(), body);
}

void BulletPlasmaBallController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    // Once its ball is gone the beam stays where it was.
    const ObjectBaseController* ball = parentObject.get();
    if (!ball) return;
    const Vector3 anchor = PlayerAnchor(SpecialBallBulletParts::PlayerPosition(sceneObject()->world()), plasmaHeight);
    const Shape shape = ShapeBetween(anchor, ball->position(), plasmaHeight);
    transform()->set_position(shape.centre);
    const Vector3 scale = transform()->localScale();
    // Only z carries the length; x and y keep the beam's thickness.
    transform()->set_localScale(Vector3(scale.x, scale.y, shape.length));
    if (bodyResource.get()) textureScale = shape.textureScale;
    if (Engine::Transform* edge = LaserVisuals::TransformOf(edgeResource)) {
        edge->set_position(anchor);
        edge->LookAt(shape.centre, Vector3::up());
    }
    transform()->set_eulerAngles(Vector3(0.0f, shape.yaw, 0.0f));
}

void BulletPlasmaBallController::Release() {
    BulletBaseController::Release();
    LaserVisuals::GiveBack(*this, edgeResource);
    LaserVisuals::GiveBack(*this, bodyResource);
}

}  // namespace Ovani
