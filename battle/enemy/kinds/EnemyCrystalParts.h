#pragma once
// The crystal boss's parts: the three protectors (left, right, over the tail), which wear down
// and pass a share of each hit to the boss, shatter at 0 and grow back after the boss's revival
// calls; and the weak tail, which forwards every hit to the boss as weak-point damage. None
// counts as a living enemy of its own.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/EnemyCrystalController.h"
#include "battle/enemy/kinds/WeakPointPart.h"
#include "engine/render/Renderer.h"
#include "framework/TimeController.h"

namespace Ovani::Battle {

struct CrystalProtecterInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "protectHP";
    int32_t protectHP = 0;
    int32_t reviveProtectTurn = 0;
    OVANI_RECORD(CrystalProtecterInterruptedData, Base<EnemyInterruptedData>(),
                 Field("protectHP", &CrystalProtecterInterruptedData::protectHP),
                 Field("reviveProtectTurn", &CrystalProtecterInterruptedData::reviveProtectTurn));
};

class EnemyCrystalProtecterController final : public WithKindRecord<EnemyBaseController, CrystalProtecterInterruptedData> {
public:
    enum class ProtectType : int32_t { None = 0, Left = 1, Right = 2, Weak = 3 };
    static constexpr int32_t kLeftObjectId = 266, kRightObjectId = 267, kWeakObjectId = 268;
    static constexpr const char* kLeftTemplateAddress = "enemy/crystalleftprotect";
    static constexpr const char* kRightTemplateAddress = "enemy/crystalrightprotect";
    static constexpr const char* kWeakTemplateAddress = "enemy/crystalweakprotect";
    static Engine::SceneObject* BuildLeftTemplate(Engine::Scene& scene);
    static Engine::SceneObject* BuildRightTemplate(Engine::Scene& scene);
    static Engine::SceneObject* BuildWeakTemplate(Engine::Scene& scene);
    static const int32_t Anim_break_left, Anim_break_right, Anim_break_weak;

    EnemyCrystalController* parent = nullptr;
    Engine::Renderer* parentProtectRenderer = nullptr;
    ProtectType protectType = ProtectType::None;
    int32_t maxProtectHP = 0, protectHP = 0;
    float damageRate = 1.0f;
    int32_t reviveProtectTurn = 0;
    // Its own mesh (the shattering armour) shows for a moment as it breaks.
    std::optional<Framework::Utility::TimeController> hideOwnMeshTimer;

    ProtectType ProtecterType() const { return protectType; }
    bool IsBroken() const { return protectHP == 0; }
    bool UpdateReviveSkill();
    void Broken();
    void SetProtectRenderer();
    void SetParentProtectRenderer(Engine::Renderer* renderer) { parentProtectRenderer = renderer; }
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) override;
    void RandaDamageReaction() override;
    void StartDamageAnime(int32_t variation) override;
    void Wait() override;
    void UpdateObject(float deltaTime) override;
    std::string DigestState() const override;
    void FillKindRecord(CrystalProtecterInterruptedData& record) override;
    void SetInterruptedData() override;

protected:
    void InitAppear() override;

private:
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene, ProtectType type);
    void SetParameter();
    void FindParent();
    int32_t Share(int32_t damage) const;
};

class EnemyCrystalWeakController final : public WeakPointPartOf<EnemyCrystalController> {
public:
    static constexpr int32_t kObjectId = 265;
    static constexpr const char* kTemplateAddress = "enemy/crystalweakness";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    void SetTailMeshRenderer(Engine::Renderer* renderer) { meshRenderer = renderer; }
    void Wait() override;

protected:
    void SetUpPart() override;
};

}  // namespace Ovani::Battle
