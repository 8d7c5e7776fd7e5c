#pragma once
// ObjectBaseController: the root component of every object on the battle field. It gives the
// object an identity shared by every client of a room (a Guid), a kind, life and attack values,
// a flag word, its own state machine over ObjectState whose handlers are virtual operations,
// hit stop and invincibility timers, a parent and children, the director's performance events,
// panned sounds and its suspend record.
//
// A field object has no per-frame hook of the engine's own: its kind's manager steps it through
// the object registry (UpdateObject once a frame, FixedUpdateObject in each physics step,
// LateUpdateObject after the frame's updates). Contacts of the collision world are not acted on
// when they arrive: they are buffered and handled in the object's next physics step, in a fixed
// order (ObjectContacts.cpp), and then the object moves.
//
// A kind is one class derived from this (or from the ball, the enemy ... bases), one file pair,
// and one line in the kind table (ObjectKinds.cpp).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/field/InterruptedRecords.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/field/FieldIds.h"
#include "battle/field/HitIntervals.h"
#include "battle/field/PooledRef.h"
#include "engine/core/CachedPort.h"
#include "engine/core/Guid.h"
#include "engine/core/GuidText.h"
#include "engine/core/Members.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/MathsGeometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "framework/StateMachine.h"
#include "framework/TimeController.h"
#include "net/ports/FieldObjectPorts.h"
#include "net/room/RoomEventRecords.h"

namespace Engine {
class Collider;
class Rigidbody;
class Renderer;
class Transform;
class Coroutine;
}  // namespace Engine

