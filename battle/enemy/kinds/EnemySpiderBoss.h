#pragma once
// The spider boss and its legs. Each leg is an enemy of its own in one of the groups after the
// boss's group and clings to the boss's leg locator for its slot until its turn skill makes it
// walk away. Once one has walked away, the boss arms a charged attack: at the end of a shot it
// asks the room (1061) to buff the legs that stay, waits for the next player's turn, turns to the
// front, charges while the ball is in play and fires its attack bullet when the charge is full.
// Killing every leg that stays cancels it, asked for again or not; a charge not full at the
// enemies' attack is asked for again. A boss that has left the field takes no more of it. The turn player's client alone sends the ask, says when the charge is full and when the
// attack is over (its own steps, 1084); every client runs each as it comes, so the charge's end
// and the attack's on a watcher follow the turn player's and not the watcher's own clock.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyChargeShooter.h"
#include "battle/enemy/EnemyExecActiveSkillBaseController.h"
#include "battle/enemy/EnemySpiderBossPorts.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/PoseChain.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "battle/enemy/kinds/KindFlags.h"
#include "framework/TimeController.h"
#include "net/ports/EnemyKindPorts.h"

namespace Ovani::Battle {

class EnemySpiderBossLegController;

enum class SpiderBossBits : int32_t {
    CheckStart = 1,
    ActiveAttack = 2,
    RequestWait = 4,
    NextTurnWait = 8,
    ActiveSkillAttackCancel = 16,
    ActiveSkillAttackCancelCheck = 32,
    ActiveSkillAttackForceCancel = 64,
    ExiseActiveSkillAttackBullet = 128,
    RotatingAttack = 256,
    FrontAttack = 512,
};
struct SpiderBossFlags : KindFlags<SpiderBossBits> {};

enum class SpiderBossLegBits : int32_t { SeparateLegSkill = 1, SeparatingBody = 2, SeparatedBody = 4, AddSpiderweb = 8, AddBuffEffect = 16 };
struct SpiderBossLegFlags : KindFlags<SpiderBossLegBits> {};

struct SpiderBossInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "spiderBossFlags";
    int32_t spiderBossFlags = 0, eventType = 0, activeSkillAnimeType = 0;
    Engine::Quaternion backupRotationAttack = Engine::Quaternion::identity();
    float rTimeAttack = 0.0f, rTimeUI = 0.0f, chargeRate = 0.0f;
    bool IsExistActiveSkillTime = false;
    float activeSkillTime = 0.0f, activeSkillTimer = 0.0f;
    bool IsExistDisappearTime = false;
    float disappearTime = 0.0f, disappearTimer = 0.0f;
    OVANI_RECORD(SpiderBossInterruptedData, Base<EnemyInterruptedData>(), Field("spiderBossFlags", &SpiderBossInterruptedData::spiderBossFlags),
                 Field("eventType", &SpiderBossInterruptedData::eventType),
                 Field("activeSkillAnimeType", &SpiderBossInterruptedData::activeSkillAnimeType),
                 Field("backupRotationAttack", &SpiderBossInterruptedData::backupRotationAttack),
                 Field("rTimeAttack", &SpiderBossInterruptedData::rTimeAttack), Field("rTimeUI", &SpiderBossInterruptedData::rTimeUI),
                 Field("chargeRate", &SpiderBossInterruptedData::chargeRate),
                 Field("IsExistActiveSkillTime", &SpiderBossInterruptedData::IsExistActiveSkillTime),
                 Field("activeSkillTime", &SpiderBossInterruptedData::activeSkillTime),
                 Field("activeSkillTimer", &SpiderBossInterruptedData::activeSkillTimer),
                 Field("IsExistDisappearTime", &SpiderBossInterruptedData::IsExistDisappearTime),
                 Field("disappearTime", &SpiderBossInterruptedData::disappearTime),
                 Field("disappearTimer", &SpiderBossInterruptedData::disappearTimer));
};

struct SpiderBossLegInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "spiderBossLegFlags";
    int32_t spiderBossLegFlags = 0;
    OVANI_RECORD(SpiderBossLegInterruptedData, Base<EnemyInterruptedData>(),
                 Field("spiderBossLegFlags", &SpiderBossLegInterruptedData::spiderBossLegFlags));
};

