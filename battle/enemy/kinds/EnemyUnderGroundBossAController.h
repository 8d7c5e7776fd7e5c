#pragma once
// The underground boss: once it has taken more than its share of its maximum life (Param1 in
// 1/100000, else 10 %) since it last came up, the turn player sends the sink (room event 1062,
// with the life it has then) at its next wait. Every client then takes that life and opens a 5 s
// invincibility window; the turn player's copy plays the sinking (0.7 s) and takes the boss's own
// group off the field (room event 1059). It rises out of a new hole when its group comes back.
// A hole effect under it grows while it rises and shrinks while it is gone.
//
// The turn player's copy decides the window: it sends no damage while its own runs, and the other
// clients apply what they receive.
#include <optional>
#include <string>

#include "battle/enemy/EnemyTimer.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/StageKindBase.h"
#include "net/ports/EnemyKindPorts.h"

namespace Ovani::Network::Ports {
class IEffectItem;
}

namespace Ovani::Battle {

struct UnderGroundBossAInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "IsSink";
    bool IsSink = false;
    int32_t eventType = 0;
    int32_t diffDamage = 0;
    OVANI_RECORD(UnderGroundBossAInterruptedData, Base<EnemyInterruptedData>(), Field("IsSink", &UnderGroundBossAInterruptedData::IsSink),
                 Field("eventType", &UnderGroundBossAInterruptedData::eventType),
                 Field("diffDamage", &UnderGroundBossAInterruptedData::diffDamage));
};

class EnemyUnderGroundBossAController final : public WithKindRecord<StageKindBase, UnderGroundBossAInterruptedData>, public virtual Network::Ports::IEnemyUnderGroundBoss {
public:
    static constexpr int32_t kObjectId = 240;
    static constexpr const char* kTemplateAddress = "enemy/undergroundbossa";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static constexpr SoundID se_enemy_underground_active_hide = static_cast<SoundID>(50059);
    static constexpr SoundID se_enemy_underground_active_appear = static_cast<SoundID>(50060);
    static constexpr EffectID kHoleEffect = static_cast<EffectID>(150);

    enum class EventType : int32_t { None = 0, Sink = 1, Wait = 2, Rise = 3 };
    int32_t diffDamageMax = 0, diffDamage = 0, oldLife = 0;
    const float changeInvincibleTime = 5.0f;
    std::optional<EnemyTimer> skillActionWaitTimer;
    bool isSink = false;
    Network::Ports::IEffectItem* HoleEffectItemController = nullptr;
    const float holeEffectScaleMax = 3.0f, holeEffectScaleMin = 1.0f;
    float holeEffectScale = 3.0f;
    bool isUnionvorchState = false, isDisAppearedInterruptedData = false;
    EventType eventType = EventType::None;
    const int32_t anim_appear_rise, anim_sink, anim_attack, anim_attack_02, anim_skill;

    EnemyUnderGroundBossAController();
    void UndergroundBossSink(const EnemyUndergroundBossSinkParam& param) override;
    void NotifyGameStateInitUnionVorchPerformance() { isUnionvorchState = true; }
    void NotifyGameStateExitUnionVorchPerformance();
    void EmitReviveEffect(const Engine::Vector3&) override {}
    void InitTurnAttack() override;
    void FillKindRecord(UnderGroundBossAInterruptedData& record) override;
    void SetInterruptedData() override;
    std::string DigestState() const override;

protected:
    const Clips& clips() const override;
    bool SetUpFromRows() override;
    void Start() override;
    void OnDestroy() override;
    void InitAppear() override;
    void InitDisAppear() override;
    void InitWait() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void LateUpdateObject(float deltaTime) override;

private:
    void ComputeThreshold();
    void CreateHole(float scale);
    void DestroyHole();
    void ApplyHoleScale();
};

}  // namespace Ovani::Battle
