#pragma once
// The blast of a bomb enemy blowing itself up: it stands for `effectTime` seconds of game time at
// the bomb's place, at the scale its record sets, and each enemy it touches takes the bullet's
// power through that enemy's own damage change only: no combo rate, no random spread and never a
// critical hit, so the blast of a given bomb always deals the same.
#include "battle/actuator/BulletBaseController.h"
#include "framework/TimeController.h"

namespace Ovani {

class BulletEnemyBombSelfExplosionCollisionController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(253);
    static constexpr EffectID kBlastEffect = static_cast<EffectID>(152);
    static constexpr SoundID kBlastSound = static_cast<SoundID>(50050);  // se_enemy_bombbumpo_active_blast
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    // Tuning of the asset: the blast's life in seconds.
    float effectTime = 1.0f;
    Framework::Utility::TimeController timer;
    float scale = 1.0f;
    Network::Ports::IEffectItem* effect = nullptr;
    // The damage this blast sent, by hit (the turn player's client only sends).
    int32_t hitsSent = 0;

    // What a touched enemy takes: its damage change of the bullet's power, nothing else.
    void EnemyDamage(ObjectBaseController& enemy, bool isAddBulletCount, const Collision& collision);
    void CollideBulletToEnemy(ObjectBaseController* bullet, ObjectBaseController* enemy, const Engine::Vector3& contactPoint,
                              const Engine::Vector3& contactNormal, const Collision& collision) override;

    void Initialize() override;
    // Made through the room, it reaches each client in a frame of that client's own; the damage it
    // deals goes through the room.
    bool IsComparedAtBarriers() const override { return false; }
    void OnDestroy() override;
    void Release() override;

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;

private:
    void ReleaseEffect();
};

}  // namespace Ovani
