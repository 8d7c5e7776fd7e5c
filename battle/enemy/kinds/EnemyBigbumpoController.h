#pragma once
// The big bumpo: once the players have dealt it more than a set share of its maximum life it
// answers every turn with a charged attack: after the trigger sign it turns to face the players,
// charges for `activeSkillTime` seconds of the turn player's live ball play and fires the big-bumpo attack bullet,
// which reads its charge rate and cancel mark every frame. A charge not full when the enemy
// attack begins is cancelled and the whole cycle repeats on the next turn.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/EnemyBigBumpoSkill.h"
#include "battle/enemy/EnemyChargeShooter.h"
#include "battle/enemy/EnemyExecActiveSkillBaseController.h"
#include "battle/enemy/EnemyTimer.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "battle/enemy/kinds/KindFlags.h"
#include "battle/field/InterruptedRecords.h"
#include "engine/math/Quaternion.h"
#include "net/ports/EnemyKindPorts.h"

namespace Network::Ports {
class IEffectItem;
}

namespace Ovani::Battle {

enum class BigbumpoFlag : int32_t {
    CheckStart = 1,
    ActiveAttack = 2,
    RequestWait = 4,
    NextTurnWait = 8,
    ChargeCancel = 16,
    RotatingAttack = 32,
    FrontAttack = 64,
    LifeGaugeRateMarkerOFF = 128,
};
struct BigbumpoFlags : KindFlags<BigbumpoFlag> {
    bool IsCheckStart() const { return Is(BigbumpoFlag::CheckStart); }
    bool IsActiveAttack() const { return Is(BigbumpoFlag::ActiveAttack); }
    bool IsRequestWait() const { return Is(BigbumpoFlag::RequestWait); }
    bool IsNextTurnWait() const { return Is(BigbumpoFlag::NextTurnWait); }
    bool IsChargeCancel() const { return Is(BigbumpoFlag::ChargeCancel); }
    bool IsRotatingAttack() const { return Is(BigbumpoFlag::RotatingAttack); }
    bool IsFrontAttack() const { return Is(BigbumpoFlag::FrontAttack); }
    bool IsLifeGaugeRateMarkerOFF() const { return Is(BigbumpoFlag::LifeGaugeRateMarkerOFF); }
};

// Its resume record. The damage counted towards arming is not in it: a resumed big bumpo counts
// again from the life it resumes with.
struct BigbumpoInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "bigbumpoFlags";
    int32_t bigbumpoFlags = 0;
    int32_t eventType = 0;
    int32_t activeSkillAnimeType = 0;
    std::vector<float> backupRotationAttack{1, 0, 0, 0};  // w, x, y, z
    float rTimeAttack = 0.0f, rTimeUI = 0.0f, chargeRate = 0.0f;
    bool IsExistActiveSkillTime = false;
    float activeSkillTime = 0.0f, activeSkillTimer = 0.0f;
    bool IsExistDisappearTime = false;
    float disappearTime = 0.0f, disappearTimer = 0.0f;
    OVANI_RECORD(BigbumpoInterruptedData, Base<EnemyInterruptedData>(), Field("bigbumpoFlags", &BigbumpoInterruptedData::bigbumpoFlags),
                 Field("eventType", &BigbumpoInterruptedData::eventType),
                 Field("activeSkillAnimeType", &BigbumpoInterruptedData::activeSkillAnimeType),
                 Field("backupRotationAttack", &BigbumpoInterruptedData::backupRotationAttack),
                 Field("rTimeAttack", &BigbumpoInterruptedData::rTimeAttack), Field("rTimeUI", &BigbumpoInterruptedData::rTimeUI),
                 Field("chargeRate", &BigbumpoInterruptedData::chargeRate),
                 Field("IsExistActiveSkillTime", &BigbumpoInterruptedData::IsExistActiveSkillTime),
                 Field("activeSkillTime", &BigbumpoInterruptedData::activeSkillTime),
                 Field("activeSkillTimer", &BigbumpoInterruptedData::activeSkillTimer),
                 Field("IsExistDisappearTime", &BigbumpoInterruptedData::IsExistDisappearTime),
                 Field("disappearTime", &BigbumpoInterruptedData::disappearTime),
                 Field("disappearTimer", &BigbumpoInterruptedData::disappearTimer));
};

