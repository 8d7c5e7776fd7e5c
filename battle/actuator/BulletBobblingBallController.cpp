/*
 * Hops from enemy to enemy and hits by landing on them. Entering Move picks a target and computes
 * an arc, UpdateMove follows the arc by time, and landing enters Attack, which hits, scales the
 * power and goes back to Move until the hit count is used up. With no enemy in reach the hop falls
 * short and the ball leaves after a miss effect. The list of enemies already hit lasts across the
 * hops and steers each choice; Release empties it and gives the visuals back.
 */
#include "battle/actuator/BulletBobblingBallController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyTargetChoice.h"
#include "battle/field/TimeUtility.h"
#include "data/master/SkillRecords.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr SoundID kBounce = static_cast<SoundID>(40012);  // se_bounce_ball

// A setting in thousandths, or its default when below 1.
float Thousandths(int32_t value, float fallback) { return value < 1 ? fallback : static_cast<float>(value) * 0.001f; }

// The visual's first particle system, or null when the visual is gone or has none, so callers need
// only one test.
Engine::ParticleSystem* EffectOf(const LaserVisuals::Visual& visual) {
    const BulletResourceBaseController* resource = visual.get();
    if (!resource || !resource->particleSystems || resource->particleSystems->empty()) return nullptr;
    return resource->particleSystems->front().get();
}
}  // namespace

// --- the hop -----------------------------------------------------------------------------------

ProjectileParam::ProjectileParam(const Vector3& start, const Vector3& end, const Vector3& targetDir, float v0x, float v0y,
                                 float thetaInRad, float timeToReach, bool isAbleToHit)
    : TargetDir(targetDir),
      StartPos(start),
      TargetPos(end),
      V0x(v0x),
      V0y(v0y),
      ThetaInRad(thetaInRad),
      TimeToReach(timeToReach),
      IsAbleToHit(isAbleToHit) {
    // The part of world up at right angles to the flight direction, so the arc rises in the
    // vertical plane of the flight. For a level direction (1, 0, 0) it is (0, 1, 0). Without
    // forward speed there is no such plane to rely on, and world up is taken.
    Up = v0x > std::numeric_limits<float>::min() ? Vector3::Cross(targetDir, Vector3::Cross(Vector3::up(), targetDir))
                                                 : Vector3::up();
}

// The ball's place t seconds into the hop. For distance 6, time 0.5 and gravity 16 the speeds are
// 12 forward and 4 up: at 0.25 it is 3 along and 0.5 high, at 0.5 it is 6 along and back at height
// 0, which is the target.
Vector3 ProjectileParam::PositionAt(float t, float gravity) const {
    return StartPos + TargetDir * (V0x * t) + Up * (V0y * t - 0.5f * gravity * t * t);
}

// --- the ball ----------------------------------------------------------------------------------

Engine::SceneObject* BulletBobblingBallController::BuildTemplate(Engine::Scene& scene) {
    // It hits by landing, not by contact: no collider.
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletBobblingBall");
    return LaserVisuals::WithKind<BulletBobblingBallController>(o);
}

int32_t BulletBobblingBallController::TotalAttackPower() const {
    // A long run of growing hits leaves int32: it stays at the largest power instead of wrapping.
    constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
    // Written as a negation so that a NaN gives 0 as well; converting one to an integer is
    // undefined.
    if (!(currentPower > 0.0f)) return 0;
    return static_cast<int32_t>(std::min(currentPower, kMax));
}

void BulletBobblingBallController::UpdateObject(float deltaTime) {
    if (isPaused) return;
    BulletBaseController::UpdateObject(deltaTime);
}

void BulletBobblingBallController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

void BulletBobblingBallController::InitParam() {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    // A missing effect passes 0 and so takes the default, like a setting below 1; a value of 1500
    // gives 1.5. The hit count below is a plain number, not thousandths.
    scale = Thousandths(effect ? effect->SizeX : 0, 1.0f);
    damageMultiplier = Thousandths(effect ? effect->Param1 : 0, 1.0f);
    rangeRadius = Thousandths(effect ? effect->Param2 : 0, 10.0f);
    maxHitCount = effect && effect->Param3 >= 1 ? effect->Param3 : 5;
    jumpTime = Thousandths(effect ? effect->Param4 : 0, defaultJumpTime);
    gravityFactor = Thousandths(effect ? effect->Param5 : 0, defaultGravityFactor);
    currentHitCount = 0;
    currentPower = static_cast<float>(attackPower);
}

