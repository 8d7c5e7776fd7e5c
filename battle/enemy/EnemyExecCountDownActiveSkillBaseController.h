#pragma once
// EnemyExecCountDownActiveSkillBaseController: the countdown every charging kind shares. A skill
// is reserved as the turn passes, the room shows the trigger sign (1074), the enemy charges in
// its Event state during the next shot while its material blinks from red to black faster and
// faster, and fires when the countdown ends. Damage can cancel the charge, the enemies' attack
// drops an unfinished one, and a running countdown survives a suspend.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "battle/enemy/EnemyExecActiveSkillBaseController.h"
#include "battle/enemy/EnemyKindRecords.h"
#include "engine/core/Cancellation.h"
#include "framework/TimeController.h"

namespace Ovani::Battle {

// The countdown's part of a suspend record.
struct CountDownExecActiveSkillEnemyInterruptedData : EnemyInterruptedData {
    bool isReservationOneTimeActiveSkill = false;
    // Seconds of the countdown already run (0 without a countdown).
    float activeExecTimer = 0.0f;
    int32_t blinkState = 0;
    OVANI_RECORD(CountDownExecActiveSkillEnemyInterruptedData, Base<EnemyInterruptedData>(),
                 Field("isReservationOneTimeActiveSkill", &CountDownExecActiveSkillEnemyInterruptedData::isReservationOneTimeActiveSkill),
                 Field("activeExecTimer", &CountDownExecActiveSkillEnemyInterruptedData::activeExecTimer),
                 Field("blinkState", &CountDownExecActiveSkillEnemyInterruptedData::blinkState));
};

class EnemyExecCountDownActiveSkillBaseController : public EnemyExecActiveSkillBaseController {
public:
    using TimeController = Framework::Utility::TimeController;
    // The sound and the sign effect of the charge.
    static constexpr SoundID kSignSound = static_cast<SoundID>(50085);
    static constexpr EffectID kSignEffect = static_cast<EffectID>(176);
    static constexpr int32_t kBlinkSteps = 3;

    std::optional<TimeController> countDownTimer;
    TimeController blinkTimer;
    int32_t state = 0;
    int32_t blinkSeparateCount = 1;
    float blinkTime = 0.0f;
    Network::Ports::IEffectItem* activeSkillSignEffect = nullptr;
    bool isReservationOneTimeActiveSkill = false;
    bool isReservationEveryTimeActiveSkill = false;
    bool isEnableActiveSkill = false;
    bool isActiveSkillCancel = false;
    float backupVolume = 1.0f;
    // The charge loop a kind started (0: none), and whether the union vorch muted it.
    uint64_t chargeLoopSound = 0;
    bool isChargeLoopMuted = false;
    // 0 red .. 1 black: the blink's share of the material colour.
    float materialBlackRate = 1.0f;
    std::unique_ptr<Engine::CancellationTokenSource> ActiveAttackCancellationTokenSource;
    // The record a resume read (none when the line was not of this kind).
    std::optional<CountDownExecActiveSkillEnemyInterruptedData> countDownInterruptedData;

    bool IsCountDouwnTimerFinish() const { return !countDownTimer || countDownTimer->IsFinish(); }
    bool HasReservation() const { return isReservationOneTimeActiveSkill || isReservationEveryTimeActiveSkill; }
    // Whether a hit lands on a running charge, the one kind of hit that counts toward its cancel.
    // Firing the big attack ends the charge on every client in the room's order, but the caster
    // leaves its charge state only once its darkening is over, on each client's own clock. The
    // turn player's field stands still from the firing to the attack's end, so a hit that finds
    // the charge state after the firing was sent after that end: it lands as on a caster whose
    // charge is spent, as it did on the turn player's, and counts toward nothing.
    bool IsChargeRunning() const { return IsState(ObjectState::Event) && isEnableActiveSkill && !isActiveSkillCancel; }
    // Whether a hit that asks for a damage reaction plays it now. A caster in its charge state
    // plays none. The big attack, from its firing to the end of its routine (the darkening in the
    // charge state, then the attack itself), runs on each client's own clock while the room's
    // hits come in the room's order, and the turn player's field stands still through it: a hit
    // that finds it running on a late client was sent after it had ended on the turn player's,
    // whose caster, waiting again, reacted. Such a hit keeps its reaction, played as the attack
    // ends on this client (PlayKeptReaction): every client shows it once the caster waits again,
    // in the same order, and none cuts into the attack's motion. (A charge's cancel motion also
    // runs on each client's own clock, but there a hit may have been sent during the turn
    // player's motion, which refuses its reaction, or after it: no client can tell which, so the
    // motion refuses reactions on every client, as the charge state does.)
    bool TakesDamageReaction(bool asked);
    bool HasKeptReaction() const { return reactionKept_; }
    // The big attack between its firing and the end of its routine on this client.
    void BeginFiredAttack() { firedAttackRunning_ = true; }
    void EndFiredAttack();
    // Also while its fired attack runs here. The attack runs on each client's own clock from the
    // room's firing, and the turn player's play cannot end during it (its field stands still):
    // a client that heard the firing late, with the play's end, would otherwise join the play's
    // barrier with its caster still in the attack (and the deck not yet struck), so the room
    // waits for its copy to end, as for a reaction.
    bool IsStillReacting() const override { return EnemyExecActiveSkillBaseController::IsStillReacting() || firedAttackRunning_; }
    // The cancel motion has played out: the charge is over and the caster waits again.
    void EndCancelMotion();
    // A multi-hit that reaches the caster while its big attack runs here was sent after that
    // attack had ended on the turn player's client, as a hit's reaction is: it begins as this
    // client's attack ends, instead of taking the caster out of its darkening or its attack.
    void RandaDamage(int32_t damage, const Engine::Vector3& force, bool isChangeState) override;
    using EnemyExecActiveSkillBaseController::RandaDamage;

