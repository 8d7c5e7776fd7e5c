#pragma once
// The baku: a boss standing on a stack of flying saucers. It fires the lowest saucers at the
// current player character, summons a tea cup under a hat over a placeholder group, drinks a cup
// that has stood through a player change for an attack buff, and, once no saucer is left,
// charges a water beam that damage can cancel and that restacks its saucers.
//
// The skills are started on every client by the enemy-skill routines, which call the operations
// below with what the turn action carries (the seed of the cup choice included); only the turn
// player eliminates the placeholder's group, takes deck HP and makes the saucers again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "battle/enemy/kinds/KindAssets.h"
#include <vector>

#include "battle/enemy/EnemyDarumaHeadBaseController.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "framework/TimeController.h"
#include "net/room/events/EventRecords.h"

namespace Ovani::Battle {

class EnemyBakuSaucerController;
class EnemyBakuTeaCupController;

class EnemyBakuController final : public EnemyDarumaHeadBaseController {
public:
    static constexpr int32_t kObjectId = 279;
    static constexpr int32_t kHighObjectId = 282;
    static constexpr const char* kTemplateAddress = "enemy/baku";
    static constexpr const char* kHighTemplateAddress = "enemy/highbaku";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static Engine::SceneObject* BuildHighTemplate(Engine::Scene& scene);
    static constexpr int32_t kBigAttackSkillId = 40;  // BakuBigAttack
    static constexpr int32_t kEmptyObjectId = 115;    // the placeholder a cup is summoned over

    enum class AttackType : int32_t { None = 0, SaucerShot = 1, SummonTeaCup = 2, DrinkTea = 3, ActiveSkill = 4 };
    enum class SaucerShotState : int32_t { None = 0, Jump = 1, Shot = 2, Landing = 3 };
    enum class SummonTeaCupState : int32_t { None = 0, HatMoveBaseUp = 1, HatMoveCupDown = 2, HatMoveCupUp = 3, HatMoveDelay = 4, HatMoveBaseDown = 5 };
    enum class DrinkTeaState : int32_t { None = 0, Jump = 1, LookAtCup = 2, MoveToCup = 3, Drink = 4, Turning = 5, MoveToBack = 6, LookAtDefault = 7, Landing = 8 };

    // The part of the summoned hat's model painted in the boss's colour.
    static constexpr std::string_view kHatModelMeshName = "p_01";
    static constexpr float summonStTime = 0.5f, summonEdTime = 0.833f, drinkStTime = 0.5f, drinkAkTime = 1.5f,
                           drinkEdTime = 0.667f, shotStTime = 1.05f, shotEdTime = 0.45f;

    EnemyBakuController();

    // Tuning of the asset.
    float activeSkillEffectHideTime = 0.5f;
    Engine::Vector3 activeSkillRandingPosition{0.0f, 0.0f, -6.0f};
    float heightPosition = 10.0f;
    float moveEffHatTime = 0.16f;
    float moveEffHatDelayTime = 0.5f;
    float summonDelayTime = 0.2f;
    float moveToCupTime = 0.4f;
    float distanceLength = 2.25f;
    float jumpUpOffsetY = 1.0f;
    float lookTeaCupTime = 0.5f;
    float turningTime = 0.3f;
    float turningRaddius = 1.0f;
    float moveToBackTime = 0.3f;
    // Height profile 0..1 of the jump to the cup and of the turn and flight back.
    Engine::AnimationCurve moveYCurve;
    float shotSpeed = 0.5f;
    float shotDelayTime = 0.25f;
    float saucerEffectItemScale = 5.0f;
    float saucerMoveDownTime = 0.3f;

