#pragma once
// The charged attacks of the big bumpo and the spider boss, one bullet kind each over a shared
// base: the charge visual follows the boss's attack locator at the boss's charge rate; once full
// the shot flies the arc to the player (the enemies' active-skill countdowns held from then until
// a while after the hit) and lowers the deck HP on the client that held the turn as it left, which
// meets the barrier after the ball only once the shot has landed. A boss that falls or leaves
// takes the bullet with it; a cancelled charge shrinks away without a shot. Its visuals (the
// charge, the flight, the hit, and the spider's muzzle) come from the turn skill's resources.
#include <cstdint>
#include <functional>
#include <optional>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/EnemyAttackFlight.h"
#include "battle/actuator/EnemyAttackVisuals.h"
#include "battle/enemy/EnemyChargeShooter.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani {

class BulletEnemyChargeAttackController : public BulletBaseController {
public:
    bool IsComparedAtBarriers() const override { return false; }
    enum class EffectMoveType : int32_t { None = 0, Attack = 1, PauseWait = 2, Hit = 3 };

    BulletEnemyChargeAttackController();

    // The boss it belongs to, found again by its Guid each time it is asked (null: none); a test
    // may hand it one directly.
    void EntryDeckAttack(Battle::EnemyBaseController& shooter) override;
    void SetEnemy(Battle::IEnemyChargeShooter* shooter);
    Battle::IEnemyChargeShooter* Shooter() const { return shooter_ ? shooter_() : nullptr; }

    EffectMoveType effectMoveType = EffectMoveType::None;
    Battle::EnemyAttackFlight flight;
    Battle::EnemyAttackVisuals visuals;
    std::optional<float> chaegeTimer, shakeTimer, pauseTimer, disappearTimer;
    // The charge visual's scale (it follows the charge rate, and shrinks when called off).
    float chargeScale = 0.0f;
    bool isChargeCancelled = false;
    int32_t sentDeckDamage = 0;
    // Whether this client sends the shot's deck hit for the room: fixed as the shot leaves, where
    // the client that holds the turn alone has the bullet. Asked again at the hit, a turn handed
    // on meanwhile would lose the hit.
    bool sendsDeckHit = false;
    bool holdsActiveSkillPause = false;

    // From the charge coming full until the shot has landed: the barrier after a ball waits for
    // it, so the deck hit goes to the room before this client's arrival there, at one place in
    // the room's order for every client.
    bool IsStillReacting() const override;

    bool DoUsePool() const override { return false; }
    void Appear() override;
    void Move(Engine::Transform* target) override;
    void UpdateObject(float deltaTime) override;
    void Initialize() override;
    void Release() override;
    void Awake() override;
    void InitResource() override;

protected:
    // What the two kinds do differently.
    struct Settings {
        float pauseTime = 0.5f, waitTime = 0.5f, shakeShare = 0.8f;
        bool followPlayer = true;
        SoundID appearSound{}, shotSound{}, hitSound{}, chargeLoop{};
        bool notifiesBulletGone = false;
        // The turn skill's resource indices of its visuals; the muzzle (below 0: none) stands
        // where the shot left, and a flight that faces the player turns to it every frame.
        struct VisualIndex {
            int32_t count = 3, charge = 1, flight = 0, hit = 2, muzzle = -1;
        } visualIndex;
        bool flightFacesPlayer = false;
    };
    virtual Settings settings() const = 0;

    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void InitDisAppear() override;

private:
    void Shot(Battle::IEnemyChargeShooter& boss);
    void Hit();
    // The flight visual turned, in the horizontal plane, from the shot's start to the player.
    void FacePlayer();
    void StopChargeLoop();
    // The charge loop is silent while the union vorch performs, and plays on after at the volume
    // it started with.
    void FollowUnionVorchWithLoop();
    void StopPause();
    std::function<Battle::IEnemyChargeShooter*()> shooter_;
    uint64_t chargeLoopSE_ = 0;
    float backupChargeLoopSEVolume_ = 1.0f;
    bool isZeroChargeLoopSEVolume_ = false;
};

class BulletBigBumpoAttackController final : public BulletEnemyChargeAttackController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(254);
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    Settings settings() const override;
};

class BulletSpiderBossAttackController final : public BulletEnemyChargeAttackController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(270);
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    Settings settings() const override;
};

}  // namespace Ovani