class EnemySpiderBossController final : public WithKindRecord<EnemyBaseController, SpiderBossInterruptedData>, public IEnemyChargeShooter, public IEnemySpiderBoss,
                                        public Network::Ports::IStageKindSteps {
public:
    static constexpr int32_t kObjectId = 181;
    static constexpr int32_t kAttackSkillId = 36;
    static constexpr const char* kTemplateAddress = "enemy/spiderboss";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static constexpr int32_t kMaxLegCount = 8;
    // The turn player's steps: the charge is full; the attack (fired or cancelled) is over.
    static constexpr int32_t kChargeFullStep = 1, kAttackEndStep = 2;
    // A charge is held short of full until the turn player's step says it is: the bullet fires
    // at a full one.
    static constexpr float kChargeShortOfFull = 0.999f;

    enum class EventType : int32_t { None = 0, Request = 1, RequestWait = 2, NextTurnWait = 3, RotationWait = 4, Charge = 5, Attack = 6, Wait = 7 };
    enum class ActiveSkillAnimeType : int32_t { None = 0, ChargeStart = 1, ChargeLoop = 2, Attack = 3 };
    using TimeController = Framework::Utility::TimeController;

    static const int32_t anim_appear, anim_damage, anim_dead, anim_dead_finish, anim_move, anim_skill, anim_wait, anim_attack,
        anim_attack02;

    SpiderBossFlags spiderBossFlags;
    EventType eventType = EventType::None;
    float activeSkillTime = 0.0f;
    std::optional<TimeController> activeSkillTimer;
    int32_t AttackRateMolecule = 1000, AttackRateDenominator = 1000;
    uint32_t activeTurnSkillTableID = 0;
    std::optional<std::vector<int32_t>> activeSkillBuffTargetGroupIndices;
    std::optional<std::vector<EnemySpiderBossLegController*>> spiderLegList;
    float chargeRate = 0.0f;
    std::optional<TimeController> disappearTimer;
    ActiveSkillAnimeType activeSkillAnimeType = ActiveSkillAnimeType::None;
    int32_t MaxLegCount = kMaxLegCount;
    Engine::Quaternion backupRotationAttack = Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    Engine::Quaternion targetRotationAttack = Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    float rTimeAttack = 0.0f, rTimeUI = 0.0f;
    // Attack bullets made, counted for the traces.
    int32_t attackBullets = 0;

    // Whether all the given bits are set; sets or clears them.
    bool IsSpiderBossFlags(SpiderBossBits b) const { return spiderBossFlags.Is(b); }
    void SettingSpiderBossFlags(SpiderBossBits b, bool isFlagON) { spiderBossFlags.Setting(b, isFlagON); }
    bool IsUseActiveSkillAttack() const { return activeTurnSkillTableID != 0; }
    // The locator (bone) of the leg slot of that group, or null for a group that has no slot.
    Engine::Transform* GetLocator(int32_t groupIndex) const;
    bool IsRightLeg(int32_t groupIndex) const;
    void AddLegList(EnemySpiderBossLegController* leg);
    void RemoveLegList(EnemySpiderBossLegController* leg);
    // The attack bullet's damage: attack × rate, in 64 bits and clamped to the int range.
    int32_t AttackBulletDamage() const;

    // IEnemySpiderBoss
    void SkillAttack(const EnemySpiderBossAttackParam& param) override;
    // IStageKindSteps: the turn player's step, on every client.
    bool ApplyStep(int32_t step, const Engine::Vector3& position) override;
    // IEnemyChargeShooter
    float ChargeRate() const override { return chargeRate; }
    bool IsChargeCancel() const override { return IsSpiderBossFlags(SpiderBossBits::ActiveSkillAttackCancel); }
    Engine::Vector3 AttackLocatorPosition() const override;
    Engine::Vector3 ShooterEulerAngles() const override;
    bool IsDownOrDisappearing() const override { return life == 0 || IsLifeZero() || IsDown(); }
    void SetIsExiseActiveSkillAttackBullet(bool exists) override { spiderBossFlags.Setting(SpiderBossBits::ExiseActiveSkillAttackBullet, exists); }

    int32_t GetWaitAnimeNameHash(int32_t) const override { return anim_wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return anim_damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return anim_dead; }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return anim_dead_finish; }
    void Wait() override;
    void Event() override;
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void EmitReviveEffect(const Engine::Vector3&) override {}
    void LateUpdateObject(float deltaTime) override;
    void FillKindRecord(SpiderBossInterruptedData& record) override;
    void SetInterruptedData() override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    std::string DigestState() const override;
    ObjectState BarrierState() const override;
    int32_t BarrierFlags() const override;
    void OnDestroy() override;
    // Back to the pool (on a client where the room's removal met it on the field, from any step
    // of its attack): it hears the battle no more and lets its legs go.
    void Release() override;

    // The notices (public for the tests that stand in for the battle's states).
    void NotifyGameStateInitPlay();
    void NotifyGameStateExitPlay();
    void NotifyGameStateInitEnemyAttack();
    void NotifyGameStateExitPlayerChange();

protected:
    // Handed out again by the pool: no attack, legs or links of its last life, on every client
    // alike however that life ended there.
    void Initialize() override;
    void Start() override;
    void InitAppear() override;
    void InitMove() override;
    void InitWait() override;
    void InitDamage() override;
    void InitDead() override;
    void InitTurnAttack() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;