void BulletBobblingBallController::InitAppear() {
    BulletBaseController::InitAppear();
    // Must come before the effect and the move: the body is scaled by scale, and the first hop
    // needs the radius, jump time and gravity factor.
    InitParam();
    hitEnemies.clear();
    failing_ = false;
    PlayEffect(EffectIndex::Loop);
    if (currentHitCount < maxHitCount) Move(nullptr);
}

// Chooses the next enemy and fills projectileParam with the arc to it. Enemies in reach that were
// not hit in this cycle come first, in the manager's order; once all were hit, a new cycle begins.
// Returns null, with an empty arc, when there is no enemy at all.
ObjectBaseController* BulletBobblingBallController::CalcProjectileParamToNextTarget() {
    Battle::EnemyManager* manager = Battle::EnemyManager::Of(sceneObject()->world());
    const std::vector<Battle::EnemyBaseController*> enemies =
        manager ? manager->GetCloserSortedAliveEnemies(position(), true, true) : std::vector<Battle::EnemyBaseController*>{};
    if (enemies.empty()) {
        projectileParam = ProjectileParam();
        return nullptr;
    }
    const Vector3 here = position();
    std::vector<Battle::EnemyBaseController*> candidates;
    for (Battle::EnemyBaseController* e : enemies) {
        if ((e->position() - here).sqrMagnitude() <= rangeRadius * rangeRadius) candidates.push_back(e);
    }
    const auto hit = [this](const ObjectBaseController* e) {
        return std::find(hitEnemies.begin(), hitEnemies.end(), e->guid()) != hitEnemies.end();
    };
    Battle::EnemyBaseController* chosen = nullptr;
    bool able = false;
    if (!candidates.empty()) {
        for (Battle::EnemyBaseController* c : candidates) {
            if (!hit(c)) {
                chosen = c;
                break;
            }
        }
        if (!chosen) {
            // A new cycle; it does not start on the enemy just hit while another is in reach.
            hitEnemies.clear();
            ObjectBaseController* current = currentEnemy.get();
            const auto at = std::find(candidates.begin(), candidates.end(), current);
            // The enemy just hit is counted as already hit in the new cycle. With A and B in reach
            // and B hit last, the list restarts as B, A is chosen, and the next hop returns to B.
            // A lone enemy in reach is simply hit again.
            if (candidates.size() >= 2 && current && at != candidates.end()) {
                hitEnemies.push_back(current->guid());
                candidates.erase(at);
            }
            chosen = candidates.front();
        }
        hitEnemies.push_back(chosen->guid());
        able = true;
    } else {
        // Nobody in reach: this enemy only gives the direction. It is not listed as hit, and the
        // arc is marked as unable to hit.
        chosen = enemies.front();
    }
    const Battle::TargetWalls walls = Battle::TargetWalls::OfScene();
    Vector3 target = chosen->position();
    if (!Battle::IsWithinTargetRange(target, walls) && walls.bumperWall) target = *walls.bumperWall;
    target.y = hitHeight;
    const Vector3 direction = target - here;
    // A hop that can hit covers the whole way, one that cannot covers just the radius: with a
    // radius of 10 and the enemy 25 away, the ball comes down 10 along.
    const float distance = able ? direction.magnitude() : rangeRadius;
    gravity = BaseG * gravityFactor;
    const float v0x = distance / jumpTime;
    // Gravity uses up this upward speed at half the jump time, so the rise is back to zero exactly
    // when the forward way is done.
    const float v0y = jumpTime * gravity * 0.5f;
    projectileParam = ProjectileParam(here, target, direction.normalized(), v0x, v0y, std::atan2(v0y, v0x), jumpTime, able);
    // Remembered for InitAttack, which hits this enemy, and for the next choice, which avoids
    // repeating it.
    currentEnemy = chosen;
    return chosen;
}

void BulletBobblingBallController::InitMove() {
    BulletBaseController::InitMove();
    if (!CalcProjectileParamToNextTarget()) DisAppear();
}

void BulletBobblingBallController::UpdateMove(float deltaTime) {
    BulletBaseController::UpdateMove(deltaTime);
    // The state stays Move while the miss timer runs; without this test each further frame would
    // call FailHit and start another timer.
    if (failing_) return;
    ProjectileParam& p = projectileParam;
    p.T += deltaTime;
    if (p.T <= p.TimeToReach) {
        transform()->set_position(p.PositionAt(p.T, gravity));
        return;
    }
    if (!p.IsAbleToHit) {
        FailHit();
        return;
    }
    // The last frame usually oversteps the arc's end, so the ball is set on the target itself
    // before InitAttack takes its position as the contact point.
    transform()->set_position(p.TargetPos);
    Attack();
}

