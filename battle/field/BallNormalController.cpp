/*
 * Builds the normal ball's scene objects and adds looks and per-frame work to the base ball. Awake
 * finds the trails by child name, and Initialize brings trails, colours and the spiral clock back
 * to their starting state for another use. InitMove, UpdateObject and UpdateMove call the base
 * class first, so what they add here works on its results: the position recorded for the spiral
 * and the power that sets the particle speed. An acceleration can also be taken over from another
 * ball through a flag on the shared BallManager.
 */
#include "battle/field/BallNormalController.h"

#include "battle/field/BallManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/SkillPorts.h"

namespace Ovani {

using Engine::Vector3;
namespace Ports = Network::Ports;

// Both lists grow and shrink together, so an index names a position and its time. With a limit of
// 10, the eleventh entry pushes out the oldest; a limit of 0 keeps them all.
void BallSpiralController::AddPosition(const Vector3& newPosition, float time) {
    positionLists.push_back(newPosition);
    timeLists.push_back(time);
    if (maxListsCount != 0 && positionLists.size() > static_cast<size_t>(maxListsCount)) {
        positionLists.erase(positionLists.begin());
        timeLists.erase(timeLists.begin());
    }
}

Engine::SceneObject* BallNormalController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* root = BuildBody(scene);
    root->AddComponent<BallNormalController>();
    return root;
}

// The names `trail` and `trailBG` matter: Awake looks the trails up by them, and a renamed child
// would leave its reference empty.
Engine::SceneObject* BallNormalController::BuildBody(Engine::Scene& scene) {
    Engine::SceneObject* root = scene.CreateObject("Ball_Normal");
    root->set_tag("Ball");
    root->set_layer(static_cast<int>(LayerID::Ball));
    // Kinematic, because the ball's own movement code places it and physics forces must not push
    // it.
    root->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    root->AddComponent<Engine::SphereCollider>();
    Engine::SceneObject* sphere = root->CreateChild("sphere");
    sphere->set_tag("Ball");
    sphere->set_layer(static_cast<int>(LayerID::Ball));
    // The visible ball, the size it shows at creation.
    sphere->AddComponent<Engine::SphereCollider>()->radius = 0.2f;
    root->CreateChild("parentRoot");
    // The glow shown with the ball in play; the mark of a ball that shows its forced piercing.
    root->CreateChild("glow");
    root->CreateChild("transfixGlow");
    root->CreateChild("trail")->AddComponent<Engine::TrailRenderer>();
    root->CreateChild("trailBG")->AddComponent<Engine::TrailRenderer>();
    return root;
}

void BallNormalController::SetTrailsActive(bool active) {
    for (Engine::TrailRenderer* trail : {trailRenderer.get(), trailRenderer2.get()}) {
        if (trail) trail->sceneObject()->SetActive(active);
    }
}

// One hidden trail is enough for false. A missing trail does not count as hidden, so a ball
// without trails answers true.
bool BallNormalController::IsTrailsActive() const {
    for (const Engine::TrailRenderer* trail : {trailRenderer.get(), trailRenderer2.get()}) {
        if (trail && !trail->sceneObject()->activeSelf()) return false;
    }
    return true;
}

// The trails get the given scale outright, not multiplied onto their old one; without `bTrail`
// they keep the scale they have.
void BallNormalController::ForceDispScale(float scale, bool bTrail) {
    BallBaseController::ForceDispScale(scale, bTrail);
    if (!bTrail) return;
    for (Engine::TrailRenderer* trail : {trailRenderer.get(), trailRenderer2.get()}) {
        if (trail) trail->transform()->set_localScale(Vector3::one() * scale);
    }
}

void BallNormalController::Awake() {
    BallBaseController::Awake();
    ballSpiralTimer = 0.0f;
    baseParticleSimulationSpeed = 0.1f;
    SetParticleColor(materialColorDefault);
    // References that are already set are kept; the search only fills empty ones.
    if (!ballColorController.get()) ballColorController = GetComponentInChildren<BallColorController>(true);
    if (!ballSpiralController.get()) ballSpiralController = GetComponentInChildren<BallSpiralController>(true);
    if (!trailRenderer.get()) {
        if (Engine::SceneObject* trail = sceneObject()->FindChild("trail")) trailRenderer = trail->GetComponent<Engine::TrailRenderer>();
    }
    if (!trailRenderer2.get()) {
        if (Engine::SceneObject* trail = sceneObject()->FindChild("trailBG")) trailRenderer2 = trail->GetComponent<Engine::TrailRenderer>();
    }
}

void BallNormalController::Initialize() {
    BallBaseController::Initialize();
    // A pooled ball comes back with the trails a special moment may have hidden.
    ShowTrails();
    ballSpiralTimer = 0.0f;
    SetParticleColor(materialColorDefault);
    baseParticleSimulationSpeed = 0.1f;
}

// The timer adds up frame times since the last Initialize and stamps each recorded position.
void BallNormalController::UpdateObject(float deltaTime) {
    BallBaseController::UpdateObject(deltaTime);
    if (auto* skills = sceneObject()->world().Find<Ports::ISkillManager>()) skills->ExecQue();
    ballSpiralTimer += deltaTime;
    if (BallSpiralController* spiral = ballSpiralController.get()) spiral->AddPosition(position(), ballSpiralTimer);
}

// A pause skips the whole fixed step, including the base class's part; UpdateObject makes no such
// check here.
void BallNormalController::FixedUpdateObject(float deltaTime) {
    if (isPaused) return;
    BallBaseController::FixedUpdateObject(deltaTime);
}

void BallNormalController::InitMove() {
    BallBaseController::InitMove();
    BallManager* balls = ballManager();
    if (balls && balls->IsAccelerateBall) {
        // A special ball handed over while it sped up goes on speeding up as a normal one.
        balls->IsAccelerateBall = false;
        auto* enemies = sceneObject()->world().Find<Ports::IEnemyManager>();
        const Ports::RestitutionSettings r = enemies ? enemies->restitution() : Ports::RestitutionSettings{};
        // Does nothing if an acceleration is already running; the flag is used up either way.
        AccelerationMove2(r.coefficientOfRestitutionTime, r.startSpeedOfRestitution, r.speedOfRestitution);
    }
}

void BallNormalController::UpdateMove(float deltaTime) {
    BallBaseController::UpdateMove(deltaTime);
    BallManager* balls = ballManager();
    const float maxBase = balls ? balls->maxBaseSpeed : 2.0f;
    // Scales the power to at most 1. With a maximum of 2, power 1 gives 0.5, power 5 gives 1, and
    // a standing ball still gets 0.1 / 2 = 0.05.
    baseParticleSimulationSpeed = Engine::Mathf::Clamp(speedPower, 0.1f, maxBase) / maxBase;
}

// An attribute without a case here keeps the colours applied last, not the default ones.
void BallNormalController::SetMaterialTexture(AttributeID attribute) {
    const BallColorController* colors = ballColorController.get();
    if (!colors) return;
    switch (attribute) {
        case AttributeID::Red: SetParticleColor(colors->materialColorRed); break;
        case AttributeID::Blue: SetParticleColor(colors->materialColorBlue); break;
        case AttributeID::Green: SetParticleColor(colors->materialColorGreen); break;
        case AttributeID::Yellow: SetParticleColor(colors->materialColorYellow); break;
        case AttributeID::Purple: SetParticleColor(colors->materialColorPurple); break;
        default: break;
    }
}

}  // namespace Ovani
