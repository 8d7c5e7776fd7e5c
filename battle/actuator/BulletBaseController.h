#pragma once
// BulletBaseController: the base of every bullet kind, the field object a skill makes to move,
// hit and vanish. To the field object it adds the records the bullet acts for (the player skill
// effect, the special move effect, the enemy turn skill), its shooter, its visual resources and
// their colours, a default camera shake, targeting and penetration settings, and the fade flag
// that keeps the battle's skill phase open while the bullet's performance still needs it.
//
// A bullet is built from its creation event on every client (BulletManager::SetUpObject), added
// to the bullet manager, started by kind (Appear or Move), acts, and enters DisAppear, which on
// the turn player raises the destroy event; every client then gives it back to the pool.
//
// A kind is one class derived from this (or from the targeting or explosion bases below), one
// file pair and one line in the bullet kind table (BulletKinds.cpp).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/objectpool/PoolTables.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/field/SkillEffectCheck.h"
#include "data/master/MasterTables.h"
#include "engine/core/KeptOptional.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/SkillPorts.h"

namespace Engine {
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Ovani::Master {
struct PlayerSkillEffect;
struct EnemyTurnSkill;
}  // namespace Ovani::Master

namespace Ovani {

class BulletResourceBaseController;
namespace Battle {
class EnemyBaseController;
}
using Battle::EnemyBaseController;

// How a bullet uses the object its record names.
enum class GuidUseKindType : int32_t { AddChild = 0, EnemyParamUse = 1 };
enum class TargetRangeType : int32_t { None = 0, LevelWithinRange = 1, LevelOutOfRange = 2 };
enum class TargetPriorityType : int32_t {
    None = 0,
    LevelHigher = 1,
    LevelLower = 2,
    PositionFar = 3,
    PositionNear = 4,
    RestHPHigher = 5,
    RestHPLower = 6,
};

// The sound of a bullet's hit unless its kind has one of its own.
inline constexpr SoundID kBulletHitSound = static_cast<SoundID>(40024);  // se_sp_ball_sub_hit

// The deck-attack bullet kind whose live state the enemy turn waits on.
inline constexpr ObjectID kBulletEnemyAttackDeckHP = static_cast<ObjectID>(250);

class BulletParentBaseController;

class BulletBaseController : public ObjectBaseController, public Network::Ports::IBullet {
public:
    // A particle colour by attribute, set up when the bullet appears or starts moving.
    struct BulletColorInfo {
        Ovani::AttributeID AttributeID = Ovani::AttributeID::Invalid;
        Engine::Ref<Engine::ParticleSystem> ParticleSystem;
        Engine::Color Color = Engine::Color::white();
    };

    BulletBaseController();
    ~BulletBaseController() override;

    // --- settings (the template's; the defaults are the constructor's)
    float initSpeedPower = 3.0f;
    float moveTime = 2.0f;
    float bulletAppearTime = 0.5f;
    GuidUseKindType guidUseKind = GuidUseKindType::AddChild;
    bool EnebleTargetLevel = false;
    uint32_t TargetLevelLow = 0, TargetLevelHigh = 1000;
    TargetRangeType TargetRange = TargetRangeType::None;
    TargetPriorityType TargetPriority = TargetPriorityType::None;
    bool enablePenetrationLevel = true;
    uint32_t PenetrationLevel = 1000;
    Engine::Ref<Engine::Transform> rootTransform;
    Engine::AssetReference bulletResourceTableSmall, bulletResourceTableMiddle, bulletResourceTableLarge;
    bool isHitShake = false;
    float cameraShakeDuration = 0.1f;
    float cameraShakeVelocity = 0.8f;
    float cameraShakeInterval = 0.05f;
    float cameraShakeVelocityX = 0.0f, cameraShakeVelocityY = 0.0f, cameraShakeVelocityZ = 0.0f;
    float cameraInsideUnitRangeX = 1.0f, cameraInsideUnitRangeY = 0.0f, cameraInsideUnitRangeZ = 1.0f;
    std::vector<BulletColorInfo> bulletColorInfos;
    bool isDirectionForceHit = false;

