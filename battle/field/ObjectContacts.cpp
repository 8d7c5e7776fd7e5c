// The contacts of a field object: buffered when the collision world reports them, handled in
// the object's next physics step in a fixed order (trigger enter, stay, exit, then collision
// enter, stay, exit, each in arrival order), then the object moves. Walls reflect a ball, the
// back line judges misses, obstacles and items react. Collisions are judged on the turn
// player's client during play; trigger contacts of balls on every client.
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/EnemyDamageRules.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/OutOfPlay.h"
#include "battle/field/EnemyHitRecord.h"
#include "battle/ports/EnemyHitPorts.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/RememberedCast.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/EnemyKindPorts.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/SkillPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/events/WarpHeading.h"

namespace Ovani {

using Engine::Debug;
using Engine::Mathf;
using Engine::Vector3;
namespace Ports = Network::Ports;

namespace {

constexpr float kRad2Deg = 57.29578f;
constexpr int kTriggerEnter = 0, kTriggerStay = 1, kTriggerExit = 2, kCollisionEnter = 3, kCollisionStay = 4,
              kCollisionExit = 5;

// The field object that owns a collider: the object of its body (`body`, null without one),
// else the nearest above the collider's own object.
ObjectBaseController* OwnerFrom(Engine::SceneObject* body, const Engine::Collider& collider) {
    if (body) {
        if (auto* o = body->GetComponent<ObjectBaseController>()) return o;
    }
    Engine::SceneObject* own = collider.sceneObject();
    return own ? own->GetComponentInParent<ObjectBaseController>(true) : nullptr;
}

ObjectBaseController* OwnerOf(const Engine::Collider* collider) {
    if (!collider) return nullptr;
    Engine::Rigidbody* body = collider->attachedRigidbody();
    return OwnerFrom(body ? body->sceneObject() : nullptr, *collider);
}

// The other side's, from the body the collision world found for it at the step.
ObjectBaseController* OwnerOf(const Engine::Collision& contact) {
    const Engine::Collider* collider = contact.collider();
    return collider ? OwnerFrom(contact.bodyObject(), *collider) : nullptr;
}

BallManager* Balls() { return BallManager::Instance(); }

bool IsSpiderWeb(ObjectID id) {
    return id == ObjectIDs::Obstacle_SpiderWeb1 || id == ObjectIDs::Obstacle_SpiderWeb2 || id == ObjectIDs::Obstacle_SpiderWeb3;
}

// The obstacle trigger of the room with the usual receivers: every client, no parameter.
void SendObstacleTrigger(BallBaseController& ball, ObjectBaseController& obstacle, ObstacleID id, bool isResist,
                         const Vector3& position, int32_t triggerType = -1,
                         ChannelMessageReceiverGroup receivers = ChannelMessageReceiverGroup::AllUsers,
                         std::optional<std::string> param = std::nullopt) {
    AppNetworkManager::Of(ball.sceneObject()->world())
        .ObstacleTrigger(ball, &obstacle, static_cast<int32_t>(id), isResist, position, triggerType, std::move(param), receivers);
}

// A guarded hit does no damage: the miss mark at the midpoint (unless the enemy shows none), and
// every client shows the guard.
void ShowGuard(ObjectBaseController& hitter, const ObjectBaseController& enemy, const Vector3& hitPoint, bool withMark,
               AppNetworkManager& room) {
    if (withMark) {
        hitter.EffectCreate(EffectIDs::MissHit, hitPoint, Vector3(), Vector3::one(), false, 0.0f,
                            static_cast<SoundID>(EnemyDamageRules::Sounds::se_no_damage));
    }
    DispGuardUIParameter guard;
    guard.guid = enemy.guid();
    guard.hitPoint = hitPoint;
    room.SendDispGuardUI(guard);
}

// Most contacts that stay are ones the rules below never act on (an enemy resting on a floor, a
// bullet's side of a wall): the collision world is told so (TakesStays) and neither builds nor
// sends them, and what still comes is left out of the buffers. What decides is the other side's
// tag as the step saw it (the contact carries that one) and what kind of object this is (a ball,
// a bullet), which its class fixes for its life; the world asks again when the tag changes.
// These must name every staying contact that CheckCollision and TriggerCollider act on.
bool CollisionStayActs(std::optional<ColliderTagID> tag, ObjectBaseController& self) {
    if (!tag) return false;  // CheckCollision ends at once
    // A ball acts on every tag it knows (its flags are cleared after the points, whatever they met).
    if (self.AsBall()) return true;
    // Otherwise only a laser wall's hit and a bullet's hit on an enemy act while staying (the
    // hit's gate passes no object that is not a bullet).
    if (*tag == ColliderTagID::LaserWall) return true;
    return *tag == ColliderTagID::Enemy && Engine::ComponentCast<Ports::IBullet>(&self);
}

// Only a ball held in a spider web, an obstacle, acts on a trigger that stays.
bool TriggerStayActs(std::string_view otherTag, bool isBall) {
    return isBall && ParseColliderTag(otherTag) == ColliderTagID::Obstacle;
}

// The walls, whose point rules act for any object (its wall hooks hear them); the other point
// rules act for a ball only.
bool IsWallTag(ColliderTagID tag) {
    return tag == ColliderTagID::Wall || tag == ColliderTagID::BumperWall || tag == ColliderTagID::LaserWall;
}

// The tag of this object's collider of the pair. A collider's tag is its object's, which the
// object's template sets once, so the one read as the contact arrives is the one its handling reads.
// Read as the contact arrives, where that needs it, and kept with the buffered contact for its
// handling: the object's own tag, as Component::tag gives it, without the call (an object-less
// collider is untagged, no tag here).
std::optional<ColliderTagID> OwnTag(const Engine::Collision& c) {
    const Engine::Collider* own = c.thisCollider();
    const Engine::SceneObject* object = own ? own->sceneObject() : nullptr;
    return object ? ParseColliderTag(object->tag()) : std::nullopt;
}

// The contacts that start or end are buffered only where their handling can act; the rest (a
// field of bullets blinking inside enemies starts and ends most pairs of every step) would be
// copied only to be dropped. These must name every contact CheckCollision, CollisionExit,
// TriggerCollider and TriggerColliderExit act on.
// A ball acts on every tag it knows; any object's wall hooks hear the walls it meets; else only
// a player's item, and a ball skill's or a bullet's enemy. The tags it reads are kept in `read`.
bool CollisionEnterActs(const Engine::Collision& c, ObjectBaseController& self, ObjectBaseController::ContactTags& read) {
    const std::optional<ColliderTagID> tag = read.other = ParseColliderTag(c.tag());
    if (!tag) return false;
    if (self.AsBall()) return true;
    if (IsWallTag(*tag)) return true;
    if (*tag != ColliderTagID::Item && *tag != ColliderTagID::Enemy) return false;
    const std::optional<ColliderTagID> own = read.own = OwnTag(c);
    read.ownRead = true;
    if (!own) return false;
    if (*tag == ColliderTagID::Item) return *own == ColliderTagID::Player;
    return *own == ColliderTagID::BallSkill || *own == ColliderTagID::Bullet;
}

// Only a ball leaving an obstacle.
bool CollisionExitActs(std::string_view otherTag, bool isBall) {
    return isBall && ParseColliderTag(otherTag) == ColliderTagID::Obstacle;
}

// Only a ball's own collider meeting an item or an obstacle (`exit`: leaving an obstacle).
bool TriggerActs(const Engine::Collision& c, bool isBall, bool exit) {
    if (!isBall || OwnTag(c) != ColliderTagID::Ball) return false;
    const std::optional<ColliderTagID> tag = ParseColliderTag(c.tag());
    return tag == ColliderTagID::Obstacle || (!exit && tag == ColliderTagID::Item);
}

// Collisions are judged on the turn player, and on every client out of play (or with no director).
bool JudgesCollisionsHere(const Ports::IBattleDirector* director) {
    return !director || director->IsMyTurn() || !director->isPlay();
}

// A bullet of the enemies' side, or one whose collider is off, hits no enemy.
bool BulletHitsNoEnemy(const Ports::IBullet* bullet) {
    return bullet && (bullet->IsEnemy() || bullet->isDisableCollider());
}

// Whether the interval since a multistage bullet last hit the enemy still runs (its intervals,
// by the enemy's instance).
bool GateShut(const HitIntervals& intervals, const ObjectBaseController& enemy) {
    return intervals.Running(enemy.GetInstanceID());
}

// Whether a staying contact of this bullet with an enemy hits: only a player's bullet that holds
// a judgement, which the hit then takes. MultistageGate decides by this, and the contact handler
// asks it first so that staying bullets that cannot hit skip the enemy look-up.
bool JudgesStayingHit(const Ports::IBullet* bullet) {
    return bullet && !BulletHitsNoEnemy(bullet) && bullet->IsJudgeCollision();
}

}  // namespace

// --- the callbacks: buffer, unless paused -----------------------------------------------------

void ObjectBaseController::OnCollisionEnter(const Collision& c) {
    if (isPaused) return;
    ContactTags tags;
    if (CollisionEnterActs(c, *this, tags)) {
        collisionEnterBuffer.push(c, tags);
        contactsBuffered = true;
    }
}
bool ObjectBaseController::TakesStays(const std::string& otherTag, bool trigger) {
    return trigger ? TriggerStayActs(otherTag, AsBall() != nullptr) : CollisionStayActs(ParseColliderTag(otherTag), *this);
}

// What CollisionEnterActs, CollisionExitActs and TriggerActs may let through, by the other side's
// tag alone: a ball's kinds may act on any contact; any other object only on a collision that
// starts with a wall, an item or an enemy (whichever of its colliders meets it).
bool ObjectBaseController::TakesEdge(const std::string& otherTag, bool trigger, bool exit) {
    if (AsBall()) return true;
    if (trigger || exit) return false;
    const std::optional<ColliderTagID> tag = ParseColliderTag(otherTag);
    return tag && (IsWallTag(*tag) || *tag == ColliderTagID::Item || *tag == ColliderTagID::Enemy);
}

void ObjectBaseController::OnCollisionStay(const Collision& c) {
    if (isPaused) return;
    const std::optional<ColliderTagID> tag = ParseColliderTag(c.tag());
    if (CollisionStayActs(tag, *this)) {
        collisionStayBuffer.push(c, ContactTags{tag, std::nullopt, false});
        contactsBuffered = true;
    }
}
void ObjectBaseController::OnCollisionExit(const Collision& c) {
    if (!isPaused && CollisionExitActs(c.tag(), AsBall() != nullptr)) {
        collisionExitBuffer.push(c, ContactTags{});
        contactsBuffered = true;
    }
}
void ObjectBaseController::OnTriggerEnter(const Collision& c) {
    if (!isPaused && TriggerActs(c, AsBall() != nullptr, false)) {
        triggerEnterBuffer.push(c, ContactTags{});
        contactsBuffered = true;
    }
}
void ObjectBaseController::OnTriggerStay(const Collision& c) {
    if (!isPaused && TriggerStayActs(c.tag(), AsBall() != nullptr)) {
        triggerStayBuffer.push(c, ContactTags{});
        contactsBuffered = true;
    }
}
void ObjectBaseController::OnTriggerExit(const Collision& c) {
    if (!isPaused && TriggerActs(c, AsBall() != nullptr, true)) {
        triggerExitBuffer.push(c, ContactTags{});
        contactsBuffered = true;
    }
}

bool ObjectBaseController::IsCheckCollision() const { return JudgesCollisionsHere(GameManager()); }

// --- the physics step ----------------------------------------------------------------------------

void ObjectBaseController::ProcessBuffer(ContactBuffer& buffer, int kind) {
    // Handlers never add contacts (those come only from the collision world's step), so the
    // buffer can be walked in place and emptied after its pass.
    for (size_t i = 0; i < buffer.size(); ++i) {
        const Collision& c = buffer[i].contact;
        switch (kind) {
            case kTriggerEnter: TriggerCollider(c, true); break;
            case kTriggerStay: TriggerCollider(c, false); break;
            case kTriggerExit: TriggerColliderExit(c); break;
            case kCollisionEnter: CheckCollision(buffer[i], true); break;
            case kCollisionStay: CheckCollision(buffer[i], false); break;
            default: CollisionExit(c); break;
        }
    }
    buffer.clear();
}

// A paused object sits out only while out of play; an unpaused one always takes its step, and a
// paused one in play still handles what it buffered before. Only a paused object asks the
// director (an unpaused one steps whatever it says).
bool ObjectBaseController::SitsOutPausedStep() const { return isPaused && OutOfPlay(GameManager()); }

void ObjectBaseController::FixedUpdateObject(float deltaTime) {
    if (isPaused && SitsOutPausedStep()) return;
    // The object's own transform, read and written here without the virtual position() and the
    // component's look-up on each access (the transform of a component never changes).
    Engine::Transform* const place = transform();
    beforePosition = place->position();
    // With no contact buffered and the collider left alone, nothing runs between here and the
    // move, so the position the move starts from is the one just read (the same bits).
    const bool buffered = contactsBuffered;
    bool untouched = !buffered;
    if (multistageHitInterval > 0.0f && objectTypeID == ObjectTypeID::Bullet) {
        // The bullet's collider goes off and on every other step, so that resting inside an enemy
        // gives a fresh enter (the interval gate decides whether it hits again).
        if (rigidbody_.get()) rigidbody_->isKinematic = false;
        if (collider_.get()) collider_->set_enabled(!collider_->enabled());
        untouched = false;
    }
    // Most objects buffer nothing in most steps, and a handler never buffers a contact: the six
    // passes are skipped together rather than entered six times to find each buffer empty.
    if (buffered) {
        // Cleared before the passes, so a contact that came in during them would set it again.
        contactsBuffered = false;
        ProcessBuffer(triggerEnterBuffer, kTriggerEnter);
        ProcessBuffer(triggerStayBuffer, kTriggerStay);
        ProcessBuffer(triggerExitBuffer, kTriggerExit);
        ProcessBuffer(collisionEnterBuffer, kCollisionEnter);
        ProcessBuffer(collisionStayBuffer, kCollisionStay);
        ProcessBuffer(collisionExitBuffer, kCollisionExit);
    }
    if (!(hitStopTimer > 0.0f)) {
        place->set_position((untouched ? beforePosition : place->position()) + speed * timeScale);
        if (isGravity) {
            if (auto* registry = objectManager()) speed = speed + registry->gravity * deltaTime;
            Vector3 p = place->position();
            if (p.y <= groundHeight) {
                p.y = groundHeight;
                place->set_position(p);
                isGravity = false;
                speed = Vector3();
            }
        }
    }
    auto countDown = [deltaTime](float& timer) {
        if (timer != 0.0f) timer = Mathf::Max(0.0f, timer - deltaTime);
    };
    countDown(hitStopTimer);
    countDown(invincibleTimer);
    countDown(triggerTimer);
}

// --- collisions ----------------------------------------------------------------------------------

void ObjectBaseController::CheckCollision(const BufferedContact& buffered, bool bEnter) {
    const Collision& collision = buffered.contact;
    if (!collision.collider()) return;
    // Both buffers that come here read the other side's tag as the contact arrived.
    const std::optional<ColliderTagID> otherTag = buffered.tags.other;
    if (!otherTag) return;
    BallBaseController* ball = AsBall();
    // Of a staying contact with an enemy, only a judging bullet's hit acts, unless this is a
    // ball; most bullets resting inside enemies are not judging, and are done with here.
    if (!bEnter && !ball && *otherTag == ColliderTagID::Enemy && !JudgesStayingHit(Engine::ComponentCast<Ports::IBullet>(this))) {
        return;
    }
    // A multistage bullet meets every enemy it rests in afresh every other step, and its gate
    // shuts all but one meeting an interval: a shut one acts on nothing (an enemy has no point
    // rules for a bullet), so it is passed before the director is asked.
    // What the gate reads is kept for the rules below: nothing between here and there changes
    // this object's colliders or the enemy's components (no point rule runs for a bullet's enemy).
    std::optional<ColliderTagID> ownTag = buffered.tags.own;
    bool ownTagRead = buffered.tags.ownRead;
    ObjectBaseController* gateEnemy = nullptr;
    if (bEnter && !ball && *otherTag == ColliderTagID::Enemy && multistageHitInterval > 0.0f) {
        if (!ownTagRead) {
            ownTag = OwnTag(collision);
            ownTagRead = true;
        }
        if (ownTag == ColliderTagID::Bullet) {
            gateEnemy = OwnerOf(collision);
            if (!gateEnemy || GateShut(multistageHitDictionary, *gateEnemy)) return;
        }
    }
    auto* director = GameManager();
    if (OutOfPlay(director) || !JudgesCollisionsHere(director)) return;

    const bool pointRules = ball || IsWallTag(*otherTag);
    bool dropCollision = false;
    for (const Engine::ContactPoint& contact : collision.contacts()) {
        if (!pointRules) break;
        CheckCollisionPoint(collision, contact, *otherTag, bEnter, ball, dropCollision);
        if (dropCollision) return;
    }
    if (ball && !ball->InWarpHole()) ball->ClearBallFlags(Flag(BallFlags::TemporalWarpResist));

    if (!ownTagRead) ownTag = OwnTag(collision);
    if (!ownTag) return;
    // The other side's field object, looked up only where a rule needs it (the look-up walks
    // the collider's parents).
    auto other = [&collision] { return OwnerOf(collision); };
    switch (*ownTag) {
        case ColliderTagID::Player:
            if (bEnter && *otherTag == ColliderTagID::Item) {
                if (ObjectBaseController* item = other(); item && item->isHit) GetItem(nullptr, item);
            }
            break;
        case ColliderTagID::Ball: {
            if (!bEnter || !ball) break;
            if (*otherTag == ColliderTagID::Enemy || *otherTag == ColliderTagID::EnemyWall) {
                EnemyDamageBall(ball, collision, *otherTag);
            } else if (*otherTag == ColliderTagID::Item) {
                ObjectBaseController* owner = other();
                if (!owner) break;
                auto* item = Engine::ComponentCast<Ports::IItem>(owner);
                if (item && item->isSupplyItem()) break;
                if (ball->IsBuzzerBeater()) ball->SetDead();
                if (owner->isHit) GetItem(ball, owner);
            }
            break;
        }
        case ColliderTagID::BallSkill:
            if (bEnter && *otherTag == ColliderTagID::Enemy) {
                if (ObjectBaseController* enemy = other()) BallSkillHitEnemy(enemy, collision);
            }
            break;
        case ColliderTagID::Bullet:
            if (*otherTag == ColliderTagID::Enemy) {
                // Most staying bullets are not judging: the enemy is not looked up for those.
                if (!bEnter && !JudgesStayingHit(Engine::ComponentCast<Ports::IBullet>(this))) break;
                ObjectBaseController* enemy = gateEnemy ? gateEnemy : other();
                if (enemy && MultistageGate(*enemy, bEnter)) {
                    const Engine::ContactPoint& first = collision.contacts().front();
                    CollideBulletToEnemy(this, enemy, first.point, first.normal, collision);
                }
            }
            break;
        default: break;
    }
}

void ObjectBaseController::EnemyDamageBall(BallBaseController* ball, const Collision& collision, ColliderTagID tag) {
    // A hit is judged once, by the turn player's client; the others follow its events.
    if (!ball) return;
    Ports::IBattleDirector* director = GameManager();
    if (!director || !director->IsMyTurn()) return;
    ObjectBaseController* owner = OwnerOf(collision);
    auto* enemy = Engine::ComponentCast<Ports::IEnemy>(owner);
    if (!owner || !enemy || !owner->isHit || owner->Isinvincible() || owner->IsState(ObjectState::Dead)) return;
    HitEnemy(owner, collision);
    if (EnemyDamageRules::IsBuzzerBeaterDeathOnEnemy(ball->IsBuzzerBeater(), ball->objectID, enemy->ssChargeValue())) {
        ball->SetDead();
    }
    // Off the enemy or through it, guarded or not: a guard takes the damage away, not the bounce.
    const bool reflect = EnemyDamageRules::IsBallReflect(
        ball->IsReflect(), enemy->IsReflect(), EnemyDamageRules::Penetration{ball->EneblePenetrationLevel, ball->PenetrationLevel},
        enemy->IsImmuneTransfix(), enemy->PenetrationLevel());
    BallManager* balls = Balls();
    if (!reflect) {
        if (ball->isTransfixAcceleration && enemy->IsAcceleration()) BallAcceleration(ball);
    } else if (ball->IsManual) {
        const Engine::ContactPoint& first = collision.contacts().front();
        if (!ball->HoldingObstacle) {
            Debug::LogError("ボールがマニュアル移動設定なのに「HoldingObstacle」設定がありません。");
        } else if (auto* cyclone = dynamic_cast<Ports::IObstacleCyclone*>(ball->HoldingObstacle)) {
            cyclone->SendPacket_KickOutBall(ball, first.point, first.normal);
        }
    } else {
        const Engine::ContactPoint& first = collision.contacts().front();
        if (const std::optional<float> yaw = EnemyDamageRules::EnemyBounceYaw(forward(), first.normal, ball->position(), owner->position())) {
            if (tag == ColliderTagID::EnemyWall) {
                ball->ReduceSpeed(balls ? balls->wallReduceSpeedRate : 0.9f);
                ball->ReduceRotationSpeed(balls ? balls->reduceRotationSpeedRate : 0.8f);
            } else if (!IsSlow() && enemy->IsAcceleration()) {
                BallAcceleration(ball);
            }
            ball->set_position(beforePosition);
            SetYaw(*yaw);
            ball->DecTransfixCounter();
        }
    }
    // The enemy's own reaction to the ball comes before its guard.
    enemy->HitAffect(*ball);
    Engine::World& world = sceneObject()->world();
    AppNetworkManager& room = AppNetworkManager::Of(world);
    // A guarded hit does no damage: every client shows the guard at the midpoint.
    const Vector3 hitPoint = (ball->position() + owner->position()) * 0.5f;
    Vector3 direction = ball->position() - owner->position();
    direction.y = 0.0f;
    direction = direction.normalized();
    if (enemy->IsDefenceable(direction, false)) {
        ShowGuard(*this, *owner, hitPoint, !enemy->isHitEffectDisable(), room);
        ball->SendBallInfo(false, 0.0f, false, true);
        return;
    }
    Engine::Random& random = Engine::Random::Current();
    auto* quest = world.Find<Ports::IQuestData>();
    const float probability = EnemyDamageRules::BallCriticalProbability(
        ball->ballSkillID, quest ? quest->CriticalRateOfCard(ball->CardIndex()) : 0.0f,
        quest ? quest->SpecialMoveCriticalRateOfCard(ball->CardIndex()) : 0.0f);
    const bool critical = EnemyDamageRules::RollCritical(probability, random);
    const AttributeUtil::DamageType damageType = AttributeUtil::GetDamageType(ball->attributeID, owner->attributeID);
    // The field stops for the hit, unless the enemy is a bumper or takes hits without a stop.
    auto* settings = world.Find<BattlePorts::IEnemyHitSettings>();
    const bool bumper = enemy->IsBumper();
    // Where a special ball's own damage takes place: a critical hit moves it to its mark.
    Vector3 specialHitPoint = hitPoint;
    float hitStopTime = 0.0f;
    if (!bumper && !enemy->isHitStopDisable()) {
        hitStopTime = settings ? settings->GetHitStopTime(critical, static_cast<int32_t>(owner->hpGaugeSize))
                               : EnemyDamageRules::HitStopTimes{}.Get(
                                     critical, static_cast<EnemyDamageRules::HpGaugeSize>(owner->hpGaugeSize));
    }
    if (bumper) {
        PlayOneShot(static_cast<SoundID>(EnemyDamageRules::Sounds::se_bumper));
    } else {
        const std::optional<int32_t> ownSound = enemy->GetHitSound(critical, damageType == AttributeUtil::DamageType::Weakness);
        const int32_t sound = ownSound ? *ownSound : EnemyDamageRules::HitSound(critical, ball->IsForceTransfix());
        EffectID effect = EnemyDamageRules::Effects::Hit;
        Vector3 at = hitPoint;
        Vector3 rotation;
        if (critical && enemy->IsInvincible()) {
            // A critical hit on an invincible enemy shows as a plain one, at the midpoint.
        } else if (critical) {
            // A critical hit shows where the ball touched, raised to the enemy's middle.
            const Vector3 contact = collision.contacts().empty() ? hitPoint : collision.contacts().front().point;
            effect = EnemyDamageRules::Effects::CriticalHit;
            at = contact + Vector3(0.0f, owner->meshBounds.extents().y, 0.0f);
            specialHitPoint = at;
        } else if (reflect) {
            effect = EnemyDamageRules::HitEffect(damageType, false);
        } else {
            // A piercing ball's mark stands on the enemy, turned the way the ball goes.
            effect = EnemyDamageRules::HitEffect(damageType, true);
            at = owner->position();
            rotation = Engine::Quaternion::LookRotation(ball->forward()).eulerAngles();
        }
        if (!enemy->isHitEffectDisable()) {
            EffectCreate(effect, at, rotation, Vector3::one() * EnemyEffectScale(*owner), true, 0.0f, static_cast<SoundID>(sound));
        }
    }
    ball->SetHitStop(hitStopTime);
    if (ball->isHitShake) {
        constexpr ObjectID kExpandingBall = ObjectID(242), kAliceBall = ObjectID(6);
        if (objectID == kExpandingBall || objectID == kAliceBall) {
            ball->ShakeCamera(critical, BattlePorts::CameraShake{});
        } else {
            ball->ShakeCamera(false, EnemyDamageRules::HitCameraShake(settings, critical));
        }
    }
    // The course and the hit reach the other clients before the damage does.
    ball->SendBallInfo(critical, hitStopTime, false, true);
    // A special ball may deal the hit's damage its own way.
    DamageEffectType damageEffectType = DamageEffectType::None;
    if (ball->MakeSpecialDamage(SpecialDamageParam{owner, specialHitPoint, critical}, damageEffectType)) return;
    DamageEnemy(owner);
    // The hit the abilities see (the attack power below reads it), sent with the damage so that
    // every client rates it alike.
    std::optional<EnemyHitInfomation> hit;
    if (auto* abilities = world.Find<BattlePorts::IEnemyAbilityRates>()) {
        hit = EnemyHitRecord(abilities->RegisterInEnemyHitDictionary(
            {critical, BulletShooterType::PlayerSkill, 0, ball->attackPower, ball->attributeID, owner->attributeID}));
    }
    const Ports::IEnemy::DamageChangeRate change = enemy->damageChangeRate();
    // The ball's attack with its buffs; the enemy is pushed the way the ball flies.
    const int32_t damage = EnemyDamageRules::RollEnemyDamage(ball->TotalAttackPower(), director->GetComboAttackRate(), random,
                                                             EnemyDamageRules::DamageChange{change.enabled, change.rate});
    // The turn player's copy decides a kind's invincibility window: it sends nothing while it runs.
    if (const auto* holding = dynamic_cast<const Network::Ports::IDamageHoldingEnemy*>(enemy); holding && holding->IsHoldingDamage()) return;
    room.EnemyDamage(*owner, damage, critical, ball->speed, static_cast<int32_t>(ball->attributeID), !enemy->IsInvincible(),
                     static_cast<int32_t>(damageEffectType), true, true, hit);
}

void ObjectBaseController::BallSkillHitEnemy(ObjectBaseController* owner, const Collision& collision) {
    // Judged once, by the turn player's client, like a ball's hit; the others follow its events.
    (void)collision;
    Ports::IBattleDirector* director = GameManager();
    auto* enemy = Engine::ComponentCast<Ports::IEnemy>(owner);
    if (!director || !director->IsMyTurn() || !owner || !enemy) return;
    if (!owner->isHit || owner->Isinvincible() || enemy->IsHitBallOnly()) return;
    Engine::World& world = sceneObject()->world();
    AppNetworkManager& room = AppNetworkManager::Of(world);
    Vector3 direction = position() - owner->position();
    direction.y = 0.0f;
    direction = direction.normalized();
    const Vector3 hitPoint = (position() + owner->position()) * 0.5f;
    if (enemy->IsDefenceable(direction, false)) {
        ShowGuard(*this, *owner, hitPoint, true, room);
        return;
    }
    if (!enemy->IsBumper()) {
        EffectCreate(EnemyDamageRules::Effects::Hit, hitPoint, Vector3(), Vector3::one() * EnemyEffectScale(*owner), true, 0.0f,
                     static_cast<SoundID>(EnemyDamageRules::Sounds::se_sp_ball_hit));
    }
    // Never critical and without an attribute of its own; the field does not stop for it.
    std::optional<EnemyHitInfomation> hit;
    if (auto* abilities = world.Find<BattlePorts::IEnemyAbilityRates>()) {
        hit = EnemyHitRecord(abilities->RegisterInEnemyHitDictionary(
            {false, BulletShooterType::PlayerSkill, 0, attackPower, attributeID, owner->attributeID}));
    }
    const Ports::IEnemy::DamageChangeRate change = enemy->damageChangeRate();
    const int32_t damage = EnemyDamageRules::RollEnemyDamage(TotalAttackPower(), director->GetComboAttackRate(),
                                                             Engine::Random::Current(),
                                                             EnemyDamageRules::DamageChange{change.enabled, change.rate});
    room.EnemyDamage(*owner, damage, false, speed, static_cast<int32_t>(AttributeID::None), !enemy->IsInvincible(),
                     static_cast<int32_t>(DamageEffectType::None), true, true, hit);
}

void ObjectBaseController::CheckCollisionPoint(const Collision& collision, const Engine::ContactPoint& contact,
                                               ColliderTagID otherTag, bool bEnter, BallBaseController* ball,
                                               bool& dropCollision) {
    switch (otherTag) {
        case ColliderTagID::Wall:
        case ColliderTagID::BumperWall: {
            if (ball) {
                BallManager* balls = Balls();
                bool resourceHit = false;
                // A wall a bullet raised (the weaver wall's body): its ball bounces off it itself.
                const ObjectBaseController* wallOwner = OwnerOf(collision);
                const bool carriesResource = wallOwner && wallOwner->objectTypeID == ObjectTypeID::Bullet;
                if (ball->objectID == ObjectIDs::Ball_WeaverWall && carriesResource) {
                    resourceHit = true;
                } else if (ball->objectID == ObjectIDs::Ball_CuttingIronSword) {
                    ball->Wait();
                    dropCollision = true;
                    return;
                }
                if (!resourceHit && !ball->IsManual) Reflect(contact.normal, otherTag == ColliderTagID::BumperWall);
                // Kept as the game does it: a wall the ball stays in counts its piercing and
                // re-runs the reflection (which returns at once once the ball moves away) every step.
                ball->DecTransfixCounter();
                if (bEnter && !resourceHit) {
                    ball->set_position(ball->beforePosition);
                    const Vector3 flat(contact.normal.x, 0.0f, contact.normal.z);
                    EffectCreate(EffectIDs::HitWall, Vector3(contact.point.x, 0.0f, contact.point.z),
                                 Vector3(0.0f, std::atan2(flat.x, flat.z) * kRad2Deg, 0.0f), Vector3::one(), false, 0.0f,
                                 ball->BoundSoundId());
                    if (ball->IsBuzzerBeater()) ball->SetDead();
                    if (ball->IsManual) {
                        auto* cyclone = dynamic_cast<Ports::IObstacleCyclone*>(ball->HoldingObstacle);
                        if (!ball->HoldingObstacle) {
                            Debug::LogError("ボールがマニュアル移動設定なのに「HoldingObstacle」設定がありません。");
                        } else if (cyclone) {
                            cyclone->SendPacket_KickOutBall(ball, contact.point, contact.normal);
                        }
                    } else {
                        if (otherTag == ColliderTagID::Wall) {
                            ball->ReduceSpeed(balls ? balls->wallReduceSpeedRate : 0.9f);
                        } else {
                            BallAcceleration(ball);
                        }
                        ball->ReduceRotationSpeed(balls ? balls->reduceRotationSpeedRate : 0.8f);
                        ball->SendBallInfo();
                    }
                }
            }
            if (bEnter) {
                if (otherTag == ColliderTagID::Wall) HitSideWall(collision);
                else HitBumperWall(collision);
            }
            break;
        }
        case ColliderTagID::LaserWall: HitLaserWall(collision); break;
        case ColliderTagID::MissJudge: {
            if (!ball || ball->IsHitStop() || !(ball->forward().z < 0.0f)) break;
            bool counts = true;
            auto* director = GameManager();
            Engine::SceneObject* back = collision.gameObject();
            Ports::IBGDamageWall* damageWall = back ? back->GetComponent<Ports::IBGDamageWall>() : nullptr;
            if (damageWall) {
                counts = damageWall->DecSafeCount();
                if (counts && director && director->IsMyTurn()) {
                    AppNetworkManager::Of(sceneObject()->world()).MissJudgeDamage(*ball);
                }
            }
            // Kept as it is: without a damage wall the miss counts but nothing is sent, so it
            // costs no deck HP.
            Reflect(contact.normal, false);
            ball->DecTransfixCounter();
            ResetBallHeight(ball);
            if (bEnter) {
                if (ball->IsBuzzerBeater()) ball->SetDead();
                if (counts) {
                    ball->set_judgeID(JudgeID::Damage);
                    ball->CalcSpeedPower();
                    EffectCreate(EffectIDs::MissHit, (ball->position() + contact.point) * 0.5f, Vector3(), Vector3::one(),
                                 false, 0.0f, SoundIDs::se_turn_fail_backwall);
                }
            }
            ball->SendBallInfo();
            break;
        }
        case ColliderTagID::Obstacle:
            if (ball) CheckObstacle(collision, contact, bEnter, ball, dropCollision);
            break;
        default: break;
    }
}

void ObjectBaseController::CheckObstacle(const Collision& collision, const Engine::ContactPoint& contact, bool bEnter,
                                         BallBaseController* ball, bool& dropCollision) {
    ObjectBaseController* obstacle = OwnerOf(collision);
    auto* port = Engine::ComponentCast<Ports::IObstacle>(obstacle);
    if (!obstacle || !port) return;
    const bool resist = port->IsObstacleResistant(ball);
    auto* director = GameManager();
    if (resist) {
        if (director && director->CollisionBreakObstacle(obstacle)) {
            dropCollision = true;
            return;
        }
    } else if (ball->IsBuzzerBeater()) {
        ball->SetDead();
    }
    if (ball->objectID == ObjectIDs::Ball_CuttingIronSword || !bEnter) return;
    BallManager* balls = Balls();
    const auto& rates = balls ? balls->obstacleDecelearationRates : BallManager::ObstacleDecelerationRates{};
    const ObjectID id = obstacle->objectID;
    const Vector3 at = obstacle->position();
    if (id == ObjectIDs::Obstacle_SlowDownFloor_Circle || id == ObjectIDs::Obstacle_SlowDownFloor_Square) {
        ball->EnterObstacle(obstacle);
        SendObstacleTrigger(*ball, *obstacle, ObstacleID::SlowDownBarrier, resist, ball->position());
    } else if (id == ObjectIDs::Obstacle_WarpHole) {
        EnterWarpHole(*obstacle, *ball, resist);
    } else if (id == ObjectIDs::Obstacle_VortexField) {
        SendObstacleTrigger(*ball, *obstacle, ObstacleID::VortexField, resist, at);
        if (!resist) {
            auto* vortex = dynamic_cast<Ports::IObstacleVortexField*>(obstacle);
            ball->Curve(at, vortex ? vortex->vortexPower() : 0.0f);
            ball->SendBallInfo();
        }
    } else if (id == ObjectIDs::Obstacle_MagnetField) {
        auto* magnet = dynamic_cast<Ports::IObstacleMagnetField*>(obstacle);
        if (magnet && magnet->IsActive()) {
            SendObstacleTrigger(*ball, *obstacle, ObstacleID::MagnetField, resist, at);
            if (!resist) {
                ball->HeadToward(at, true);
                ball->SendBallInfo();
            }
        }
    } else if (id == ObjectIDs::Obstacle_WindZoneRadial || id == ObjectIDs::Obstacle_WindZoneDirectional) {
        ball->EnterObstacle(obstacle);
        ball->ReduceSpeed(rates.windDecelearationRate);
        ball->ReduceRotationSpeed(rates.windRotateDecelearationRate);
        ball->SendBallInfo();
        // Both wind kinds go out as the radial one, as the room has always received them.
        SendObstacleTrigger(*ball, *obstacle, ObstacleID::WindZoneRadial, resist, at);
    } else if (id == ObjectIDs::Obstacle_DamageWall) {
        SendObstacleTrigger(*ball, *obstacle, ObstacleID::DamageWall, resist, at);
    } else if (id == ObjectIDs::Obstacle_Spike) {
        Reflect(contact.normal, false);
        BallAcceleration(ball);
        ball->DecTransfixCounter();
        ball->SendBallInfo();
        SendObstacleTrigger(*ball, *obstacle, ObstacleID::Spike, resist, at);
    } else if (id == ObjectIDs::Obstacle_Cyclone) {
        auto* cyclone = dynamic_cast<Ports::IObstacleCyclone*>(obstacle);
        if (cyclone && cyclone->IsAbleToCatchBall(ball)) {
            cyclone->CatchBall(ball);
            SendObstacleTrigger(*ball, *obstacle, ObstacleID::Cyclone, resist, at, 1, ChannelMessageReceiverGroup::OtherUsers);
        }
    } else if (IsSpiderWeb(id)) {
        SendObstacleTrigger(*ball, *obstacle, ObstacleID::SpiderWeb, resist, ball->position());
        if (!resist) ball->EnterObstacle(obstacle);
    } else if (id == ObjectIDs::Obstacle_TimePenaltyWall) {
        SendObstacleTrigger(*ball, *obstacle, ObstacleID::TimePenaltyWall, resist, at);
    }
}

void ObjectBaseController::EnterWarpHole(ObjectBaseController& hole, BallBaseController& ball, bool isResist) {
    BallManager* balls = Balls();
    const auto& rates = balls ? balls->obstacleDecelearationRates : BallManager::ObstacleDecelerationRates{};
    if (!isResist && !ball.IsTemporalWarpResist()) {
        ball.SetBallFlags(Flag(BallFlags::WarpHole));
        std::vector<Ports::IFieldObject*> candidates;
        auto* placements = sceneObject()->world().Find<Ports::IPlacementObjectManager>();
        auto* self = dynamic_cast<Ports::IObstacleWarpHole*>(&hole);
        const std::vector<int32_t> groups = self ? self->TargetGroupIndices() : std::vector<int32_t>{};
        if (placements) {
            for (Ports::IFieldObject* other : placements->GetPlacementObjectListById(static_cast<int32_t>(ObjectIDs::Obstacle_WarpHole))) {
                if (!other || other == static_cast<Ports::IFieldObject*>(&hole)) continue;
                if (!groups.empty()) {
                    auto* otherHole = dynamic_cast<Ports::IObstacleWarpHole*>(other);
                    if (!otherHole || otherHole->ParentEnemyGroupIndex() != groups.front()) continue;
                }
                candidates.push_back(other);
            }
        }
        // Kept as it is: with nowhere to go the ball is sent to the middle of the field.
        Vector3 destination;
        if (candidates.size() == 1) {
            destination = candidates.front()->position();
        } else if (candidates.size() > 1) {
            destination = candidates[static_cast<size_t>(Engine::Random::Current().Range(0, static_cast<int>(candidates.size())))]
                              ->position();
        }
        // The exit heading goes with the warp: the hole is asked here alone, so a heading it
        // draws is drawn once for the room.
        const Vector3 heading = self ? self->HoleOutDirection() : Vector3();
        SendObstacleTrigger(ball, hole, ObstacleID::WarpHole, false, destination, -1, ChannelMessageReceiverGroup::AllUsers,
                            WarpHeadingText(heading));
    } else if (!ball.IsTemporalWarpResist()) {
        SendObstacleTrigger(ball, hole, ObstacleID::WarpHole, true, ball.position());
    }
    ball.ReduceSpeed(rates.warpDecelearationRate);
    ball.ReduceRotationSpeed(rates.warpRotateDecelearationRate);
    ball.SendBallInfo();
}

bool ObjectBaseController::MultistageGate(ObjectBaseController& enemy, bool bEnter) {
    // Asked for every contact of a bullet with an enemy: the cast is remembered per class.
    auto* bullet = Engine::ComponentCast<Ports::IBullet>(this);
    if (!bEnter) {
        if (!JudgesStayingHit(bullet)) return false;
        bullet->set_IsJudgeCollision(false);
        return true;
    }
    if (BulletHitsNoEnemy(bullet)) return false;
    if (!(multistageHitInterval > 0.0f)) return true;
    if (GateShut(multistageHitDictionary, enemy)) return false;
    // The interval runs on this object, in game time.
    multistageHitDictionary.Start(*this, enemy.GetInstanceID(), multistageHitInterval);
    return true;
}

void ObjectBaseController::CollisionExit(const Collision& collision) {
    auto* director = GameManager();
    if (!director || !director->isPlay()) return;
    auto* ball = AsBall();
    if (!ball || ball->objectID == ObjectIDs::Ball_CuttingIronSword) return;
    if (ParseColliderTag(collision.tag()) != ColliderTagID::Obstacle || !IsCheckCollision()) return;
    ObjectBaseController* obstacle = OwnerOf(collision);
    if (!obstacle) return;
    const ObjectID id = obstacle->objectID;
    if (id == ObjectIDs::Obstacle_SlowDownFloor_Circle || id == ObjectIDs::Obstacle_SlowDownFloor_Square) {
        ball->ExitObstacle(obstacle);
        ball->SendBallInfo();
    } else if (id == ObjectIDs::Obstacle_WindZoneRadial || id == ObjectIDs::Obstacle_WindZoneDirectional || IsSpiderWeb(id)) {
        if (!ball->IsResistObstacle({})) {
            ball->ExitObstacle(obstacle);
            ball->SendBallInfo();
        }
    }
}

// --- triggers: on every client, for balls ------------------------------------------------------

void ObjectBaseController::TriggerCollider(const Collision& contact, bool bTriggerEnter) {
    const Engine::Collider* own = contact.thisCollider();
    if (!own || ParseColliderTag(own->tag()) != ColliderTagID::Ball) return;
    auto* ball = AsBall();
    ObjectBaseController* other = OwnerOf(contact);
    if (!ball || !other) return;
    const std::optional<ColliderTagID> tag = ParseColliderTag(contact.tag());
    if (bTriggerEnter) {
        if (tag == ColliderTagID::Item && other->isHit) GetItem(ball, other);
        if (tag == ColliderTagID::Obstacle && IsSpiderWeb(other->objectID) && !ball->IsResistObstacle({})) {
            ball->EnterObstacle(other);
            ball->SendBallInfo();
        }
    } else if (tag == ColliderTagID::Obstacle && IsSpiderWeb(other->objectID) && !ball->IsResistObstacle({})) {
        ball->StayObstacle(other);
        ball->SendBallInfo();
    }
}

void ObjectBaseController::TriggerColliderExit(const Collision& contact) {
    const Engine::Collider* own = contact.thisCollider();
    if (!own || ParseColliderTag(own->tag()) != ColliderTagID::Ball) return;
    auto* ball = AsBall();
    ObjectBaseController* other = OwnerOf(contact);
    if (!ball || !other) return;
    if (ParseColliderTag(contact.tag()) == ColliderTagID::Obstacle && IsSpiderWeb(other->objectID) &&
        !ball->IsResistObstacle({})) {
        ball->ExitObstacle(other);
        ball->SendBallInfo();
    }
}

void ObjectBaseController::GetItem(BallBaseController* ball, ObjectBaseController* item) {
    auto* director = GameManager();
    if (!item || !director || !director->IsMyTurn()) return;
    if (ball && (ball->IsWait() || ball->IsInvalid() || ball->objectID == ObjectIDs::Ball_CuttingIronSword)) return;
    item->isHit = false;
    if (auto* skills = sceneObject()->world().Find<Ports::ISkillManager>()) {
        skills->Enqueue(dynamic_cast<Ports::IItem*>(item), ball);
    }
}

// --- reflection and movement -------------------------------------------------------------------

void ObjectBaseController::Reflect(const Vector3& contactNormal, bool isAdjustBumperWall) {
    const Vector3 n(contactNormal.x, 0.0f, contactNormal.z);
    const Vector3 f = forward();
    if (Vector3::Dot(f, n) > 0.0f) return;  // already moving away
    Vector3 r = f - n * (2.0f * Vector3::Dot(f, n));
    r.y = 0.0f;
    r = r.normalized();
    float e = std::atan2(r.x, r.z) * kRad2Deg;
    set_position(beforePosition);
    BallManager* balls = Balls();
    const float a = balls ? balls->adjustSideWallAngle : 20.0f;
    const float v = balls ? balls->adjustSideWallAdjustValue : 10.0f;
    // A ball bouncing almost straight across the field is turned a little more along it.
    float mag = std::fabs(e);
    if (90.0f - a <= mag && mag <= 90.0f + a) {
        mag = mag > 90.0f ? mag + v : mag - v;
        e = e > 0.0f ? mag : -mag;
    }
    if (isAdjustBumperWall) e = AdjustBumperWall(e < 0.0f ? e + 360.0f : e);
    SetYaw(e);
    UpdateSpeed(0.016666668f);
    set_position(position() + speed);
}

float ObjectBaseController::AdjustBumperWall(float yang) const {
    BallManager* balls = Balls();
    const float a = balls ? balls->adjustBumperWallAngle : 30.0f;
    const float k = balls ? balls->adjustBumperWallAdjustValue : 0.5f;
    float y = yang - 360.0f;
    if (y < -180.0f) y += 360.0f;
    if (y < 0.0f) return y >= -(180.0f - a) ? y - (y + 180.0f) * k : y;
    return y <= 180.0f - a ? y + (180.0f - y) * k : y;
}

void ObjectBaseController::UpdateSpeed(float deltaTime) {
    UpdateRotateSpeed(deltaTime);
    auto* director = GameManager();
    if (!director || !director->isPlay()) return;
    BallManager* balls = Balls();
    const float addForceZ = balls ? balls->addForce.z : 0.0f;
    const float dz = speed.normalized().z;
    float force = addForceValue;
    if (speedPower == 0.0f) {
        force = addForceZ * deltaTime;
    } else if (!std::isnan(speed.z)) {
        const float slope = std::fabs(dz) * addForceZ * deltaTime;
        force = speed.z <= 0.0f ? slope : -slope;
    }
    addForceValue = Mathf::Clamp(force, -3.0f, 7.0f);
    if (!IsSlow()) {
        speedPower += addForceValue;
        if (speedPower < 0.0f) {
            transform()->set_localRotation(Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
            speedPower = 0.0f;
        }
    }
    UpdateSpeedNormal(deltaTime);
}

void ObjectBaseController::UpdateSpeedNormal(float deltaTime) {
    const Vector3 f = forward();
    speed = Vector3(f.x, 0.0f, f.z).normalized() * speedPower * deltaTime;
    speed.y = 0.0f;
}

void ObjectBaseController::UpdateRotateSpeed(float deltaTime) {
    if (hitStopTimer != 0.0f) return;
    if (rotationSpeed.x != 0.0f || rotationSpeed.y != 0.0f || rotationSpeed.z != 0.0f) {
        rotationSpeed = Vector3::Lerp(rotationSpeed, Vector3(), rotationDecelerationRate * deltaTime);
        if (rotationSpeed.sqrMagnitude() < 1.0f) rotationSpeed = Vector3();
    }
    transform()->set_localEulerAngles(transform()->localEulerAngles() + rotationSpeed * deltaTime);
}

void ObjectBaseController::BallAcceleration(BallBaseController* ball) {
    if (!ball) return;
    auto* enemies = sceneObject()->world().Find<Ports::IEnemyManager>();
    const Ports::RestitutionSettings r = enemies ? enemies->restitution() : Ports::RestitutionSettings{};
    ball->AccelerationMove2(r.coefficientOfRestitutionTime, r.startSpeedOfRestitution, r.speedOfRestitution);
}

void ObjectBaseController::ResetBallHeight(BallBaseController* ball) {
    if (!ball) {
        Debug::LogWarning("ball is null");
        return;
    }
    Vector3 p = ball->position();
    if (p.y != 0.0f) ball->set_position(Vector3(p.x, 0.0f, p.z));
}

// --- look-ahead casts --------------------------------------------------------------------------

std::vector<Engine::RaycastHit> ObjectBaseController::GetRaycastHitWallList(const Vector3& originPosition,
                                                                           float maxDistance) const {
    std::vector<Engine::RaycastHit> hits;
    GetRaycastHitWallList(originPosition, maxDistance, hits);
    return hits;
}

void ObjectBaseController::GetRaycastHitWallList(const Vector3& originPosition, float maxDistance,
                                                 std::vector<Engine::RaycastHit>& hits) const {
    const Vector3 f = forward();
    const bool awayFromPlayers = Vector3::Dot(f, Vector3(0, 0, -1)) < 0.0f;
    const int mask = awayFromPlayers ? Engine::LayerMask::GetMask({"Wall"}) : Engine::LayerMask::GetMask({"Wall", "LaserWall"});
    // In distance order, which the removal below keeps.
    Engine::Physics::RaycastAll(originPosition, f, maxDistance, mask, Engine::QueryTriggerInteraction::UseGlobal, hits);
    // Walls that a bullet's resource makes are passed through.
    std::erase_if(hits, [](const Engine::RaycastHit& h) {
        const Engine::Collider* c = h.collider;
        auto* owner = OwnerOf(c);
        return owner && owner->objectTypeID == ObjectTypeID::Bullet;
    });
}

std::vector<Engine::RaycastHit> ObjectBaseController::GetBoxCastHitEnemyList(const Vector3& originPosition,
                                                                            Vector3 boxCastHalfScale, float maxDistance) const {
    std::vector<Engine::RaycastHit> hits;
    GetBoxCastHitEnemyList(originPosition, boxCastHalfScale, maxDistance, hits);
    return hits;
}

void ObjectBaseController::GetBoxCastHitEnemyList(const Vector3& originPosition, Vector3 boxCastHalfScale, float maxDistance,
                                                  std::vector<Engine::RaycastHit>& hits) const {
    hits.clear();
    const bool isBullet = objectTypeID == ObjectTypeID::Bullet;
    if (isBullet) {
        auto* bullet = Engine::ComponentCast<Ports::IBullet>(const_cast<ObjectBaseController*>(this));
        if (bullet && !bullet->EneblePenetrationLevel()) return;
    }
    if (boxCastHalfScale == Vector3()) boxCastHalfScale = Vector3(0.5f, 0.5f, 0.5f);
    const int mask = Engine::LayerMask::GetMask({"Enemy"});
    Engine::Physics::BoxCastAll(originPosition, boxCastHalfScale, forward(), Engine::Quaternion::identity(), maxDistance, mask,
                                Engine::QueryTriggerInteraction::UseGlobal, hits);
    // Kept in place, in distance order: only those that stop this object.
    std::erase_if(hits, [&](const Engine::RaycastHit& h) {
        if (h.distance < 0.1f) return true;  // the initial overlaps
        ObjectBaseController* enemy = OwnerOf(h.collider);
        // Most of those the box meets are not to be hit now: the flag before the port's cast.
        if (!enemy || !enemy->isHit) return true;
        auto* port = enemy->AsEnemyPort();
        if (!port || enemy->IsDisAppeared()) return true;
        Vector3 direction = originPosition - enemy->position();
        direction.y = 0.0f;
        direction = direction.normalized();
        const bool stops = port->IsDefenceable(direction, false) || !isBullet || IsSkillImmuneTransfix(enemy);
        return !stops;
    });
}

}  // namespace Ovani