class EnemyBigbumpoController final : public WithKindRecord<EnemyExecActiveSkillBaseController, BigbumpoInterruptedData>,
                                      public IEnemyChargeShooter,
                                      public IEnemyBigBumpoSkill,
                                      public Network::Ports::IStageKindSteps {
public:
    static constexpr int32_t kObjectId = 110;
    static constexpr const char* kTemplateAddress = "enemy/bigbumpo";
    static constexpr const char* kModel = "enm001000104";
    static constexpr int32_t kBigBumpoAttackSkillId = 29;
    static constexpr SoundID se_enemy_active_skill_aura = static_cast<SoundID>(50085);
    static constexpr EffectID EnemyActiveSkillTriggerSign = static_cast<EffectID>(176);
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    enum class EventType : int32_t {
        None = 0, Request = 1, RequestWait = 2, NextTurnWait = 3, RotationWait = 4, UIWait = 5, Charge = 6, Attack = 7, Wait = 8
    };
    enum class ActiveSkillAnimeType : int32_t { None = 0, ChargeStart = 1, ChargeLoop = 2, Attack = 3 };
    struct Clips {
        int32_t anim_appear, anim_damage, anim_dead, anim_move, anim_wait, anim_attack, anim_attack02, anim_active01, anim_active02,
            anim_active03;
        Clips();
    };
    static const Clips& clips();

    BigbumpoFlags bigbumpoFlags;
    // Whether all the given bits are set; sets or clears them.
    bool IsBigbumpoFlags(BigbumpoFlag flags) const { return bigbumpoFlags.Is(flags); }
    void SettingBigbumpoFlags(BigbumpoFlag flags, bool isFlagON) { bigbumpoFlags.Setting(flags, isFlagON); }
    int32_t diffDamageMax = 0;
    int64_t diffDamage = 0;
    int32_t oldLife = 0;
    EventType eventType = EventType::None;
    float activeSkillTime = 0.0f;
    std::optional<EnemyTimer> activeSkillTimer;
    int32_t AttackRateMolecule = 1000;
    int32_t AttackRateDenominator = 1000;
    uint32_t activeTurnSkillTableID = 0;
    int32_t activeTurnSkillHpBarRate = 0;
    float chargeRate = 0.0f;
    std::optional<EnemyTimer> disappearTimer;
    Network::Ports::IEffectItem* bumpoAttackEffectController = nullptr;
    ActiveSkillAnimeType activeSkillAnimeType = ActiveSkillAnimeType::None;
    Engine::Quaternion backupRotationAttack = Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    Engine::Quaternion targetRotationAttack = Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    float rTimeAttack = 0.0f;
    float rTimeUI = 0.0f;
    // Attack bullets asked for (for the tests and the coverage).
    int32_t bulletRequests = 0;

    bool IsUseActiveSkillAttack() const { return activeTurnSkillTableID != 0; }
    // The bullet's power: attack × molecule / denominator, wide and clamped to the int range (a
    // denominator of 0 leaves the attack as it is).
    int32_t BulletPower() const;

    // ----- what the attack bullet reads
    float ChargeRate() const override { return chargeRate; }
    bool IsChargeCancel() const override { return bigbumpoFlags.IsChargeCancel(); }
    Engine::Vector3 AttackLocatorPosition() const override { return GetLocatorPosition(LocatorType::Attack); }
    Engine::Vector3 ShooterEulerAngles() const override;
    bool IsDownOrDisappearing() const override;
    void SetIsExiseActiveSkillAttackBullet(bool) override {}

    void SkillAttack(const EnemyBigBumpoAttackParam& param) override;

    // The charge's end: the frames of live play that fill it differ from client to client, so the
    // turn player's copy ends it for all (room event 1084, step 1); until then a copy's charge
    // stays short of full.
    static constexpr int32_t kChargeFullStep = 1;
    static constexpr float kChargeShortOfFull = 0.999f;
    // The arming: each copy counts the life lost, but a watcher's hits and heals arrive bunched
    // by the relay (a hit and its heal in one frame on one client, in two on another), so a
    // per-frame test of the count could arm one copy and not the other. The turn player's copy
    // alone tests it, arms and sends this step; the other copies arm as it reaches them.
    static constexpr int32_t kArmStep = 2;
    bool ApplyStep(int32_t step, const Engine::Vector3& position) override;

    // ----- the game-state moments it follows (while it has a charged attack)
    void NotifyGameStateInitPlay();
    void NotifyGameStateExitPlay();
    void NotifyGameStateInitEnemyAttack();
    void NotifyGameStateExitPlayerChange();
    void NotifyGameStateInitEnemyActiveSkillTriggerSign();

    void Event() override;
    void Wait() override;
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void InitTurnAttack() override;
    void LateUpdateObject(float deltaTime) override;
    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips().anim_wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return clips().anim_damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips().anim_dead; }
    std::string DigestState() const override;
    void FillKindRecord(BigbumpoInterruptedData& record) override;
    void SetInterruptedData() override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    void OnDestroy() override;

protected:
    void Start() override;
    void InitAppear() override;
    void InitDisAppear() override;
    void InitMove() override;
    void InitWait() override;
    void InitDamage() override;
    void InitDead() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;

private:
    void InitActiveAttackInfos();
    // One step of the request: to RequestWait, then (unless held) to NextTurnWait.
    void StepRequest();
    void ActiveSkillAttackEventExit();
    void ResetActiveSkillParam();
    void StartEffectActiveSkillTriggerSign();
    void BumpoAttackEffectStop();
    void CreateAttackBullet();
    void SetRotation(const Engine::Quaternion& q);
    Engine::Quaternion Rotation() const;
    bool IsPlayState() const;
    // The charge ends full and the attack begins, as the room's step delivers it.
    void EndCharge();
    bool ApplyArmStep();
    // The turn player's end of the charge reached this copy before its charge began.
    bool chargeEndPending_ = false;
    bool isSetUp_ = false;
    ChargeBoss::MomentHooks hooks_;
};

}  // namespace Ovani::Battle
