/*
 * Holds stateless helpers that bullet kinds call while they are built, played and removed. What
 * must last between calls stays with the caller: the loop handle for StartLoop and the leaving
 * flag for LeaveAfter. The manager, ball and director lookups each allow for a missing object.
 */
#include "battle/actuator/BulletKindSupport.h"

#include "engine/core/KeptNames.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/BattleSound.h"
#include "battle/field/TimeUtility.h"
#include "data/master/SkillRecords.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::BulletKindSupport {

Engine::SceneObject* TemplateObject(Engine::Scene& scene, const char* name, bool solid, float radius) {
    // Named with the kept string of the kind's name: each battle's pools build their templates
    // anew, and a name of its own took a block each time.
    Engine::SceneObject* o = scene.CreateObject(std::string());
    // The object is created with an empty name and gets its real one here, from the kept string.
    o->set_kept_name(Engine::KeptNames::Get(name));
    o->set_tag("Bullet");
    o->set_layer(static_cast<int>(LayerID::Bullet));
    if (solid) {
        // Kinematic, so the bullet's own code moves it and forces do not.
        o->AddComponent<Engine::Rigidbody>()->isKinematic = true;
        o->AddComponent<Engine::SphereCollider>()->radius = radius;
    }
    return o;
}

uint32_t SkillResourceID(const BulletBaseController& bullet) {
    const Master::PlayerSkillEffect* effect = bullet.PlayerSkillEffect();
    return effect ? static_cast<uint32_t>(effect->ResourceId) : 0u;
}

bool InPlay(const ObjectBaseController& object) {
    const Network::Ports::IBattleDirector* director = object.GameManager();
    // Without a director the battle counts as not in play.
    return director && director->IsPlayState();
}

BallBaseController* CurrentBall() {
    BallManager* balls = BallManager::Instance();
    return balls ? balls->CurrentBallController() : nullptr;
}

void RequestRemoval(BulletBaseController& bullet) {
    // The world is reached through the scene object, so that is checked first; without it or a
    // manager the request is dropped.
    if (BulletManager* manager = bullet.sceneObject() ? BulletManager::Of(bullet.sceneObject()->world()) : nullptr) {
        manager->Remove(bullet);
    }
}

void StartLoop(const ObjectBaseController& object, uint64_t& handle, SoundID sound) {
    // Cleared before the scene object check, so an object without one still ends its old loop and
    // starts no new one.
    object.ClearLoopSE(handle);
    if (!object.sceneObject()) return;
    handle = Battle::PlaySELoop(sound);
}


void LeaveAfter(BulletBaseController& bullet, float seconds, bool& leaving, std::function<void()> leave) {
    if (leaving) return;
    // Stays set after the exit has run, so the caller resets it as each life begins, as the flare
    // does in InitAppear.
    leaving = true;
    TimeUtility::SetTimer(
        seconds, nullptr, nullptr, std::move(leave),
        [&bullet](const TimeUtility::Routine& routine) { bullet.AddTimer(routine); }, true);
}

}  // namespace Ovani::BulletKindSupport
