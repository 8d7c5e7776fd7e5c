/*
 * Drives a breath that unrolls as a chain of particle segments and then sweeps sideways. Preparing
 * the resources takes one mouth visual and a number of stopped segments. Appearing aims the
 * breath, turns it back by half the sweep, links the segments and fits the box collider to them,
 * after which the deploy timer lights them in order. The attack turns the whole object through the
 * sweep angle, carrying chain and collider along. Release undoes the chain and restores the
 * collider for the next use.
 */
#include "battle/actuator/BulletBreathController.h"

#include <algorithm>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletLockOn.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyTargetChoice.h"
#include "battle/ports/BattleSoundPorts.h"
#include "data/master/SkillRecords.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

const Vector3 BulletBreathController::DefaultBodySize = Vector3(2, 1, 3);

namespace {
constexpr SoundID kBreathLoop = static_cast<SoundID>(40014);  // se_bless_loop
constexpr int32_t kMouth = 0, kSegment = 1;

// Returns the first particle system of a visual, or null when the visual, its list or its contents
// are missing, so callers test the result before playing or stopping it.
Engine::ParticleSystem* EffectOf(const LaserVisuals::Visual& visual) {
    const BulletResourceBaseController* resource = visual.get();
    if (!resource || !resource->particleSystems || resource->particleSystems->empty()) return nullptr;
    return resource->particleSystems->front().get();
}
}  // namespace

Engine::SceneObject* BulletBreathController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletBreath");
    // Kinematic because the sweep turns the transform directly; forces and collisions must not
    // push the breath.
    o->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    o->AddComponent<Engine::BoxCollider>()->size = DefaultBodySize;
    auto* breath = LaserVisuals::WithKind<BulletBreathController>(o)->GetComponent<BulletBreathController>();
    // An enemy inside the sweeping cone is hit again every 0.1 s.
    breath->multistageHitInterval = 0.1f;
    return o;
}

Engine::BoxCollider* BulletBreathController::BodyCollider() const {
    return sceneObject() ? sceneObject()->GetComponent<Engine::BoxCollider>() : nullptr;
}

void BulletBreathController::InitResource() {
    BulletBaseController::InitResource();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
    muzzleResource = LaserVisuals::Take(*this, kMouth, std::nullopt);
    // Param2 is the number of segments. A negative value counts as 0 and leaves the breath with
    // its mouth alone.
    const int32_t segments = effect ? std::max(effect->Param2, 0) : 0;
    for (int32_t k = 0; k < segments; ++k) {
        bodyResourceList.push_back(LaserVisuals::Take(*this, kSegment, std::nullopt));
        // Segments light up one after another in the deploy.
        if (Engine::ParticleSystem* p = EffectOf(bodyResourceList.back())) p->Stop();
    }
}

void BulletBreathController::InitAppear() {
    BulletBaseController::InitAppear();
    breathDeployTimer = Framework::Utility::TimeController(breathDeployTime, false, 0.0f);
    lit_ = 0;
    Vector3 aim;
    if (const Battle::EnemyBaseController* enemy = BulletLockOn::NearestAliveEnemy(*this)) {
        aim = enemy->position();
    } else {
        const Battle::TargetWalls walls = Battle::TargetWalls::OfScene();
        aim = walls.bumperWall ? *walls.bumperWall : Vector3(0, 0, 15);
    }
    Engine::Transform* t = transform();
    t->LookAt(aim, Vector3::up());
    Vector3 euler = t->eulerAngles();
    // Drops the pitch that LookAt gave, so an enemy standing higher or lower doesn't tilt the
    // breath and its sweep stays level.
    euler.x = 0.0f;
    t->set_eulerAngles(euler);
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    rotateAngle = effect ? static_cast<float>(effect->Param1) : 0.0f;
    // Started half the sweep before the enemy's direction, so the sweep is centred on it.
    const Vector3 u = aim.x > position().x ? Vector3(0, -1, 0) : Vector3(0, 1, 0);
    // With an angle of 60 and the aim at a larger x, the breath first turns -30 degrees about the
    // up axis and then sweeps +60, ending 30 degrees past the aim. An aim at the same or a smaller
    // x mirrors this.
    t->Rotate(u, rotateAngle / 2.0f, Engine::Space::World);
    breathRotateAxis = -u;
    if (Engine::ParticleSystem* mouth = EffectOf(muzzleResource)) mouth->Play();
    ChainSegments();
}

