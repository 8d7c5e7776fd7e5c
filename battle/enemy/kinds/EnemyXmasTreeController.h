#pragma once
// The tree boss: it owns a charge gauge (0..100000) that the present boxes fill and that the
// battle screen shows as its charge gauge. A full gauge heals the tree with its big skill, at once
// during live play, else after a delay from the end of the next player change.
//
// The gauge changes only through the room (1078): the client that started a box's charge computes
// the new value and sends it as the charge starts, while it surely holds the turn (the charge flies
// on, and the turn may pass before it lands); every client, the sender included, applies it in
// arrival order. The sender also keeps the value it sent last until it comes back, so that a second
// charge within one round trip adds to the first instead of overwriting it.
//
// A full gauge arriving makes the heal due, on every client at one place of the room's order; only
// the turn player's client then starts it. The life the heal gives back comes through the room too
// (the kind's step, 1084), so that it falls among the hits in the same order everywhere; it and
// the empty gauge are sent as the heal starts, by the client that started it, for the same reason
// as the charge's gauge: the turn may pass while the heal plays.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/KindAssets.h"

#include "battle/enemy/EnemyExecCountDownActiveSkillBaseController.h"
#include "net/ports/EnemyKindPorts.h"
#include "net/ports/EnemyPorts.h"

namespace Ovani::Battle {

struct XmasTreeInterruptedData : CountDownExecActiveSkillEnemyInterruptedData {
    static constexpr const char* kKindKey = "isImmediateExecutionSkill";
    int32_t gauge = 0;
    bool isReadyExecActiveSkill = false;
    bool isImmediateExecutionSkill = false;
    // Seconds the deferred heal's delay has run (0 without one).
    float time = 0.0f;
    OVANI_RECORD(XmasTreeInterruptedData, Base<CountDownExecActiveSkillEnemyInterruptedData>(),
                 Field("gauge", &XmasTreeInterruptedData::gauge),
                 Field("isReadyExecActiveSkill", &XmasTreeInterruptedData::isReadyExecActiveSkill),
                 Field("isImmediateExecutionSkill", &XmasTreeInterruptedData::isImmediateExecutionSkill),
                 Field("time", &XmasTreeInterruptedData::time));
};

class EnemyXmasTreeController final : public WithKindRecord<EnemyExecCountDownActiveSkillBaseController, XmasTreeInterruptedData>,
                                      public virtual Network::Ports::IEnemyXmasTree,
                                      public Network::Ports::IStageKindSteps {
public:
    static constexpr int32_t kObjectId = 288;
    static constexpr int32_t kHighObjectId = 290;
    static constexpr const char* kTemplateAddress = "enemy/xmastree";
    static constexpr const char* kHighTemplateAddress = "enemy/highxmastree";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static Engine::SceneObject* BuildHighTemplate(Engine::Scene& scene);

    static constexpr int32_t MaxGaugeValue = 100000;
    static constexpr int32_t kHealSkillId = 45;   // XmasTreeHeal
    static constexpr int32_t kChargeSkillId = 44; // XmasTreeCharge
    // The kind's step (1084) that gives the heal's life back.
    static constexpr int32_t kHealStep = 1;

    // The life a heal rate gives back: (rate / 1000) percent of the maximum, each division
    // truncating, in 64 bits and saturated (a rate below 1000 gives nothing).
    static int32_t HealAmount(int32_t healRate, int32_t maxLife);

    // Tuning of the asset.
    Engine::Vector3 endChargeEffectRoot{0.0f, 2.0f, 0.0f};
    float chargeImpactEffectSize = 3.0f;
    float startHealEffectSize = 5.0f;

    int32_t gaugeValue = 0;
    // What the turn player sent last and has not seen come back (none elsewhere).
    std::optional<int32_t> pendingGaugeValue;
    Network::Ports::IEffectItem* chargeEffect = nullptr;
    float delayExecTime = 0.0f;
    // Param1 of the heal's row: the percent of the maximum life it gives back, times 1000.
    int32_t healRate = 0;
    bool isReadyExecActiveSkill = false;
    bool isImmediateExecutionSkill = false;
    std::optional<TimeController> delayTimer;

    const char* AnimObjectName() const;
    // The hash of "anm_<asset><suffix>" (suffix a string literal).
    int32_t Anim(const char* suffix) const;
    Engine::Vector3 EndChargeEffectRoot() const;
    float StartHealEffectSizeRate() const { return startHealEffectSize; }
    // The gauge the next charge and the heal test start from: the pending value where there is one.
    int32_t CurrentGauge() const { return pendingGaugeValue.value_or(gaugeValue); }

    // A box's charge on the client that started it: the raised gauge goes to the room (nothing
    // while the heal plays, nothing on a full gauge).
    void ChageGauge(int32_t chargeValue);
    // The charge landing, on every client: its impact (the gauge came through the room).
    void ShowChargeArrival();
    void SendGaugeValue(int32_t value);
    void SetGaugeValue(int32_t value) override;
    // The turn player's client starts a due heal during live play.
    void TryExecHealSkill();
    // The heal's pose and its end: the tree takes its attack state unless its turn attack plays
    // (the enemy turn waits for that one), and leaves it only if it is still in it.
    void BeginHeal();
    void EndHeal();
    bool IsHealing() const { return isHealing_; }
    // On the client that started the heal: the life it gives back, through the room.
    void SendHeal();
    bool ApplyStep(int32_t step, const Engine::Vector3& position) override;
    // The heal's pose plays on each client's own clock: it is compared as the wait it ends in.
    ObjectState BarrierState() const override;
    void SetSkillInfoParameter();
    void SetParameter();

    int32_t GetWaitAnimeNameHash(int32_t) const override { return Anim("_wait"); }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return Anim("_damage"); }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return Anim("_dead"); }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return Anim("_dead_finish"); }

    void NotifyGameStateExitPlayerChange() override;
    void NotifyGameStateInitPlay() override;
    void ExecActiveSkillResetParam() override;
    void UpdateObject(float deltaTime) override;
    void FillKindRecord(XmasTreeInterruptedData& record) override;
    void SetInterruptedData() override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    std::string DigestState() const override;

protected:
    void Start() override;
    void InitAppear() override;
    void InitWait() override;
    void InitMove() override;
    void InitAttack() override;
    void InitDamage() override;
    void InitDead() override;
    void InitTurnAttack() override;
    void OnDestroy() override;

private:
    void ClearHealState();
    void ShowGauge(int32_t value) const;
    void ShowChargeImpact();
    // Its rows were read (at its appearance, or at its first frame for one a formation placed).
    bool isSetUp_ = false;
    // Its heal plays on this client (from its start to its ending steps).
    bool isHealing_ = false;
    // While the heal plays (or its pose stands), a charge is dropped and its landing not shown.
    bool HealPlays() const { return isHealing_ || IsState(ObjectState::Attack); }

private:
    KindAssets::ClipHashes clipHashes_;
};

}  // namespace Ovani::Battle