    Engine::Quaternion backupRotation;
    Engine::Vector3 defaultFrontRotation{0.0f, 180.0f, 0.0f};
    bool isUseActiveSkill = false;
    int32_t activeSkillCancelTakeDamage = 0;
    int32_t activeSkillCancelDamageLimit = 0;
    float activeSkillExecutionTime = 0.0f;
    Network::Ports::IEffectItem* activeSkillMuzzleEffect = nullptr;
    std::optional<Framework::Utility::TimeController> activeSkillHideEffectTimer;
    AttackType attackType = AttackType::None;
    Framework::Utility::TimeController attackTimer;
    Engine::Vector3 startPosition, endPosition;
    SummonTeaCupState summonTeaCupState = SummonTeaCupState::None;
    Network::Ports::IEffectItem* summonHat = nullptr;
    // The hat on its own model, painted in its attribute's colour as the hat it summons is.
    Engine::Ref<Engine::Renderer> hatRenderer;
    void InitAttributeMaterial() override;
    EnemyEliminationParam eliminationParam;
    Network::Ports::IEffectItem* summonSmokeEffect = nullptr;
    Engine::Vector3 summonTargetPosition;
    DrinkTeaState drinkTeaState = DrinkTeaState::None;
    std::vector<int32_t> targetCupGroupIndices;
    int32_t randomSeed = 0;
    int32_t addBuffRate = 0, addBuffEnableTurn = 0;
    Engine::Guid targetTeaCup;
    Engine::Quaternion startRotation, endRotation;
    Engine::Vector3 rotateAroundCenter;
    float aroundAngle = 0.0f, changeY = 0.0f, prevRate = 0.0f;
    SaucerShotState saucerShotState = SaucerShotState::None;
    Engine::RecycledFrames::Vector<Engine::Guid> shotList;
    int32_t shotCount = 0, attackRateParam = 0;

    // ----- what the skills' routines call, on every client
    using EnemyDarumaHeadBaseController::Attack;
    void Attack(int32_t shotCount, int32_t attackRateParam);
    void Attack(const EnemyEliminationParam& eliminationParam);
    void Attack(const std::vector<int32_t>& targetGroupIndices, int32_t randomSeed, int32_t addBuffRate, int32_t enableTurn);
    void Attack(AttackType attackType);
    // Turn skills asked for while another attack runs, in the order asked (see QueuedAttack).
    size_t QueuedAttackCount() const { return queuedAttacks_.size(); }
    void EndActiveSkillMuzzleEffect();
    Engine::Vector3 ActiveSkillRandingPosition() const { return activeSkillRandingPosition; }
    // What the saucers use.
    void CreateSaucerHitEffect(const Engine::Vector3& pos);
    // The deck HP one saucer takes: rate thousandths of the attack, computed wide and clamped.
    int32_t SaucerPower() const;
    // The saucers of the stack, top first, and the cup being drunk (none once it is gone).
    // In recycled storage: asked at each saucer shot and each frame of its landing.
    Engine::RecycledFrames::Vector<EnemyBakuSaucerController*> Saucers() const;
    EnemyBakuTeaCupController* TargetTeaCup() const;

    const char* AnimObjectName() const;
    int32_t CreateChildObjectID() const;
    EffectID CreateHatEffectID() const;
    // The hash of "anm_<asset><suffix>" (suffix a string literal).
    int32_t Anim(const char* suffix) const;
    void SetSkillInfoParameter();

    int32_t GetWaitAnimeNameHash(int32_t) const override { return Anim("_wait"); }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return Anim("_damage"); }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return Anim("_dead"); }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return Anim("_dead_finish"); }
    void PlayWaitMotion() override;
    void Wait() override;
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    using EnemyDarumaHeadBaseController::RandaDamage;
    void RandaDamage(int32_t damage, const Engine::Vector3& force, bool isChangeState) override;
    void DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) override;
    void OnTurnAttack(int32_t index, bool isDeckHPAttack, bool isStrongAttack, bool isTurnAttackChenge) override;
    void Reappear() override;
    void NotifyGameStateExitPlayerChange() override;
    void ExecActiveSkillResetParam() override;
    void HideActiveSkillAnyEffect() override;
    void ResumeChargeEffectScale(float rate) override;
    void UpdateObject(float deltaTime) override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    std::string DigestState() const override;

