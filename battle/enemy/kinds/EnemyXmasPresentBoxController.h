#pragma once
// A present box: on a timer of live play it asks for its charge skill, which throws a glowing ball
// along an arc onto its tree and raises the tree's gauge. Boxes pair with the tree of their grade.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/KindAssets.h"

#include "battle/enemy/EnemyExecCountDownActiveSkillBaseController.h"
#include "engine/core/Guid.h"

namespace Ovani::Battle {

class EnemyXmasTreeController;

struct XmasPresentBoxInterruptedData : CountDownExecActiveSkillEnemyInterruptedData {
    static constexpr const char* kKindKey = "recast";
    // Seconds of the charge interval already run.
    float time = 0.0f;
    bool recast = false;
    OVANI_RECORD(XmasPresentBoxInterruptedData, Base<CountDownExecActiveSkillEnemyInterruptedData>(),
                 Field("time", &XmasPresentBoxInterruptedData::time), Field("recast", &XmasPresentBoxInterruptedData::recast));
};

class EnemyXmasPresentBoxController final : public WithKindRecord<EnemyExecCountDownActiveSkillBaseController, XmasPresentBoxInterruptedData> {
public:
    static constexpr int32_t kObjectId = 289;
    static constexpr int32_t kHighObjectId = 291;
    static constexpr const char* kTemplateAddress = "enemy/xmaspresentbox";
    static constexpr const char* kHighTemplateAddress = "enemy/highxmaspresentbox";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static Engine::SceneObject* BuildHighTemplate(Engine::Scene& scene);

    float chargingTime = 0.75f;
    float chargeEffectBallHeight = 3.0f;
    // Tuning of the asset: where the ball starts, from the box.
    Engine::Vector3 startChargeEffectRoot{0.0f, 1.0f, 0.0f};
    std::optional<TimeController> chargeTimer;
    bool recastChargeSkill = false;
    // The figure inside the box, in the colour of the box's attribute.
    Engine::Ref<Engine::Renderer> inBoxEnemyRenderer;
    AttributeMaterials inBoxEnemyMaterials;
    std::shared_ptr<Engine::Material> GetInBoxEnemyAttributeMaterial() const { return inBoxEnemyMaterials.Of(attributeID); }
    void InitAttributeMaterial() override;

    const char* AnimObjectName() const;
    // The hash of "anm_<asset><suffix>" (suffix a string literal).
    int32_t Anim(const char* suffix) const;
    int32_t PairingObjectID() const;
    float ChargingTime() const { return chargingTime; }
    Engine::Vector3 StartChargeEffectPosition() const { return position() + startChargeEffectRoot; }
    // The paired tree while it stands on the field, else none.
    EnemyXmasTreeController* PairingTree() const;
    void FindPairingTree();

    Engine::Vector3 GetChargeEffectPosition(float rate) const;
    // The charge for the room, on the client that started it (the tree sends the raised gauge).
    void ChargeGauge(int32_t chargeValue);
    // The charge landing on the tree, on every client.
    void ShowChargeLanding();
    void TryExecHealSkill();
    void SetSkillInfoParameter();

    int32_t GetWaitAnimeNameHash(int32_t variation) const override { return Anim(variation % 2 != 0 ? "_wait02" : "_wait"); }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return Anim("_damage"); }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return Anim("_dead"); }

    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void ExecActiveSkillResetParam() override;
    void UpdateObject(float deltaTime) override;
    void NotifyFinishedCreateObject() override;
    void FillKindRecord(XmasPresentBoxInterruptedData& record) override;
    void SetInterruptedData() override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    std::string DigestState() const override;

protected:
    void Start() override;
    void OnDestroy() override;
    void InitAppear() override;
    void ExitAppear() override;
    void InitWait() override;
    void UpdateWait(float deltaTime) override;
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void InitTurnAttack() override;
    void InitDamage() override;
    void InitDead() override;

private:
    bool IsPlayingSkillClip() const;
    Engine::Guid pairingTree_;
    bool isSetUp_ = false;

private:
    KindAssets::ClipHashes clipHashes_;
};

}  // namespace Ovani::Battle
