#pragma once
// The wind boss and its followers: the thunder boss's pattern with wind. Follower groups, keyed
// by the table id of their wind-send skill, charge on a timer and send wind; the boss's gauge
// (0..100) shows as auras; a full gauge raises a hurricane that carries the ball away and leaves
// an obstacle where it was; a hurricane that could not run is stocked and fires after the stock
// time of live play in a later shot.
//
// Unlike the thunder boss it keeps no command queue: every client moves its own gauge from its
// own run of the send routine, which all clients start from the same turn action. Those runs go
// by each client's own frames, so in a room the turn player's client settles each play's end:
// it builds the hurricane's obstacle for the room where its ball was struck, and, as its play
// ends, sends the gauge and update state it was left with as the boss's play-end step, which the
// other clients take as their play ends (or at once, when theirs has ended already).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "engine/core/Cancellation.h"
#include "net/ports/EnemyKindPorts.h"

namespace Ovani::Battle {

class EnemyTheAeolusFollowerController;

enum class EnemyTheAeolusBits : int32_t { PerformingHurricane = 1 };
struct EnemyTheAeolusFlags : KindFlags<EnemyTheAeolusBits> {
    bool IsPerformingHurricane() const { return Is(EnemyTheAeolusBits::PerformingHurricane); }
};
enum class EnemyTheAeolusFollowerBits : int32_t { WindSending = 1 };
struct EnemyTheAeolusFollowerFlags : KindFlags<EnemyTheAeolusFollowerBits> {
    bool IsWindSending() const { return Is(EnemyTheAeolusFollowerBits::WindSending); }
};

class EnemyTheAeolusController final : public ChargeKindBase, public Network::Ports::IStageKindSteps {
public:
    static constexpr int32_t kObjectId = 199;
    static constexpr const char* kTemplateAddress = "enemy/theaeolus";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    static constexpr int32_t MaxReceiverCount = ChargeBoss::kMaxReceiverCount;
    static constexpr uint32_t DefaultHurricaneSkillTableID = 159;
    // The names of the enemy skill's two routines; the boss sends no other.
    enum class Routine : int32_t { SendAndHurricane = 0, HurricaneOnly = 1 };
    static constexpr const char* kRoutineNames[] = {"SendAndHurricane", "HurricaneOnly"};
    static constexpr const char* NameOfSendAndHurricane = kRoutineNames[0];
    static constexpr const char* NameOfHurricaneOnly = kRoutineNames[1];
    static const char* NameOf(Routine routine) { return kRoutineNames[static_cast<int32_t>(routine)]; }

    enum class UpdateState : int32_t { Normal = 0, HurricaneStocked = 1 };

    EnemyTheAeolusController();
    ~EnemyTheAeolusController() override;

    uint32_t HurricaneSkillTableID = DefaultHurricaneSkillTableID;
    uint32_t HurricaneEnemyObstacleTableID = 0;
    float HurricaneStockFireTime = 0.0f;
    std::optional<EnemyTimer> hurricaneStockTimer;
    // Tuning of the asset: the aura point above which the hurricane forms, and the receivers,
    // where the wind arrives and the auras sit.
    std::optional<Engine::Vector3> locatorAura;
    std::array<std::optional<Engine::Vector3>, MaxReceiverCount> locatorReceives;
    EnemyTheAeolusFlags flags;
    std::unique_ptr<Engine::CancellationTokenSource> ActiveAttackCancellationTokenSource;
    ChargeBoss::FollowerGroups dicSkillTableIdToFollowers;
    // Groups whose send cycle runs (kept by the turn player, which starts the cycles).
    std::vector<uint32_t> nowSupplyingList;
    ChargeBoss::AuraSlots eftAuras;
    int32_t currentReceiverIndex = 0;
    int32_t currentWindGauge = 0;
    int32_t MaxWindGauge = 100;
    ChargeBoss::StrikeLock hurricaneLock;

    // ----- what the routines ask of the boss
    std::optional<std::vector<EnemyTheAeolusFollowerController*>> GetFollowers(uint32_t enemySkillTableID) const;
    Engine::Vector3 GetNextReceiverXform();
    Engine::Vector3 GetRootXform() const;
    bool IsAbleToAttack() const;
    // A token (not 0) when this call took the lock; 0 when another routine holds it.
    uint32_t TryLockHurricane() { return hurricaneLock.TryLock(); }
    // Only the token's holder releases the lock: a routine that did not take it cannot free it
    // while another's hurricane runs. False for any other token.
    bool UnlockHurricane(uint32_t token) { return hurricaneLock.Unlock(token); }
    bool IsHurricaneLocked() const { return hurricaneLock.IsLocked(); }
    bool IsFullWindPower() const { return currentWindGauge >= MaxWindGauge; }
    void SendWindPower(int32_t add);
    void ResetWindPower();
    void StockHurricane();
    void ResetStockHurricaneTimer();
    void StartHurricane();
    void EndHurricane();
    void EndSendAndHurricane(uint32_t sendWindSkillTableID);
    void EndHurricaneOnlySuccessfully() { updateState = UpdateState::Normal; }
    void CheckAndSyncUpdateState(UpdateState checkState);
    UpdateState GetUpdateState() const { return updateState; }

