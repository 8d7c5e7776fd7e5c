#pragma once
// The wood boss's nut. A connected nut hangs in one of the boss's slots and cannot be hit; a
// dropped nut waits in its formation group under a placeholder until the boss drops it. Once on
// the field it releases poison after the next player change (bursting at the service shot, then
// taking deck HP once per whole second of play, sent by the turn player), or it is thrown at the
// player along an arc and explodes, taking deck HP.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/enemy/EnemyExecActiveSkillBaseController.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "engine/math/AnimationCurve.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

class EnemyWoodController;

// A nut's resume record: the poison's damage rate.
struct WoodNutsInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "damageRateParam";
    int32_t damageRateParam = 0;
    OVANI_RECORD(WoodNutsInterruptedData, Base<EnemyInterruptedData>(),
                 Field("damageRateParam", &WoodNutsInterruptedData::damageRateParam));
};

class EnemyWoodNutsController final : public WithKindRecord<EnemyExecActiveSkillBaseController, WoodNutsInterruptedData> {
public:
    static constexpr int32_t kObjectId = 256;
    static constexpr const char* kTemplateAddress = "enemy/woodnuts";
    static constexpr const char* kModel = "enm001003102";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static constexpr int32_t kPoisonReleaseSkill = 28;

    enum class NutsMode : int32_t { ConnectWood = 0, DropNuts = 1 };
    enum class ExplotionState : int32_t { None = 0, MotionStartWait = 1, ThrowWait = 2, Throw = 3, ExplotionWait = 4, End = 5 };
    struct Clips {
        int32_t skill, poisonRelease, connectWait, dropWait;
        Clips();
    };
    static const Clips& clips();

    float explotionTotalTime = 1.5f;
    float motionStartTime = 0.4f;
    float thowStartTime = 1.0f;
    float thowEndTime = 1.3f;
    float throwTopYPosition = 3.0f;
    float explotionScaleRate = 2.0f;
    // The flight's progress over its share of the throw (linear on the template); the nut
    // itself travels the arc.
    Engine::AnimationCurve throwCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    NutsMode mode = NutsMode::ConnectWood;
    float slipDamageTimer = 0.0f;
    int32_t slipCount = 0;
    int32_t damageRateParam = 0;
    EnemyWoodController* woodController = nullptr;
    Network::Ports::IEffectItem* poisonEffect = nullptr;
    bool isReservationActiveSkill = false;
    Network::Ports::IEffectItem* explotion = nullptr;
    Network::Ports::IEffectItem* nutsEffect = nullptr;
    ExplotionState attackState = ExplotionState::None;
    float attackTimer = 0.0f;
    Engine::Vector3 startPosition, centerPosition, targetFieldPosition;
    Engine::Quaternion startRotation, endRotation;
    int32_t explotionPower = 0;
    AttributeID explotionAttribute = AttributeID::None;
    // Poison ticks and explosions this client has seen, and deck damage it sent (tests, coverage).
    int32_t poisonTicks = 0, explosions = 0, sentDeckDamage = 0;

    bool IsDrop() const { return mode == NutsMode::DropNuts && life != 0; }
    void Attack(int32_t power, AttributeID woodAttribute);
    using EnemyExecActiveSkillBaseController::Event;
    void Event(int32_t param);

    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void Dead(int32_t damage, const Engine::Vector3& force) override;
    void PlayDeadSE() override;
    void PlayAppearSE(bool isBoss) override;
    void UpdateObject(float deltaTime) override;
    std::string DigestState() const override;
    void FillKindRecord(WoodNutsInterruptedData& record) override;
    bool KeepsKindRecord(WoodNutsInterruptedData& record) override { return record.objectID == kObjectId; }
    void SetInterruptedData() override;
    void ChangeInterruptedObjectState() override;
    void NotifyFinishedCreateObject() override;

protected:
    void Start() override;
    void OnDestroy() override;
    void InitAppear() override;
    void InitWait() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void ExitEvent() override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
    void ExitAttack() override;

private:
    void DecideMode();
    void SetUpOnField();
    void NotifyGameStateExitPlayerChange();
    // The burst: the poison's effect, sound and clip, and (unless the wood's own resume record
    // already holds it) one more poisoning nut on the wood's field.
    void StartPoisonRelease(bool countOnField = true);
    // The throw is over for the wood, however it ended: its count of nuts in flight drops once.
    void FinishThrow();
    // The turn player's client takes the deck HP; every client plays the sound.
    void TakeDeckHp(int32_t damage, AttributeID attribute, SoundID sound);
    Network::Ports::IEffectManager* Effects() const;
    ChargeBoss::MomentHooks hooks_;
    bool deferredResume_ = false;
    // Whether this poisoning has burst (counted on the wood's field), and the enemy manager's count
    // of play starts as it began.
    bool poisonReleased_ = false;
    int playStartsAtEvent_ = 0;
};

}  // namespace Ovani::Battle