    // --- state
    // Seconds since the bullet entered Move (kinds read it against moveTime).
    float moveTimer = 0.0f;
    uint32_t ResourceID = 0;
    BulletShooterType ShooterType = BulletShooterType::None;
    uint32_t ShooterSubID = 0;
    bool IsUseSpecialShotParam = false;
    float SpecialShotCriticalRate = 0.0f;
    float delayTime = 0.0f, leftTime = 0.0f;
    bool isEnemy = false;
    // A staying contact with an enemy hits only while this is set. A kind that ever sets it says
    // so in JudgesStayingHits, or it hears no such stay.
    bool isJudgeCollision = false;
    bool isFinish = false, isRemove = false;
    // The creation record as received; none for a bullet made without one or with a null one.
    // Kept across the pool's reuses, so a reused bullet copies its next record into the room of
    // its last.
    Engine::KeptOptional<BulletCreateParam> BulletParameter;
    // The object that record named as it came (a parent later names itself in it for its
    // children); none for a record naming nothing, or naming it malformed.
    std::optional<Engine::Guid> CreatorGuid;

    // --- the records the bullet acts for (looked up by the entry setters)
    uint32_t EntrySkillEffectID() const { return entrySkillEffectID_; }
    void SetEntrySkillEffectID(uint32_t id);
    uint32_t EntryBallSkillID() const { return entryBallSkillID_; }
    void SetEntryBallSkillID(uint32_t id);
    uint32_t EnemyTurnSkillTableID() const { return entryEnemyTurnSkillTableID_; }
    void SetEnemyTurnSkillTableID(uint32_t id);
    const Master::PlayerSkillEffect* PlayerSkillEffect() const { return playerSkillEffect_.get(); }
    const std::optional<Network::Ports::IQuestData::SpecialMoveEffectValues>& SpecialMoveEffect() const {
        return specialMoveEffect_;
    }
    const Master::EnemyTurnSkill* EnemyTurnSkill() const { return enemyTurnSkill_.get(); }
    // The skill effect type the bullet runs under, set when the bullet is added: while it fades,
    // a bullet whose type is not an active buff holds the special balls' time.
    SkillEffectCheck skillEventCheck;

    // --- the fade flag: set from creation and on every reuse, cleared on release and
    // destruction; kinds clear it once their performance no longer holds the skill phase open.
    bool FadeFlag() const { return fadeFlag_; }
    void SetFadeFlag(bool on) { fadeFlag_ = on; }

    // --- the pool
    bool DoUsePool() const override { return true; }
    void NotifyAllocated(bool isFromPool) override;
    void NotifyReleased() override;

    // --- the bullet's own operations
    virtual SoundID HitSoundId() const { return kBulletHitSound; }
    virtual void Move(Engine::Transform* target);
    virtual void Appear();
    virtual void DisAppear();
    virtual void Attack();
    // Kinds make their visuals here; called when the bullet is added to the manager.
    virtual void InitResource() {}
    // Unless already leaving: leave, with the move timer back at 0.
    void ResetMoveTimer();
    Engine::Transform* TargetTransform() const { return targetTransform_.get(); }
    // A deck-attack kind hands itself to the enemy whose attack it carries (its record's Guid).
    virtual void EntryDeckAttack(EnemyBaseController& /*shooter*/) {}
    // A deck-attack bullet past its hit no longer counts as live for the enemy turn.
    virtual bool IsExitState() const { return false; }
    bool IsFinish() const { return isFinish; }
    // In the bullet manager's list: built, set up and not yet removed.
    bool IsListed() const { return listed_; }
    bool IsDisableCollider() const { return isDisableCollider_; }
    // Setting it also switches the object's collider (off while disabled).
    void SetIsDisableCollider(bool disable);

    // --- the camera: a zero argument takes the bullet's own setting
    void ShakeCamera(float duration = 0.0f, float velocity = 0.0f, float interval = 0.0f, float velocityX = 0.0f,
                     float velocityY = 0.0f, float velocityZ = 0.0f, float insideUnitRangeX = 0.0f,
                     float insideUnitRangeY = 0.0f, float insideUnitRangeZ = 0.0f);

    // --- colours of the bullet's own particles by its attribute
    void SetupColor();

