#pragma once
// The thunder boss and its followers. Follower groups, keyed by the table id of their supply
// skill, charge on a timer and send electricity to the boss; the boss's gauge (0..100) shows as
// five battery auras and as the battle screen's charge gauge. A full gauge calls a thunder onto
// the turn player's character; a thunder that could not run is stocked and fires by itself after
// the stock time of live play in a later shot.
//
// The turn player decides: the gauge, the update state and the followers' timers change only by
// its commands (room event 1077), which wait in a queue on the boss and are applied at the start
// of the boss's update, in arrival order, on every client alike. The supply and the thunder
// themselves are the enemy skill's routines, which the boss starts by naming one of its two in a
// turn action; a routine named joins the same queue, and each cycle's commands wait there for its
// routine on this client to have come as far as the turn player's had.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "engine/core/Cancellation.h"

namespace Ovani::Battle {

class EnemyTheThundererFollowerController;

enum class EnemyTheThundererBits : int32_t { PerformingThunder = 1, PlayElectricGaugeAnimation = 2 };
struct EnemyTheThundererFlags : KindFlags<EnemyTheThundererBits> {
    bool IsPerformingThunder() const { return Is(EnemyTheThundererBits::PerformingThunder); }
    bool IsPlayElectricGaugeAnimation() const { return Is(EnemyTheThundererBits::PlayElectricGaugeAnimation); }
};
enum class EnemyTheThundererFollowerBits : int32_t { ElectricSupplying = 1 };
struct EnemyTheThundererFollowerFlags : KindFlags<EnemyTheThundererFollowerBits> {
    bool IsElectricSupplying() const { return Is(EnemyTheThundererFollowerBits::ElectricSupplying); }
};

// The boss's resume record.
struct EnemyTheThundererInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "_updateState";
    int32_t _updateState = 0;
    int32_t _currentElectricGauge = 0;
    int32_t _currentReceiverIndex = 0;
    OVANI_RECORD(EnemyTheThundererInterruptedData, Base<EnemyInterruptedData>(),
                 Field("_updateState", &EnemyTheThundererInterruptedData::_updateState),
                 Field("_currentElectricGauge", &EnemyTheThundererInterruptedData::_currentElectricGauge),
                 Field("_currentReceiverIndex", &EnemyTheThundererInterruptedData::_currentReceiverIndex));
};
// A follower's: the length of its current charge countdown.
struct EnemyTheThundererFollowerInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "_supplyTimer";
    float _supplyTimer = 0.0f;
    OVANI_RECORD(EnemyTheThundererFollowerInterruptedData, Base<EnemyInterruptedData>(),
                 Field("_supplyTimer", &EnemyTheThundererFollowerInterruptedData::_supplyTimer));
};

class EnemyTheThundererController final : public WithKindRecord<ChargeKindBase, EnemyTheThundererInterruptedData>, public virtual Network::Ports::IEnemyTheThunderer {
public:
    static constexpr int32_t kObjectId = 150;
    static constexpr const char* kTemplateAddress = "enemy/thethunderer";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    static constexpr int32_t MaxReceiverCount = ChargeBoss::kMaxReceiverCount;
    static constexpr uint32_t DefaultThunderSkillTableID = 45;
    // The names of the enemy skill's two routines; the boss sends no other.
    enum class Routine : int32_t { SupplyAndThunder = 0, ThunderOnly = 1 };
    static constexpr const char* kRoutineNames[] = {"SupplyAndThunder", "ThunderOnly"};
    static const char* NameOf(Routine routine) { return kRoutineNames[static_cast<int32_t>(routine)]; }

    enum class UpdateState : int32_t { Normal = 0, ThunderStocked = 1 };
    enum class ThunderExecuteState : int32_t { NotEnoughPower = 0, Canceled = 1, Succeed = 2 };
    struct SupplyingInfo {
        bool isReceived = false;
    };

    EnemyTheThundererController();
    ~EnemyTheThundererController() override;