    // ----- the boss's own steps
    void GroupFollowers();
    void UpdateAuraEffect() { eftAuras.Update(*this, currentWindGauge, locatorReceives); }
    void ReceiveWindFrom(int32_t enemyGroupIndex, uint32_t skillTableID);
    void FireHurricane(uint32_t skillTableID);
    int32_t routineRequests = 0;

    // ----- the play's end in a room
    // The play-end step: kPlayEndStep + 2 × gauge + update state (0 normal, 1 stocked).
    static constexpr int32_t kPlayEndStep = 16;
    static constexpr int32_t PlayEndStepOf(int32_t gauge, UpdateState state) { return kPlayEndStep + 2 * gauge + static_cast<int32_t>(state); }
    // The turn player's client, in a room, tells the others what its play left the boss with; a
    // hurricane that the play's end settles sends it once settled (see the routine), so the boss
    // waits for it while one holds the lock.
    void SendPlayEnd();
    // The turn player's play-end step on another client: kept until this client's play ends,
    // taken at once when it has. False for a step that is no play end of this boss's.
    bool ApplyStep(int32_t step, const Engine::Vector3& position) override;
    // A routine's message reached this client before its play began: a play-end step that comes
    // before that play is kept for the play's end too.
    void AwaitPlay() { playAwaited_ = true; }

    std::string DigestState() const override;
    void UpdateObject(float deltaTime) override;
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return anim_dead_finish; }
    void Release() override;
    void OnDestroy() override;

    // Its clips besides the shared ones (`motions`); the charge release is never played.
    const int32_t anim_dead_finish, anim_skill, anim_charge_release;

protected:
    bool IsPerformingOwnMotion() const override { return flags.IsPerformingHurricane(); }
    // Kept as it is: the gauge is not reset here.
    void SetUpFromRows() override;
    void Start() override;
    void InitDead() override;

private:
    UpdateState updateState = UpdateState::Normal;
    // Between this client's play's start and end (or from a message of a play not yet begun),
    // and the turn player's step held till that end.
    bool inPlay_ = false, playAwaited_ = false;
    std::optional<int32_t> heldPlayEndStep_;
    void TakePlayEnd(int32_t gauge, UpdateState state);
    void MakeSource();
    void NotifyGameStateInitPlay();
    void NotifyGameStateExitPlay();
    void NotifyGameStateExitWaitNextTurn();
    void NotifyFinishAppear() { GroupFollowers(); }
    void SendRoutine(Routine routine, uint32_t skillTableID, std::optional<int32_t> targetGroup);
};

class EnemyTheAeolusFollowerController final : public ChargeKindBase {
public:
    static constexpr int32_t kObjectId = 200;
    static constexpr const char* kTemplateAddress = "enemy/theaeolusfollower";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static constexpr uint32_t DefaultSendWindSkillTableID = 163;

    EnemyTheAeolusFollowerController();
    ~EnemyTheAeolusFollowerController() override;

    std::optional<Engine::Vector3> locatorSend;
    std::optional<EnemyTimer> sendTimer;
    uint32_t SendWindSkillTableID = DefaultSendWindSkillTableID;
    int32_t WindChargeAmount = 0;
    float WindChargeTime = 0.0f;
    EnemyTheAeolusFollowerFlags flags;
    std::unique_ptr<Engine::CancellationTokenSource> ActiveAttackCancellationTokenSource;

    // The group it sends with: its first active attack's skill (its set-up may come after the
    // boss groups it), else `SendWindSkillTableID`.
    uint32_t GroupSkillTableID() const;
    bool IsAbleToAttack() const;
    bool IsPreparedSendWind() const { return IsState(ObjectState::Attack); }
    Engine::Vector3 GetWindSendXform() const;
    void StartWindSend() { flags.Set(EnemyTheAeolusFollowerBits::WindSending); }
    void EndWindSend();
    bool UpdateSendTimer(float deltaTime);
    void ResetSendWindTimer() { ChargeBoss::RestartTimer(sendTimer, WindChargeTime); }

    std::string DigestState() const override;
    void Release() override;
    void OnDestroy() override;

protected:
    bool IsPerformingOwnMotion() const override { return flags.IsWindSending(); }
    void SetUpFromRows() override;
    void Start() override;
    void InitDead() override;
    void InitAttack() override;
    void ExitAttack() override;

private:
    void MakeSource();
    void CancelSource(const char* log);
    void NotifyGameStateInitPlay();
    void NotifyGameStateExitPlay();
};

}  // namespace Ovani::Battle