namespace Ovani {

namespace Network::Ports {
class IBattleDirector;
class IBall;
class IEnemy;
}  // namespace Network::Ports

class BallBaseController;
class ObjectManager;

// The suspend record of a field object (its line of the suspend file).
using ObjectInterruptedData = Battle::ObjectInterruptedData;

// The object states of the field, in state order, with a virtual enter, update and exit each.
#define OVANI_OBJECT_STATES(X)                                                                                    \
    X(Wait) X(Move) X(Jump) X(Attack) X(Damage) X(Dead) X(Stop) X(Appear) X(DisAppear) X(Sleep) X(Shot) X(EventDead) \
        X(Reappear) X(ShotWait) X(PlayerChange) X(ContinuousAttack) X(ChargeWait) X(TurnAttack) X(Event)            \
            X(RandaDamage) X(SkillAfterDead)

class ObjectBaseController : public Framework::Utility::ObjectPool::PoolableComponent,
                             public Engine::IContactHandler,
                             public virtual Network::Ports::IFieldObject {
public:
    using Collision = Engine::Collision;
    using IBattleDirector = Network::Ports::IBattleDirector;

    ObjectBaseController();
    ~ObjectBaseController() override;
    // Field objects come from templates, never as copies of live ones: their state tables and
    // subscriptions are bound to the object that made them.
    ObjectBaseController(const ObjectBaseController&) = delete;

    // --- identity and kind
    int32_t objectBaseFlags = 0;
    int32_t ObjectRandSeed = 0;
    ObjectState objectState = ObjectState::Invalid;  // sampled at the start of the last UpdateObject
    Framework::Utility::StateMachine<ObjectState> stateMachine;
    ObjectTypeID objectTypeID = ObjectTypeID::Invalid;
    ObjectID objectID = ObjectID::Invalid;
    AttributeID attributeID = AttributeID::Invalid;
    CardAttribute attribute = CardAttribute::None;
    Engine::Guid guid_;
    // Its Guid's text, kept in the object: written at every hand-out, read by the skills it carries.
    Engine::GuidText guidString;

    // --- movement
    float speedPower = 0.3f;
    Engine::Vector3 rotationSpeed;
    float rotationDecelerationRate = 1.0f;
    Engine::Vector3 speed;
    Engine::Vector3 deceleration;
    Engine::Vector3 targetPosition;
    Engine::Vector3 beforePosition;
    Engine::Vector3 appearPosition;
    Engine::Quaternion appearRotation = Engine::Quaternion::identity();
    float stopTimeRate = 1.0f, decelerationRate = 1.0f, accelerationRate = 1.0f, accelerationSpeed = 0.0f,
          stopDecelerationRate = 1.0f;
    float addForceValue = 0.0f;
    float timeScale = 1.0f;
    bool isGravity = false;
    float groundHeight = 0.0f;

    // --- life, attack, timers
    bool isPaused = false;
    float invincibleTimer = 0.0f;
    float triggerTimer = 0.0f;
    int32_t life = 0, maxlife = 0, totalLife = 0, damageValue = 0;
    EnemyHpGaugeSize hpGaugeSize = EnemyHpGaugeSize::Invalid;
    float hitStopTimer = 0.0f;
    int32_t attackPlayerID = 0;
    bool isHit = false;
    int32_t attackPower = 0;
    AttributeID attackedAttributeID = AttributeID::Invalid;
    Engine::Bounds meshBounds;

    // --- presentation
    float circleShadowRadius = 0.5f;
    float circleShadowScale = 1.0f;
    Engine::Ref<Engine::Renderer> meshRenderer;  // set on the template

    // --- hierarchy
    // Both ends of a link are pooled: a parent or a child that leaves the field and whose body
    // comes back as another object reads null here, not as the newcomer.
    PooledRef<ObjectBaseController> parentObject;
    // On recycled blocks: every pooled object of a battle's new world links its children here.
    Engine::RecycledFrames::Vector<PooledRef<ObjectBaseController>> childObjectLists;
    int32_t defaultChildObjectNum = 0;

    // --- bumpers and multistage hits
    float spring = 300.0f, damper = 10.0f, springVerticalPower = 0.2f, springPower = 0.3f;
    float multistageHitInterval = 0.0f;
    bool isMultistageHitMotion = true;
    bool IsMultistageHit() const { return multistageHitInterval > 0.0f; }

    // --- the director's events, timers and the suspend record
    bool isActionEventRegistered = false;
    // On a recycled block: every pooled copy starts a timer or two, battle after battle.
    Engine::RecycledFrames::Vector<std::shared_ptr<Engine::Enumerator>> timerList;
    std::optional<ObjectInterruptedData> interruptedData;

    // --- contacts, buffered until the next physics step (on recycled blocks, as the timers)
    // A contact as it was buffered, with the tags its arrival read: the other side's from the
    // contact's own copy, this object's collider's (when the arrival needed it) from an object
    // whose template set it once, so its handling reads the same ones without parsing again.
    struct ContactTags {
        std::optional<ColliderTagID> other;
        std::optional<ColliderTagID> own;
        bool ownRead = false;
    };
    struct BufferedContact {
        Collision contact;
        ContactTags tags;
    };
    // The contacts buffered since the last step. Its records outlive a step and are written over
    // by the next one's: the same pairs come step after step (a bullet resting in an enemy), and
    // writing a record over one of the same pair copies no reference anew.
    class ContactBuffer {
    public:
        void push(const Collision& contact, const ContactTags& tags) {
            if (count_ < records_.size()) {
                records_[count_].contact = contact;
                records_[count_].tags = tags;
            } else {
                records_.push_back(BufferedContact{contact, tags});
            }
            ++count_;
        }
        size_t size() const { return count_; }
        const BufferedContact& operator[](size_t i) const { return records_[i]; }
        void clear() { count_ = 0; }

    private:
        Engine::RecycledFrames::Vector<BufferedContact> records_;
        size_t count_ = 0;
    };
    ContactBuffer collisionEnterBuffer, collisionStayBuffer, collisionExitBuffer;
    ContactBuffer triggerEnterBuffer, triggerStayBuffer, triggerExitBuffer;
    // Set by every contact buffered, cleared as the step takes the buffers: false means all six
    // are empty (true may still find them empty, after a release emptied one).
    bool contactsBuffered = false;

    // --- IFieldObject
    Engine::Guid guid() const override { return guid_; }
    Engine::Vector3 position() const override;
    bool IsState(ObjectState state) const override { return stateMachine.GetCurrentState() == state; }
    void AddHitStopTimer(float time) override;
    void PlayOneShotPan(SoundID soundId, float volRate) override;

    // --- flags
    bool IsObjectBaseFlags(int32_t flags) const { return (objectBaseFlags & flags) == flags; }
    void SetObjectBaseFlags(int32_t flags) { objectBaseFlags |= flags; }
    void ClearObjectBaseFlags(int32_t flags) { objectBaseFlags &= ~flags; }
    void SettingObjectBaseFlags(int32_t flags, bool on) { on ? SetObjectBaseFlags(flags) : ClearObjectBaseFlags(flags); }
    bool IsSlow() const { return IsObjectBaseFlags(Flag(ObjectBaseFlags::Slow)); }
    bool IsVisible() const { return IsObjectBaseFlags(Flag(ObjectBaseFlags::Visible)); }
    bool IsLifeZero() const { return IsObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero)); }
    bool IsCritical() const { return IsObjectBaseFlags(Flag(ObjectBaseFlags::Critical)); }

    // --- the object's own states
    bool IsDamageOrDead() const;
    void EventDead() { stateMachine.SetState(ObjectState::EventDead); }
    void ContinuousAttack() { stateMachine.SetState(ObjectState::ContinuousAttack); }
    void ChargeWait() { stateMachine.SetState(ObjectState::ChargeWait); }
    void TurnAttack() { stateMachine.SetState(ObjectState::TurnAttack); }
    virtual void Event() { stateMachine.SetState(ObjectState::Event); }
    virtual void RandaDamage() { stateMachine.SetState(ObjectState::RandaDamage); }
    virtual void SkillAfterDead() { stateMachine.SetState(ObjectState::SkillAfterDead); }

    // --- hit stop and invincibility
    bool IsHitStop() const { return hitStopTimer > 0.0f; }
    // The timer becomes `time` (the difference also goes to the other clients from the turn
    // player); 0 changes nothing.
    void SetHitStop(float time);
    // Sets the timer (0: the registry's default hit stop), locally.
    void HitStopTimer(float time);
    bool Isinvincible() const { return invincibleTimer != 0.0f; }
    void SetInvincibleTimer(float seconds) { invincibleTimer = seconds; }

    // --- timers started for this object, stopped at release and destruction
    void AddTimer(const std::shared_ptr<Engine::Enumerator>& timer);
    // Stops every timer started for it and forgets them.
    void StopTimers();

    // --- children and parent
    virtual void AddChild(ObjectBaseController* child);
    void RemoveChild(ObjectBaseController* child);
    virtual void SetParentObject(ObjectBaseController* parent) {
        parentObject = parent;
        ParentObjectChanged();
    }
    void ClearChild() { childObjectLists.clear(); }
    // A copy of the children, for walks that may add or remove children on the way; on recycled
    // blocks, as an enemy's death and a skill's parts walk theirs every time.
    using ChildArray = Engine::RecycledFrames::Vector<ObjectBaseController*>;
    ChildArray ChildObjectArray() const;

    // --- the pool
    bool DoUsePool() const override { return true; }
    // How many times this body has changed hands with its pool, handed out or given back: each
    // hand-out makes it another object, and the object it was ends as it is given back.
    uint32_t poolTurns() const { return poolTurns_; }
    void NotifyAllocated(bool isFromPool) override;
    void NotifyReleased() override;

    // --- lifecycle (the registry's managers call the steps)
    virtual int32_t TotalAttackPower() const { return attackPower; }
    // Handed out again by the pool: back to what a new object is (no state, the flags it was
    // made with, no parent or children, no timers, no record), registered for the events again.
    virtual void Initialize();
    virtual void Release();
    virtual void UpdateObject(float deltaTime);
    virtual void LateUpdateObject(float deltaTime);
    virtual void FixedUpdateObject(float deltaTime);
    // Whether the late step of the object's class does nothing: the class declares neither
    // LateUpdateObject nor any late state step of its own, and those declared here are empty.
    // Noted when the object is added as its class (AddComponent); one made any other way counts
    // as having a late step.
    bool lateStepEmpty() const { return lateStepEmpty_; }
    template <class T>
    static void NoteAddedAs(T& self) {
        bool empty = false;
        if constexpr (requires {
                          &T::LateUpdateObject;
                          &T::LateUpdateWait;
                          &T::LateUpdateMove;
                          &T::LateUpdateDisAppear;
                          &T::LateUpdateShotWait;
                      }) {
            using Step = void (ObjectBaseController::*)(float);
            using StateStep = void (ObjectBaseController::*)();
            empty = std::is_same_v<decltype(&T::LateUpdateObject), Step> &&
                    std::is_same_v<decltype(&T::LateUpdateWait), StateStep> &&
                    std::is_same_v<decltype(&T::LateUpdateMove), StateStep> &&
                    std::is_same_v<decltype(&T::LateUpdateDisAppear), StateStep> &&
                    std::is_same_v<decltype(&T::LateUpdateShotWait), StateStep>;
        }
        static_cast<ObjectBaseController&>(self).lateStepEmpty_ = empty;
    }
    // Whether the physics step does nothing at all this time: a paused object sits it out while
    // nothing is in play.
    bool SitsOutPausedStep() const;
    virtual void EntrySub(const std::string& /*customParam*/) {}

    // --- contacts (ObjectContacts.cpp)
    // The stays this object's rules act on, by the other side's tag; a kind that acts on others
    // says so here too (the collision world sends no other stay).
    bool TakesStays(const std::string& otherTag, bool trigger) override;
    // Likewise the contacts that start or end: a kind that acts on others says so here too.
    bool TakesEdge(const std::string& otherTag, bool trigger, bool exit) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void OnTriggerEnter(const Collision& contact) override;
    void OnTriggerStay(const Collision& contact) override;
    void OnTriggerExit(const Collision& contact) override;
    // Collisions are judged on the turn player, and on every client out of play.
    bool IsCheckCollision() const;
    void CheckCollision(const BufferedContact& buffered, bool bEnter);
    void CollisionExit(const Collision& collision);
    void TriggerCollider(const Collision& contact, bool bTriggerEnter);
    void TriggerColliderExit(const Collision& contact);
    void Reflect(const Engine::Vector3& contactNormal, bool isAdjustBumperWall);
    float AdjustBumperWall(float yang) const;
    void UpdateSpeed(float deltaTime);
    virtual void UpdateSpeedNormal(float deltaTime);
    virtual void UpdateRotateSpeed(float deltaTime);
    void BallAcceleration(BallBaseController* ball);
    void ResetBallHeight(BallBaseController* ball);
    void GetItem(BallBaseController* ball, ObjectBaseController* item);
    std::vector<Engine::RaycastHit> GetRaycastHitWallList(const Engine::Vector3& originPosition, float maxDistance) const;
    std::vector<Engine::RaycastHit> GetBoxCastHitEnemyList(const Engine::Vector3& originPosition,
                                                          Engine::Vector3 boxCastHalfScale, float maxDistance) const;
    // The same into `hits` (cleared first), in room the caller keeps: for casts made every frame.
    void GetRaycastHitWallList(const Engine::Vector3& originPosition, float maxDistance,
                               std::vector<Engine::RaycastHit>& hits) const;
    void GetBoxCastHitEnemyList(const Engine::Vector3& originPosition, Engine::Vector3 boxCastHalfScale, float maxDistance,
                                std::vector<Engine::RaycastHit>& hits) const;

    // --- hooks, empty here; kinds and the damage rules fill them
    virtual void HitEnemy(ObjectBaseController* /*enemy*/, const Collision& /*collision*/) {}
    virtual void DamageEnemy(ObjectBaseController* /*enemy*/) {}
    virtual void HitLaserWall(const Collision& /*collision*/) {}
    virtual void HitSideWall(const Collision& /*collision*/) {}
    virtual void HitBumperWall(const Collision& /*collision*/) {}
    // A ball touching an enemy or an enemy wall; a ball skill touching an enemy; a bullet that
    // passed its multistage gate touching an enemy (the damage rules of each).
    // A ball on an enemy: the turn player's client draws the damage and sends it to every client.
    virtual void EnemyDamageBall(BallBaseController* ball, const Collision& collision, ColliderTagID tag);
    // An object whose own collider is tagged BallSkill on an enemy: a hit that is never critical,
    // has no attribute and stops nothing.
    virtual void BallSkillHitEnemy(ObjectBaseController* enemy, const Collision& collision);
    virtual void CollideBulletToEnemy(ObjectBaseController* /*bullet*/, ObjectBaseController* /*enemy*/,
                                      const Engine::Vector3& /*contactPoint*/, const Engine::Vector3& /*contactNormal*/,
                                      const Collision& /*collision*/) {}
    // Whether the enemy is immune to this bullet's piercing.
    virtual bool IsSkillImmuneTransfix(ObjectBaseController* /*enemy*/) const { return false; }
    // An enemy that has left the field (it casts no shadow, takes no hits).
    virtual bool IsDisAppeared() const { return false; }
    // Whether the room's barrier digests compare this object. One whose whole flight runs on each
    // client's own clock from its creation event (an enemy's attack on the deck, whose effect the
    // deck HP already carries) is at another point of it on each client when a barrier passes.
    virtual bool IsComparedAtBarriers() const { return true; }
    // The state and position those digests show: an object whose motion is each client's own
    // (a stamper's stamp) shows the part every client shares.
    virtual ObjectState BarrierState() const { return stateMachine.GetCurrentState(); }
    virtual Engine::Vector3 BarrierPosition() const { return position(); }
    // Whether the object still plays out, on this client's own clock, what the room's events of
    // the ball have decided (a hit's damage reaction, a stack's drop, a wheel's turn owed): in a
    // room the barrier after a ball is met once nothing on the field still does.
    virtual bool IsStillReacting() const { return IsState(ObjectState::Damage) || IsState(ObjectState::RandaDamage); }
    // Where the object's ground shadow sits (a player keeps its own point).
    virtual Engine::Vector3 CircleShadowPosition() const { return position(); }

    // --- the director's and the shot's events
    void AddActionEvent();
    void SubtractActionEvent();
    virtual void OnStartDrag() {}
    virtual void OnUpdateDrag(float /*dragAngle*/, float /*dragDistance*/) {}
    virtual void OnFinishDrag(float /*dragAngle*/, float /*dragDistance*/, bool /*isSpecialShot*/) {}
    virtual void OnShotService() {}
    virtual void OnStartTeamSkill() {}
    virtual void OnUpdateTeamSkill(float /*deltaTime*/) {}
    virtual void OnFinishTeamSkill() {}
    virtual void OnStartBulletTime() {}
    virtual void OnUpdateBulletTime(float /*deltaTime*/) {}
    virtual void OnFinishBulletTime() {}
    virtual void OnStartBallReturn() {}
    virtual void OnUpdateBallReturn(float /*deltaTime*/) {}
    virtual void OnFinishBallReturn() {}

    // --- pause
    virtual void Paused() { isPaused = true; }
    virtual void UnPaused() { isPaused = false; }

    // --- effects (created through the room, so that every client shows them)
    void EffectCreate(EffectID effectID, const Engine::Vector3& position, const Engine::Vector3& rotation,
                      const Engine::Vector3& scale, bool bHitStop, float delay, SoundID soundID);
    virtual void CreateVanishEffect(EffectID effectID, SoundID soundID);
    float EnemyEffectScale(const ObjectBaseController& enemy) const;
    bool CheckCritical(float criticalProbability) const;

    // --- sounds panned by the object's place on the screen
    void PlayOneShot(SoundID soundID);
    Engine::Vector2 GetScreenPosition(const Engine::Vector3& position) const;
    Engine::Vector2 GetScreenPosition() const { return GetScreenPosition(position()); }
    float GetPan() const;
    float GetVolume() const;
    // The pan and the volume of a playing sound, from the object's screen place.
    struct PanAndVolume {
        float pan = 0.0f, volume = 1.0f;
    };
    PanAndVolume UpdatePanValues() const;
    void PlayOneShotScreenPosition(SoundID soundID, const Engine::Vector2& screenPos, float volRate);
    void PlayOneShotPanWithPosition(SoundID soundID, const Engine::Vector3& position, float volRate);
    // The clip of that name hash on that layer of the object's animator, cross-faded over
    // `fadeTime` from `startRate` (0..1) of its length; nothing without an animator or that clip.
    void PlaySimpleAnimationHash(int32_t animNameHash, int32_t layerIndex, float fadeTime, float startRate);
    // Stops a looping sound this object started and forgets its handle (0: none playing).
    void ClearLoopSE(uint64_t& handle) const;

    // --- the suspend record
    virtual void StackInterruptedData();
    // The field object's part of a suspend record, from its present state (kinds with a record
    // of their own fill its base with it).
    void FillInterruptedData(ObjectInterruptedData& record) const;
    virtual void LoadInterruptedData(const std::string& originText);
    virtual void SetInterruptedData();
    virtual void ChangeInterruptedObjectState();

    // --- visibility
    bool IsDraw() const;

    // --- shortcuts
    // This object as a ball, or null: the contact rules ask it for every contact.
    virtual BallBaseController* AsBall() { return nullptr; }
    // This object as an enemy's port, or null: what a cast to the port would give, without the
    // cast's walk of the class tree, for the probes that ask it of every enemy they meet. Every
    // field object that is an enemy gives itself.
    virtual Network::Ports::IEnemy* AsEnemyPort() { return nullptr; }
    IBattleDirector* GameManager() const;
    // The director where its absence is expected: in a scene's teardown it may go before the
    // objects, and the hooks and timers they hold of it with it.
    IBattleDirector* DirectorIfAlive() const;
    ObjectManager* objectManager() const;
    Engine::Collider* collider() const { return collider_.get(); }
    Engine::Rigidbody* rigidbody() const { return rigidbody_.get(); }
    Engine::Transform* transformCache() const { return transform(); }
    void set_position(const Engine::Vector3& p);
    Engine::Vector3 forward() const;
    void SetYaw(float yawDegrees);

    // --- engine hooks: creation, first frame, destruction
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    // Told after `parentObject` changes (set, linked by a parent's AddChild, or cleared when the
    // object is taken again from the pool).
    virtual void ParentObjectChanged() {}