    uint32_t ThunderSkillTableID = DefaultThunderSkillTableID;
    uint32_t ThunderEnemyObstacleTableID = 0;
    float ThunderStockFireTime = 0.0f;
    float ThunderPowerMultiplier = 1.0f;
    std::optional<EnemyTimer> thunderStockTimer;
    ThunderExecuteState ThunderState = ThunderExecuteState::NotEnoughPower;
    // Tuning of the asset: the offsets of the root, receiver and battery locators.
    std::optional<Engine::Vector3> locatorRoot;
    std::array<std::optional<Engine::Vector3>, MaxReceiverCount> locatorReceives, locatorBatteries;
    float thunderDelayTimeInSec = 1.0f;
    EnemyTheThundererFlags flags;
    std::unique_ptr<Engine::CancellationTokenSource> ActiveAttackCancellationTokenSource;
    ChargeBoss::FollowerGroups dicSkillTableIdToFollowers;
    // Groups whose supply cycle runs, in the order their cycles began.
    std::vector<std::pair<uint32_t, SupplyingInfo>> nowSupplyingInfos;
    ChargeBoss::AuraSlots eftAuras;
    int32_t currentReceiverIndex = 0;
    int32_t currentElectricGauge = 0;
    int32_t MaxElectricGauge = 100;
    ChargeBoss::StrikeLock thunderLock;
    // What the turn player sent, in the order it came: its commands and the routines it named.
    // Each waits until this client's part of its cycle has come as far as the turn player's had
    // when it was sent (see `ConsumeEnemyRaijinThunderParams`).
    struct HeldThunderEvent {
        std::optional<EnemyRaijinThunderParam> command;
        // A routine named: started with the boss's attack token once it is its turn and the boss
        // has one (a routine that comes before this client's play has begun waits for it).
        std::function<void(const Engine::CancellationToken&)> start;
        // The follower group of its cycle; 0 for a stocked thunder's.
        uint32_t group = 0;
    };
    std::deque<HeldThunderEvent> receivedEnemyRaijinThunderParams;
    // The routines running on this client: the group each supplies (0 for a stocked thunder) and
    // whether it has sent its followers' electricity and waits for the Supply command.
    struct RunningRoutine {
        uint32_t run = 0;
        uint32_t group = 0;
        bool awaitsSupply = false;
    };
    std::vector<RunningRoutine> runningRoutines;
    uint32_t lastRoutineRun = 0;
    UpdateState updateStateTmp = UpdateState::Normal;
    int32_t currentElectricGaugeTmp = 0, currentReceiverIndexTmp = 0;

    int32_t TotalAttackPower() const override;
    float ThunderDelayTimeInSec() const { return thunderDelayTimeInSec; }
    int32_t CurrentElectricGauge() const { return currentElectricGauge; }

    // ----- what the routines and the room's event ask of the boss
    void AddEnemyRaijinThunderParam(const EnemyRaijinThunderParam& param) override;
    // The command (room event 1077) the turn player's routines send for this boss.
    static EnemyRaijinThunderParam CommandOf(const Engine::Guid& boss, EnemyRaijinThunderParam::Command command, uint32_t group,
                                             int32_t value, int32_t updateState = 0, float timer = 0.0f, int32_t thunderState = 0);
    // A routine the turn player named: started now when nothing it sent before waits and the boss
    // has its attack token, else kept in order behind what waits.
    void StartOrHoldRoutine(uint32_t group, std::function<void(const Engine::CancellationToken&)> start);
    // A routine's course on this client, as the held commands wait on it.
    uint32_t BeginRoutine(uint32_t group);
    void AwaitSupplyOf(uint32_t run);
    void EndRoutine(uint32_t run);
    // The live followers of the group, or none (logged) for an id that names no group.
    std::optional<std::vector<EnemyTheThundererFollowerController*>> GetFollowers(uint32_t enemySkillTableID) const;
    std::vector<EnemyTheThundererFollowerController*> GetAllFollowers() const;
    // The next receiver's world position; the index goes round the five.
    Engine::Vector3 GetNextReceiverXform();
    Engine::Vector3 GetRootXform() const;
    bool IsSystemPaused() const;
    bool IsAbleToAttack() const;
    bool IsThunderLocked() const { return thunderLock.IsLocked(); }
    // A token (not 0) when this call took the lock; 0 when another routine holds it.
    uint32_t TryLockThunder() { return thunderLock.TryLock(); }
    // Only the token's holder releases the lock; false for any other token.
    bool UnLockThunder(uint32_t token) { return thunderLock.Unlock(token); }
    bool IsReceivedElectricityFrom(uint32_t followerSkillTableId) const;
    bool IsFullElectricity() const { return currentElectricGauge >= MaxElectricGauge; }
    void CheckAndSyncState(UpdateState checkState, uint32_t followerSkillTableID);
    UpdateState GetUpdateState() const { return updateState; }
    void SetUpdateState(int32_t state);
    void StartThunder();
    void EndThunder();

    // ----- the boss's own steps
    void Init();
    // The followers of the manager grouped by their supply skill.
    void GroupFollowers();
    void ConsumeEnemyRaijinThunderParams();
    void SetElectricity(int32_t value);
    void StockThunder();
    void ResetStockThunderTimer();
    void UpdateAuraEffect();
    void PlayFlickeringElectricGaugeUI(bool isSetGaugeUI, int32_t currentGauge);
    void StopFlickeringElectricGaugeUI(bool isSetGaugeUI, int32_t currentGauge);
    const SupplyingInfo* SupplyInfoOf(uint32_t group) const;
    void AddFreshSupplyInfo(uint32_t group);
    void FinishReceiveFrom(uint32_t group);
    // The turn actions that start the routines (sent on the turn player only).
    void ReceiveElectricityFrom(int32_t enemyGroupIndex, uint32_t group);
    void FireThunder(uint32_t skillTableID);
    // The turn actions sent, as "routine,boss,obstacle id" (what the room carried).
    int32_t routineRequests = 0;