void BulletBobblingBallController::ExitMove() {
    BulletBaseController::ExitMove();
    // Tied to leaving Move rather than to the hit, so a hop that missed shows the range too when
    // the ball leaves.
    PlayEffect(EffectIndex::Range);
}

void BulletBobblingBallController::InitAttack() {
    BulletBaseController::InitAttack();
    PlayOneShotPan(kBounce, 1.0f);
    IBattleDirector* director = GameManager();
    ObjectBaseController* enemy = currentEnemy.get();
    // Only the turn player's client makes the hit, while the power and count below advance on
    // every client, keeping the hops going there. A landing on an enemy that is already gone still
    // uses up one hit.
    if (director && director->IsMyTurn() && enemy && !enemy->IsDisAppeared()) {
        // Empty, as no physics contact took place; the point and the normal are passed by hand.
        const Engine::Collision collision;
        CollideBulletToEnemy(this, enemy, position(), Vector3::up(), collision);
    }
    // Scaled after the hit, so the first one lands at the plain attack power: 100 with a
    // multiplier of 1.5 gives 100, 150, 225.
    currentPower *= damageMultiplier;
    ++currentHitCount;
    if (currentHitCount < maxHitCount) {
        Move(nullptr);
    } else {
        DisAppear();
    }
}

void BulletBobblingBallController::FailHit() {
    failing_ = true;
    TimeUtility::SetTimer(
        disappearDuration, [this] { PlayEffect(EffectIndex::Miss); }, nullptr, [this] { DisAppear(); },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BulletBobblingBallController::PlayEffect(EffectIndex index) {
    const Vector3 uniform(scale, scale, scale);
    switch (index) {
        case EffectIndex::Loop:
            // A body that is already there is played again; a new one is made only when there is
            // none.
            if (Engine::ParticleSystem* p = EffectOf(bodyResource)) {
                p->Play();
            } else if (!bodyResource) {
                BulletBaseController::ResourcePlacement at;
                at.localScale = uniform;
                bodyResource = InstantiateResource(ResourceID, 0, false, rootTransform.get(), at);
            }
            break;
        case EffectIndex::Miss:
            if (BulletResourceBaseController* miss = missResource.get()) {
                miss->transform()->set_position(position());
                miss->transform()->set_rotation(Engine::Quaternion::identity());
                miss->transform()->set_localScale(uniform);
                if (Engine::ParticleSystem* p = EffectOf(missResource)) p->Play();
            } else {
                BulletBaseController::ResourcePlacement at;
                at.localScale = uniform;
                // Made without the ball as parent, so it stays where the miss happened; the world
                // position is set afterwards.
                missResource = InstantiateResource(ResourceID, 1, false, nullptr, at);
                if (BulletResourceBaseController* m = missResource.get()) m->transform()->set_position(position());
            }
            break;
        case EffectIndex::Range: {
            const Vector3 ground(position().x, 0.1f, position().z);
            const Vector3 ring(rangeRadius, 1.0f, rangeRadius);
            // Takes the first ring that has finished playing. When all are still playing a new one
            // is added, so quick hops can show several rings at once and the list grows no longer
            // than that needs.
            for (const LaserVisuals::Visual& r : rangeResourceList) {
                Engine::ParticleSystem* p = EffectOf(r);
                if (!r || (p && p->isPlaying())) continue;
                r->transform()->set_position(ground);
                r->transform()->set_rotation(Engine::Quaternion::identity());
                r->transform()->set_localScale(ring);
                if (p) p->Play();
                return;
            }
            BulletBaseController::ResourcePlacement at;
            at.localScale = ring;
            LaserVisuals::Visual created = InstantiateResource(ResourceID, 2, false, nullptr, at);
            if (BulletResourceBaseController* c = created.get()) c->transform()->set_position(ground);
            rangeResourceList.push_back(created);
            break;
        }
    }
}

void BulletBobblingBallController::Release() {
    BulletBaseController::Release();
    SetFadeFlag(false);
    // The miss and range visuals do not hang under the ball, so they have to be given back one by
    // one along with the body.
    LaserVisuals::GiveBack(*this, bodyResource);
    LaserVisuals::GiveBack(*this, missResource);
    for (LaserVisuals::Visual& r : rangeResourceList) LaserVisuals::GiveBack(*this, r);
    rangeResourceList.clear();
    // Forgotten together with the hit list, so that a reused ball's first choice is not swayed by
    // its last life.
    currentEnemy = nullptr;
    hitEnemies.clear();
    failing_ = false;
}

}  // namespace Ovani