#define OVANI_DECLARE_STATE_HANDLERS(S) \
    virtual void Init##S();             \
    virtual void Update##S(float deltaTime); \
    virtual void Exit##S();
    OVANI_OBJECT_STATES(OVANI_DECLARE_STATE_HANDLERS)
#undef OVANI_DECLARE_STATE_HANDLERS
    // Empty here: a class that declares none of them, nor LateUpdateObject, has no late step at
    // all (lateStepEmpty).
    virtual void LateUpdateWait() {}
    virtual void LateUpdateMove() {}
    virtual void LateUpdateDisAppear() {}
    virtual void LateUpdateShotWait() {}

    // The handling of one contact point of a collision, by the other collider's tag.
    void CheckCollisionPoint(const Collision& collision, const Engine::ContactPoint& contact, ColliderTagID otherTag,
                             bool bEnter, BallBaseController* ball, bool& dropCollision);
    void CheckObstacle(const Collision& collision, const Engine::ContactPoint& contact, bool bEnter,
                       BallBaseController* ball, bool& dropCollision);
    void EnterWarpHole(ObjectBaseController& hole, BallBaseController& ball, bool isResist);
    bool MultistageGate(ObjectBaseController& enemy, bool bEnter);

    Engine::Ref<Engine::Collider> collider_;
    Engine::Ref<Engine::Rigidbody> rigidbody_;
    // One interval per enemy instance: a multistage bullet hits that enemy again only after it.
    HitIntervals multistageHitDictionary;

private:
    void BuildStateTable();
    void ProcessBuffer(ContactBuffer& buffer, int kind);
    bool created_ = false;
    bool lateStepEmpty_ = false;
    // The flags it was made with, which it takes again each time the pool hands it out.
    int32_t createdBaseFlags_ = 0;
    uint32_t poolTurns_ = 0;
    // The director is asked for many times a frame (pauses, contacts, timers): kept while the
    // world's ports stay as they are.
    mutable Engine::CachedPort<IBattleDirector> director_;
};

}  // namespace Ovani