    // --- visual resources (BulletResources.cpp)
    // Where a resource hangs under its parent; what is not given stays the template's (zero,
    // identity, its own scale and layer).
    struct ResourcePlacement {
        std::optional<Engine::Vector3> localPosition;
        std::optional<Engine::Quaternion> localRotation;
        std::optional<Engine::Vector3> localScale;
        std::optional<std::string> layerName;
    };
    // The resource table of a size: Small and Large their own, any other the middle one.
    const Engine::AssetReference& GetResourceTable(BulletResourceSize size) const;
    // A resource of the bullet's shooter from the pools, under `parent` (none: the registry's
    // bullet root), recoloured by the bullet's attribute and started; null (logged) for a shooter
    // type outside 1-4 or a resource the pools do not have. A `skillClassID` of 0 takes the size
    // from the special move effect (`isSpecial`) or the player skill effect.
    BulletResourceBaseController* InstantiateResource(uint32_t resouceID, int32_t index, bool isSpecial,
                                                      Engine::Transform* parent, const ResourcePlacement& placement = {},
                                                      int32_t skillClassID = 0);
    // Back to the pool (or destroyed when it does not pool); none does nothing.
    void DestroyResource(BulletResourceBaseController* resource);

    // --- the shared hit rule (BulletHit.cpp)
    void CollideBulletToEnemy(ObjectBaseController* bullet, ObjectBaseController* enemy, const Engine::Vector3& contactPoint,
                              const Engine::Vector3& contactNormal, const Collision& collision) override;

    // --- IBullet
    bool IsEnemy() const override { return isEnemy; }
    bool isDisableCollider() const override { return isDisableCollider_; }
    bool IsJudgeCollision() const override { return isJudgeCollision; }
    void set_IsJudgeCollision(bool judge) override { isJudgeCollision = judge; }
    bool EneblePenetrationLevel() const override { return enablePenetrationLevel; }
    // The enemy resists this bullet's piercing: its own immunity when the bullet has no
    // penetration level or the enemy is immune, else a level above the bullet's.
    bool IsSkillImmuneTransfix(ObjectBaseController* enemy) const override;

    // --- contacts
    // Whether this kind ever judges a hit on an enemy it rests in (sets isJudgeCollision): only
    // such a kind takes the stays of enemies; the others could do nothing with them, and a
    // field of bullets resting in enemies would build and send them every step.
    virtual bool JudgesStayingHits() const { return false; }
    bool TakesStays(const std::string& otherTag, bool trigger) override;

    // --- lifecycle
    void UpdateObject(float deltaTime) override;
    void FixedUpdateObject(float deltaTime) override;
    void Initialize() override;
    void Release() override;
    void Awake() override;
    void OnDestroy() override;

protected:
    // Registers this bullet's hit on `enemy` with the abilities and returns the record the damage
    // event carries (none without abilities).
    std::optional<EnemyHitInfomation> RegisterEnemyHit(bool isCritical, const ObjectBaseController& enemy);
    // The skill class of the special move effect or of the player skill effect (0: none).
    int32_t SkillClassOf(bool isSpecial) const;
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void InitDisAppear() override;
    // Out of a parent's child list as soon as it is another's, or no one's.
    void ParentObjectChanged() override;

private:
    uint32_t entrySkillEffectID_ = 0, entryBallSkillID_ = 0, entryEnemyTurnSkillTableID_ = 0;
    Master::Rec<Master::PlayerSkillEffect> playerSkillEffect_;
    std::optional<Network::Ports::IQuestData::SpecialMoveEffectValues> specialMoveEffect_;
    Master::Rec<Master::EnemyTurnSkill> enemyTurnSkill_;
    Engine::Ref<Engine::Transform> targetTransform_;
    bool isDisableCollider_ = false;
    bool fadeFlag_ = false;
    // The manager's marks: in its list, and asked to be removed (each kept once).
    friend class BulletManager;
    bool listed_ = false, removeRequested_ = false;
    // The parent whose child list holds this bullet: told when this bullet is destroyed, so that
    // the list never keeps a freed pointer, and when it stops being that parent's child, so
    // that the list holds only that parent's children.
    friend class BulletParentBaseController;
    BulletParentBaseController* listedBy_ = nullptr;
};

// A bullet managing a set of targeting children; the targeting kinds fill the two hooks.
class BulletTargetBaseController : public BulletBaseController {
public:
    virtual void DestroyAllTarget() { DestroyAll(); }
    virtual void DestroyAllWithoutTarget() { DestroyAllChild(); }
    virtual void DestroyAll() {}
    virtual void DestroyAllChild() {}
};

}  // namespace Ovani
