#include "battle/actuator/BulletGhostLightZoneController.h"

#include <algorithm>
#include <string_view>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/field/FieldIds.h"
#include "battle/field/ObjectManager.h"
#include "battle/ports/GhostLightPorts.h"
#include "engine/core/Guid.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"

namespace Ovani {

using Self = BulletGhostLightZoneController;

namespace {

// The field object a contact's collider belongs to: its body's object, else the nearest above it.
ObjectBaseController* OwnerOf(const Engine::Collider* collider) {
    if (!collider) return nullptr;
    if (Engine::Rigidbody* body = collider->attachedRigidbody()) {
        if (auto* o = body->GetComponent<ObjectBaseController>()) return o;
    }
    return collider->GetComponentInParent<ObjectBaseController>(true);
}

bool Leaving(const ObjectBaseController& o) { return o.IsState(ObjectState::Dead) || o.IsState(ObjectState::DisAppear); }

}  // namespace

Engine::SceneObject* Self::BuildTemplate(Engine::Scene& scene) {
    // A solid sphere of unit radius, scaled to the area's circle: its contacts are the light's.
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletGhostLightZone", true, 1.0f);
    o->AddComponent<Self>();
    return o;
}

void Self::Initialize() {
    BulletBaseController::Initialize();
    collisions.clear();
    touching_.clear();
    lightHits = 0;
}

void Self::InitAppear() {
    BulletBaseController::InitAppear();
    const float s = BulletParameter ? BulletParameter->Scale : 1.0f;
    transform()->set_localScale(Engine::Vector3(s, s, s));
    SetFadeFlag(false);
}

void Self::OnCollisionEnter(const Collision& collision) {
    if (!isPaused) collisions.push_back(collision);
}

void Self::OnCollisionStay(const Collision& collision) {
    if (!isPaused) collisions.push_back(collision);
}

bool Self::OwnerGone() const {
    // The area that holds the light (or, above it, its lamp) has left: so does the light.
    Engine::Guid guid;
    const ObjectManager* registry = ObjectManager::Instance();
    if (!BulletParameter || !registry || !Engine::Guid::TryParse(BulletParameter->GuidString, guid)) return false;
    const ObjectBaseController* owner = registry->FindObject(guid);
    if (!owner || Leaving(*owner)) return true;
    const ObjectBaseController* holder = owner->parentObject.get();
    return holder && Leaving(*holder);
}

void Self::FixedUpdateObject(float deltaTime) {
    if (!IsListed() || IsState(ObjectState::DisAppear)) return;
    if (OwnerGone()) {
        collisions.clear();
        BulletKindSupport::RequestRemoval(*this);
        return;
    }
    const Network::Ports::IBattleDirector* director = GameManager();
    const bool waitLoop = director && director->specialShotPhase() == SpecialShotPhase::WaitLoop;
    if (isPaused && !waitLoop) return;
    const std::string_view enemyTag = ColliderTagName(ColliderTagID::Enemy);
    touchedNow_.clear();
    for (const Collision& c : collisions) {
        if (!c.collider()) continue;
        if (!director || !(director->isPlay() || waitLoop)) break;
        if (c.collider()->tag() != enemyTag) continue;
        ObjectBaseController* owner = OwnerOf(c.collider());
        auto* body = dynamic_cast<BattlePorts::IGhostLightTarget*>(owner);
        if (!body) continue;
        const int32_t id = owner->GetInstanceID();
        if (std::find_if(touchedNow_.begin(), touchedNow_.end(), [id](const auto& t) { return t.first == id; }) != touchedNow_.end()) {
            continue;
        }
        // Each touch goes through the room: a body is reported as its contact begins and, while
        // it stays, once every kReportInterval (a ghost that hides again in the light is found
        // again), not at every physics step.
        const auto last = std::find_if(touching_.begin(), touching_.end(), [id](const auto& t) { return t.first == id; });
        float since = last == touching_.end() ? kReportInterval : last->second + deltaTime;
        if (since >= kReportInterval) {
            ++lightHits;
            body->HitLight();
            since = 0.0f;
        }
        touchedNow_.emplace_back(id, since);
    }
    collisions.clear();
    touching_.swap(touchedNow_);
}

}  // namespace Ovani