    virtual void SetBlinkMaterialColor(float rate) { materialBlackRate = rate; }
    virtual void NotifyGameStateInitPlay();
    virtual void NotifyGameStateExitPlayerChange();
    virtual void NotifyGameStateInitEnemyActiveSkillTriggerSign();
    virtual void NotifyGameStateInitUnionVorchPerformance();
    virtual void NotifyGameStateExitUnionVorchPerformance();
    virtual void ExecActiveSkillResetParam();
    virtual void ExecDeadActiveSkillResetParam() {}
    virtual void CreateActiveSkillSignEffect();
    virtual void HideActiveSkillAnyEffect();
    virtual void ResumeInitEvent(float countDownTimerRate);
    virtual void ResumeChargeEffectScale(float /*countDownTimerRate*/) {}

    void ReservationActiveSkill(float executionTime);
    void InitCountDownAndBlinkMaterial(float time, int32_t separateCount);
    // Advances the countdown; the rate run (0..1). At most one blink step per call.
    float UpdateCountDownTimer(float deltaTime);
    void EndCountDownTimer();
    void NotifyGameStateInitEnemyAttack();
    void HideActiveSkillSignEffect();
    void DamageCancel();
    void RandDamageCancel();
    // A weak point's share of a hit, counted in `taken` toward the charge's cancel at `limit`, for
    // a boss whose weak point is an enemy of its own. A hit counts only on a running charge
    // (IsChargeRunning), a multi-hit's blow while the charge is on and not cancelled. A full count
    // cancels the charge; true when a hit's did, so that the kind plays its cancel motion, which it
    // ends with EndCancelMotion.
    bool CountWeakHitTowardCancel(int32_t& taken, int32_t limit, int32_t share, bool isRanda);
    void CreateActiveAttackCancellationTokenSource();
    void CancelActiveAttackCancellationTokenSource();
    void ResumeActiveSkillState(float execActiveSkillTime);
    // The kind's charge loop: started once, kept for the stops above.
    void StartChargeLoopSound(SoundID sound);

    void StackInterruptedData() override;
    void LoadInterruptedData(const std::string& originText) override;
    void SetInterruptedData() override;
    void ChangeInterruptedObjectState() override;
    void InitDamageColor(float duration) override;
    bool AppearsChildrenWithItself() const override { return true; }
    void UpdateObject(float deltaTime) override;
    void Release() override;
    std::string DigestState() const override;
    CountDownExecActiveSkillEnemyInterruptedData MakeCountDownInterruptedData() const;

protected:
    // The damage reaction kept for the end of the fired attack: the caster, waiting again, enters
    // its damage state. A kind whose reaction moves another enemy with it adds that one's.
    virtual void PlayKeptReaction();
    void Initialize() override;
    void Start() override;
    void OnDestroy() override;
    void InitAppear() override;
    void InitDead() override;

private:
    void Subscribe();
    void Unsubscribe();
    // Its parts that still have no state appear (they wait for it to appear first).
    void AppearWaitingParts();
    void StopChargeLoopSound();
    bool subscribed_ = false;
    bool firedAttackRunning_ = false;
    bool reactionKept_ = false;
    bool multiHitKept_ = false;
};

}  // namespace Ovani::Battle