    std::string DigestState() const override;
    void UpdateObject(float deltaTime) override;
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return anim_dead_finish; }
    void FillKindRecord(EnemyTheThundererInterruptedData& record) override;
    void SetInterruptedData() override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    void NotifyInterruptedFinishAppear() override;
    void Release() override;

    // Its clips besides the shared ones (`motions`).
    const int32_t anim_dead_finish, anim_thunder, anim_attack, anim_strong_attack;

protected:
    bool IsPerformingOwnMotion() const override { return flags.IsPerformingThunder(); }
    void SetUpFromRows() override;
    void Start() override;
    void InitDead() override;
    void InitTurnAttack() override;

public:
    void OnDestroy() override;
    // A device put in the background ends the routines it runs; it starts new ones under a new
    // source once it comes back.
    void OnApplicationPause(bool paused) override;

private:
    UpdateState updateState = UpdateState::Normal;
    void ApplyFinish(const EnemyRaijinThunderParam& p, bool isThunderOnly);
    void ApplyCommand(const EnemyRaijinThunderParam& p);
    bool Waits(const HeldThunderEvent& event) const;
    bool TakeHeld();
    void ShowGauge();
    const RunningRoutine* OldestRoutineOf(uint32_t group) const;
    void MakeSource();
    void CancelSource(const char* log);
    void Subscribe();
    void NotifyGameStateInitPlay();
    void NotifyGameStateExitPlay();
    void NotifyGameStateExitWaitNextTurn();
    void NotifyFinishAppear();
    void SendRoutine(Routine routine, uint32_t skillTableID, std::optional<int32_t> targetGroup);
};

class EnemyTheThundererFollowerController final : public WithKindRecord<ChargeKindBase, EnemyTheThundererFollowerInterruptedData> {
public:
    static constexpr int32_t kObjectId = 151;
    static constexpr const char* kTemplateAddress = "enemy/thethundererfollower";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static constexpr uint32_t DefaultSupplyElectricitySkillTableID = 30;

    enum class ElectricSupplyStatus : int32_t { NotStarted = 0, Started = 1, Canceled = 2, Succeed = 3 };
    enum class CancelDesc : int32_t { Invalid = 0, GameStateExitPlay = 1, ExitAttack = 2, Dead = 3, Destroy = 4, ApplicationPaused = 5 };

    EnemyTheThundererFollowerController();
    ~EnemyTheThundererFollowerController() override;

    std::optional<Engine::Vector3> locatorSend;
    std::optional<EnemyTimer> supplyTimer;
    uint32_t SupplyElectricitySkillTableID = DefaultSupplyElectricitySkillTableID;
    int32_t ElectricChargeAmount = 0;
    float ElectricChargeTimer = 0.0f;
    EnemyTheThundererFollowerFlags flags;
    ElectricSupplyStatus SupplyStatus = ElectricSupplyStatus::NotStarted;
    std::unique_ptr<Engine::CancellationTokenSource> ActiveAttackCancellationTokenSource;
    CancelDesc ActiveAttackCancelDescription = CancelDesc::Invalid;
    // The countdown a resumed record gave; none (a record of another kind, or a value out of
    // range) leaves the master's.
    std::optional<float> supplyTimerTmp;

    void Init();
    // The group it supplies with: its first active attack's skill (its set-up may come after the
    // boss groups it), else `SupplyElectricitySkillTableID`.
    uint32_t GroupSkillTableID() const;
    bool IsAbleToAttack() const;
    bool IsPreparedSupplyElectricity() const { return IsState(ObjectState::Attack); }
    Engine::Vector3 GetElectricSendXform() const;
    void StartElectricSupply();
    void EndElectricSupply();
    // Advances the countdown while the follower may attack; true in the update it ends and at
    // every later one until a restart (the routine, not the countdown, has it attack).
    bool UpdateSupplyTimer(float deltaTime);
    void ResetSupplyElectricityTimer(float timer);

    std::string DigestState() const override;
    void FillKindRecord(EnemyTheThundererFollowerInterruptedData& record) override;
    void SetInterruptedData() override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    void Release() override;

    const int32_t anim_electricSupply, anim_attack;

protected:
    bool IsPerformingOwnMotion() const override { return flags.IsElectricSupplying(); }
    void SetUpFromRows() override;
    void Start() override;
    void InitDead() override;
    void InitTurnAttack() override;
    void InitAttack() override;
    void ExitAttack() override;

public:
    void OnDestroy() override;
    // As the boss's: a device put in the background ends its supply.
    void OnApplicationPause(bool paused) override;

private:
    void MakeSource();
    void CancelSource(CancelDesc why, const char* log);
    void NotifyGameStateInitPlay();
    void NotifyGameStateExitPlay();
};

}  // namespace Ovani::Battle