private:
    static void AddLegBones(Engine::SceneObject& body);
    static Engine::Transform* FindBone(const Engine::SceneObject& body, const std::string& name);
    void Configure();
    bool NoLegHoldsBoss() const;
    // Its legs' links to it end and its list empties (it leaves the pool's hands or the world).
    void LetLegsGo();
    // It has left the field (its wave over, or removed): its attack no longer goes on.
    bool HasLeft() const;
    // It has the charged attack and is still on the field: the battle's notices reach it.
    bool AttendsToItsAttack() const;
    // A leg has walked away and another still holds the boss: the attack is armed again.
    bool ArmsAgain() const;
    // What a barrier compares of the attack: its flags and step, and whether an attack whose end
    // the turn player has decided shows as ended.
    struct SharedAttack {
        SpiderBossFlags flags;
        EventType step = EventType::None;
        ActiveSkillAnimeType anime = ActiveSkillAnimeType::None;
        bool ended = false;
    };
    SharedAttack SharedView() const;
    bool IsPlaying() const;
    void CreateAttackBullet();
    // The attack's end: the boss back in its pose from before the turn to the front, no charge,
    // no cancel.
    void EndAttackPose();
    void ActiveSkillAttackEventExit();
    // The ask answered: the boss waits for the next player's turn, then turns to the front from
    // where it stands.
    void AwaitNextTurn();
    void StartCharge();
    void EndCharge();
    // On the turn player's client, sends `step` to every client, itself included (it takes it
    // at once).
    void SendStep(int32_t step);
    bool IsMyTurn() const;
    // The turn player's charge came full while this client was still turning to the front.
    bool chargeEndPending_ = false;
    void SetTimers(const SpiderBossInterruptedData& r);
    ChargeBoss::MomentHooks hooks_;
};

class EnemySpiderBossLegController final : public WithKindRecord<EnemyExecActiveSkillBaseController, SpiderBossLegInterruptedData>, public IEnemySpiderBossLeg {
public:
    static constexpr int32_t kObjectId = 248;
    static constexpr const char* kTemplateAddress = "enemy/spiderbossleg";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static constexpr int32_t kPlacementSkillId = 21;
    static constexpr EffectID kBuffEffect = static_cast<EffectID>(176);
    static constexpr SoundID kBuffSound = static_cast<SoundID>(50085);
    // A leg whose group has no slot on any boss gives up searching after this many frames.
    static constexpr int32_t kMaxLegSearchFrames = 90;
    static const int32_t anim_wait, anim_skill_fly;

    SpiderBossLegFlags spiderBossLegFlags;
    Network::Ports::IEffectItem* targetBuffEffectController = nullptr;
    EnemySpiderBossController* spiderBoss = nullptr;
    Engine::Transform* legLocatorTransform = nullptr;
    float regMoveRate = 0.0f;
    Engine::Vector3 startWorldPos, targetWorldPos;
    Engine::Quaternion startRotation = Engine::Quaternion::identity(), targetRotation = Engine::Quaternion::identity();
    bool IsAdjustLegPosAppear = false;
    Engine::Vector3 interruptedDataPos, interruptedDataScale{1.0f, 1.0f, 1.0f};
    Engine::Quaternion interruptedDataRotation = Engine::Quaternion::identity();
    // Frames the search for its boss has run, and frames it still waits for its layers.
    int32_t legSearchFrames = 0, legSearchWait = 0;
    bool legSearchGaveUp = false;

    bool Is(SpiderBossLegBits b) const { return spiderBossLegFlags.Is(b); }
    bool IsSeparateLegSkill() const override { return Is(SpiderBossLegBits::SeparateLegSkill); }
    bool IsSeparatedBody() const { return Is(SpiderBossLegBits::SeparatedBody); }
    bool SpiderBuffAdd(const EnemySpiderBossAttackParam& param) override;
    void GotoPosition(const Engine::Vector3& targetPos);
    void BuffEffectStop();
    void AdjustLegPosition();
    void AdjustLegPositionAopear();

    int32_t GetWaitAnimeNameHash(int32_t) const override { return 0; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return 0; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return 0; }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return 0; }
    void Appear() override;
    void Event() override;
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void LateUpdateObject(float deltaTime) override;
    void FillKindRecord(SpiderBossLegInterruptedData& record) override;
    void SetInterruptedData() override;
    std::string DigestState() const override;
    void OnDestroy() override;
    // Back to the pool: it leaves its boss's list and hears the battle no more.
    void Release() override;
    void NotifyBuffSign();
    // Its boss goes: the link and the bone it clung to go with it.
    void ForgetBoss();
    // A child hung on a leg is its web: the leg then carries the web's mark.
    void AddChild(ObjectBaseController* child) override;

protected:
    // Handed out again by the pool: no boss, bone, walk or flags of its last life.
    void Initialize() override;
    void Start() override;
    void UpdateAppear(float deltaTime) override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void InitDead() override;
    void InitDisAppear() override;

private:
    // The locator's world pose and the leg's seat in its parent's space, kept while the chains
    // they come from stand (a leg follows a bone that seldom moves): each is the engine's own
    // result for the same poses.
    struct LocatorPoseCache {
        PoseChain locator, legParent;
        Engine::Vector3 locatorAt, legAt, legLocal;
        Engine::Quaternion locatorRotation, legParentInverse;
    };
    LocatorPoseCache locatorPoses_;
    void StepLegSearch();
    void ReadLegSkill();
    bool legSkillRead_ = false;
    ChargeBoss::MomentHooks hooks_;
};

}  // namespace Ovani::Battle