protected:
    void Start() override;
    void InitAppear() override;
    void InitWait() override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
    void ExitAttack() override;
    void InitDamage() override;
    void InitDead() override;
    void InitTurnAttack() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void ExitEvent() override;
    void InitReappear() override;
    void UpdateReappear(float deltaTime) override;
    void ExitReappear() override;
    void OnDestroy() override;
    // Back to the pool (on a client where the room's removal met it in the middle of an attack,
    // or at its departure): its queued attacks and effects go, as when it is destroyed.
    void Release() override;
    // Handed out again by the pool: no attack, stack record or set-up of its last life, on every
    // client alike however that life ended there.
    void Initialize() override;

private:
    // One skill's call with what it carries. Two turn skills of one priority group reach the
    // boss in one step of the enemies' turn: the second waits until the first has ended and then
    // plays whole, rather than taking over the attack state the first still runs (which left the
    // first's saucers unfired and its mark held until the turn gave up on it). The big attack
    // never waits (its routine holds the field paused for its motion), and its motion, which
    // stays on once the beam is over, is no skill to wait for.
    struct QueuedAttack {
        AttackType type = AttackType::None;
        int32_t shotCount = 0, attackRateParam = 0;
        EnemyEliminationParam eliminationParam;
        std::vector<int32_t> targetCupGroupIndices;
        int32_t randomSeed = 0, addBuffRate = 0, addBuffEnableTurn = 0;
        // False for a call of the type alone, which keeps what is stored.
        bool carriesParams = true;
    };
    void RequestAttack(QueuedAttack attack);
    void StartAttack(const QueuedAttack& attack);
    void StoreParams(const QueuedAttack& attack);
    // Starts the next waiting skill once the boss waits again; drops them all (and their marks)
    // once it can attack no more.
    void UpdateQueuedAttacks();
    void DropQueuedAttacks();
    bool IsQueued(AttackType type) const;
    void PlayClip(const char* suffix, bool blend);
    void StartSaucerShot();
    void UpdateSaucerShot(float rate, float deltaTime);
    void StartSummonTeaCup();
    void UpdateSummonTeaCup(float rate);
    void StartDrinkTea();
    void UpdateDrinkTea(float rate);
    float CurveY(float t) const { return moveYCurve.Evaluate(t); }
    void KillEffect(Network::Ports::IEffectItem*& item);
    std::vector<QueuedAttack> queuedAttacks_;
    // A charge cancelled by damage plays its damage motion out before the boss waits again, on
    // each client's own clock, so a later hit reaches one client while the motion still plays and
    // another after it has ended. Such a hit ends the cancelled charge at once and lands as on a
    // waiting boss on every client: it neither adds to the charge's count nor is kept from the
    // damage state by a charge that is over.
    void EndCancelledCharge();
    // The big attack's beam between its firing and its start. The turn action fires it on every
    // client in the room's order, but its routine begins the beam only once the darkening is
    // over, on each client's own clock. The turn player's field stands still from the firing to
    // the routine's end, so a hit that finds the beam fired and not yet begun was sent after the
    // turn player's beam had begun (a client that hears the room late gets the firing and the
    // hits that followed the beam at once): the beam begins there and the hit lands on it, as it
    // did on the turn player's boss, instead of on a charge that boss had already left.
    void BeginFiredBeam();
    // What every hit does first, whichever way it lands: the two above, where they apply.
    void MeetLateHit();
    bool beamFired_ = false;
    // The beam begun so by a hit: the routine's own start of it is then none.
    bool beamBegunByHit_ = false;
    // The type of the attack being entered: the running one's exit still reads its own type.
    AttackType enteringAttackType_ = AttackType::None;
    bool entryReappear_ = false;
    bool isSetUp_ = false;

private:
    KindAssets::ClipHashes clipHashes_;
};

}  // namespace Ovani::Battle
