#pragma once
// Field object kinds the battle tests and benchmarks add on top of the shipping set-up: an enemy
// and a bullet that do no more than the contact rules and the managers need of them, and record
// what reached them. The shipping client knows neither.
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectKinds.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/CharacterPorts.h"
#include "net/ports/EnemyPorts.h"

namespace battle_test {

namespace RecordingIDs {
inline constexpr Ovani::ObjectID Enemy = Ovani::ObjectID(9001);
inline constexpr Ovani::ObjectID Bullet = Ovani::ObjectID(9002);
}  // namespace RecordingIDs

// An enemy that takes damage and answers every other call of its ports with nothing.
class RecordingEnemy final : public Ovani::ObjectBaseController,
                             public virtual Ovani::Network::Ports::ICharacter,
                             public virtual Ovani::Network::Ports::IEnemy {
public:
    using ObjectBaseController::RandaDamage;
    bool guards = false;
    bool disappeared = false;  // left the field: no shadow, no hits

    void set_groundHeight(float height) override { groundHeight = height; }
    void set_isHit(bool value) override { isHit = value; }
    void set_attackedAttributeID(Ovani::AttributeID attribute) override { attackedAttributeID = attribute; }
    void set_IsCritical(bool critical) override { SettingObjectBaseFlags(Flag(Ovani::ObjectBaseFlags::Critical), critical); }
    void set_isAddBulltetCount(bool) override {}
    void set_randaNum(int32_t) override {}
    void set_randaInterval(float) override {}
    void set_randalaunchSpeed(float) override {}
    void set_EnemyDamageParameters(const std::vector<std::optional<Ovani::EnemyDamageParameter>>&) override {}
    void Reappear() override {}
    void SetMoveIndex(int32_t) override {}
    void StateChange(Ovani::ObjectState state) override { stateMachine.SetState(state); }
    void StateChange(Ovani::ObjectState state, int32_t, const Engine::Vector3&, bool) override { stateMachine.SetState(state); }
    void Damage(int32_t damage, const Engine::Vector3&, bool, bool) override { life -= damage; }
    void RandaDamage(int32_t, const Engine::Vector3&, bool) override {}
    void Disappear(bool) override {}

    bool IsDisAppeared() const override { return disappeared; }
    Ovani::Network::Ports::IEnemy* AsEnemyPort() override { return this; }
    void set_damageEffectType(Ovani::DamageEffectType) override {}
    void ApplyRandaDamage(int32_t, bool, bool) override {}
    void OnDamageGuard() override {}
    bool ApplyTimeIncrease(int32_t) override { return life > 0; }
    bool IsDefenceable(Engine::Vector3&, bool) override { return guards; }
    void Initialize() override {
        ObjectBaseController::Initialize();
        isHit = true;
    }
    void Start() override {
        ObjectBaseController::Start();
        isHit = true;
    }
};

// A bullet resting where it was made; it counts the enemies its multistage gate let it hit.
class RecordingBullet final : public Ovani::BulletBaseController {
public:
    struct Hit {
        int enemy;    // the enemy's instance id
        double time;  // scaled seconds
    };
    std::vector<Hit> hits;
    // The manager's passes it took, and whether it asks for its own removal in its update.
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    bool removeSelf = false;

    void Initialize() override {
        BulletBaseController::Initialize();
        hits.clear();
        updates = fixedUpdates = lateUpdates = 0;
        removeSelf = false;
    }
    void UpdateObject(float deltaTime) override {
        BulletBaseController::UpdateObject(deltaTime);
        ++updates;
        if (!removeSelf) return;
        if (auto* bullets = Ovani::BulletManager::Of(sceneObject()->world())) bullets->Remove(*this);
    }
    void FixedUpdateObject(float deltaTime) override {
        BulletBaseController::FixedUpdateObject(deltaTime);
        ++fixedUpdates;
    }
    void LateUpdateObject(float deltaTime) override {
        BulletBaseController::LateUpdateObject(deltaTime);
        ++lateUpdates;
    }
    void CollideBulletToEnemy(Ovani::ObjectBaseController* /*bullet*/, Ovani::ObjectBaseController* enemy,
                              const Engine::Vector3& /*contactPoint*/, const Engine::Vector3& /*contactNormal*/,
                              const Engine::Collision& /*collision*/) override {
        if (!enemy) return;
        hits.push_back({enemy->GetInstanceID(), Engine::World::Current().Get<Engine::FrameClock>().time()});
    }
    // It stands in for any kind, one that judges the enemies it rests in among them.
    bool JudgesStayingHits() const override { return true; }

protected:
    // It has no performance to wait for.
    void InitAppear() override {
        BulletBaseController::InitAppear();
        SetFadeFlag(false);
    }
};

// Their kinds, under the templates the battle's packaged content names for those ids.
inline const std::vector<Ovani::ObjectKind>& RecordingKinds() {
    static const std::vector<Ovani::ObjectKind> kinds = {
        {RecordingIDs::Enemy, Ovani::ObjectTypeID::Enemy, "standin/enemy",
         [](Engine::Scene& scene) {
             Engine::SceneObject* o = scene.CreateObject("RecordingEnemy");
             o->set_tag("Enemy");
             o->set_layer(static_cast<int>(Ovani::LayerID::Enemy));
             o->AddComponent<Engine::BoxCollider>()->size = Engine::Vector3(1.0f, 2.0f, 1.0f);
             o->AddComponent<RecordingEnemy>();
             return o;
         },
         Framework::Utility::ObjectPool::PoolType::Temporary},
        {RecordingIDs::Bullet, Ovani::ObjectTypeID::Bullet, "standin/bullet",
         [](Engine::Scene& scene) {
             Engine::SceneObject* o = scene.CreateObject("RecordingBullet");
             o->set_tag("Bullet");
             o->set_layer(static_cast<int>(Ovani::LayerID::Bullet));
             o->AddComponent<Engine::Rigidbody>()->isKinematic = true;
             o->AddComponent<Engine::SphereCollider>()->radius = 0.3f;
             o->AddComponent<RecordingBullet>();
             return o;
         },
         Framework::Utility::ObjectPool::PoolType::Temporary},
    };
    return kinds;
}

}  // namespace battle_test