// Links the segments end to end and sizes the collider to match. Without a record it leaves both
// as they are.
void BulletBreathController::ChainSegments() {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    if (!effect) return;
    const Vector3 s(static_cast<float>(effect->SizeX) / DefaultBreathSizeX, 1.0f,
                    static_cast<float>(effect->SizeZ) / DefaultBreathSizeZ);
    const float j = static_cast<float>(effect->Param3) / DefaultJointScale;
    const Vector3 p(0, 0, breathJointPosZ);
    Engine::Transform* previousJoint = nullptr;
    Engine::Transform* last = nullptr;
    for (const LaserVisuals::Visual& visual : bodyResourceList) {
        BulletResourceBaseController* segment = visual.get();
        // An empty visual is passed over, and the next segment hangs at the last joint found, so a
        // gap doesn't break the chain.
        if (!segment) continue;
        Engine::Transform* st = segment->transform();
        // Each segment hangs at the joint of the one before, so position and scale compound.
        if (previousJoint) st->SetParent(previousJoint, false);
        if (Engine::Transform* joint = segment->JointRoot()) {
            joint->set_localPosition(p);
            joint->set_localScale(Vector3(j, j, j));
            // With a segment scale of 1 and a joint scale of 1.2, the second segment comes out 1.2
            // times as large and the third 1.44 times.
            previousJoint = joint;
        }
        st->set_localPosition(Vector3());
        st->set_localScale(s);
        last = st;
    }
    // Without a segment there is no chain to cover: the collider stays as the template made it,
    // and the breath still sweeps.
    Engine::BoxCollider* box = BodyCollider();
    if (!last || !box) return;
    // The last segment's world scale sets the width and height for the whole length. With a scale
    // of 1.5 on each axis and the last segment 6 away, the default (2, 1, 3) becomes (3, 1.5,
    // 10.5). Centring it at z 5.25 makes the box start at the breath's origin and reach 10.5
    // ahead.
    const Vector3 scale = last->lossyScale();
    Vector3 size(DefaultBodySize.x * scale.x, DefaultBodySize.y * scale.y, DefaultBodySize.z * scale.z);
    size.z += Vector3::Distance(last->position(), position());
    box->size = size;
    box->center = Vector3(0, 0, size.z / 2.0f);
}

// lit_ remembers how far the lighting has come, so repeated calls start each segment once, and a
// count past the end of the list is cut to its size.
void BulletBreathController::LightSegmentsUpTo(int32_t count) {
    const int32_t segments = static_cast<int32_t>(bodyResourceList.size());
    for (; lit_ < std::min(count, segments); ++lit_) {
        if (Engine::ParticleSystem* p = EffectOf(bodyResourceList[static_cast<size_t>(lit_)])) p->Play();
    }
}

void BulletBreathController::UpdateAppear(float deltaTime) {
    BulletBaseController::UpdateAppear(deltaTime);
    breathDeployTimer.Update(deltaTime);
    // Segment 0 on the first frame, the rest spread over the deploy in chain order.
    const int32_t segments = static_cast<int32_t>(bodyResourceList.size());
    // With 4 segments, rates of 0, 0.25, 0.5 and 0.75 light 1, 2, 3 and 4 of them. A rate of 1
    // asks for 5, which LightSegmentsUpTo cuts to 4.
    LightSegmentsUpTo(1 + static_cast<int32_t>(breathDeployTimer.GetRate() * static_cast<float>(segments)));
    if (breathDeployTimer.IsFinished()) Attack();
}

void BulletBreathController::ExitAppear() {
    BulletBaseController::ExitAppear();
    // Lights whatever is still dark, so the chain is complete however early the appear state is
    // left.
    LightSegmentsUpTo(static_cast<int32_t>(bodyResourceList.size()));
}

void BulletBreathController::InitAttack() {
    BulletBaseController::InitAttack();
    breathAttackTimer = Framework::Utility::TimeController(breathAttackTime, false, 0.0f);
    BulletKindSupport::StartLoop(*this, breathLoopSE, kBreathLoop);
}

void BulletBreathController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    const float r0 = breathAttackTimer.GetRate();
    breathAttackTimer.Update(deltaTime);
    const float r1 = breathAttackTimer.GetRate();
    // Turns by the share of the sweep that passed in this update: from rate 0.4 to 0.5 with an
    // angle of 60 is 6 degrees. The steps add up to the same sweep whatever the frame lengths.
    transform()->Rotate(breathRotateAxis, rotateAngle * (r1 - r0), Engine::Space::World);
    if (breathAttackTimer.IsFinished()) DisAppear();
}

void BulletBreathController::Release() {
    BulletBaseController::Release();
    ClearLoopSE(breathLoopSE);
    LaserVisuals::GiveBack(*this, muzzleResource);
    // The chain is undone before the segments go back, so none goes back hung under another.
    for (auto it = bodyResourceList.rbegin(); it != bodyResourceList.rend(); ++it) {
        if (BulletResourceBaseController* segment = it->get()) segment->transform()->SetParent(rootTransform.get(), false);
    }
    for (LaserVisuals::Visual& segment : bodyResourceList) LaserVisuals::GiveBack(*this, segment);
    // InitResource appends to this list, so entries left here would be counted as segments in the
    // next use.
    bodyResourceList.clear();
    // ChainSegments can return without touching the collider, so a long box left from this use
    // could otherwise carry over into the next.
    if (Engine::BoxCollider* box = BodyCollider()) {
        box->size = DefaultBodySize;
        box->center = Vector3();
    }
    lit_ = 0;
}

}  // namespace Ovani
