#pragma once
// A tea cup the baku summons: a plain field enemy with a tea effect. It may be drunk only once it
// has stood through a player change.
#include <cstdint>
#include <string>

#include "battle/enemy/kinds/KindAssets.h"

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/ChargeBossParts.h"

namespace Ovani::Battle {

class EnemyBakuTeaCupController final : public EnemyBaseController {
public:
    static constexpr int32_t kObjectId = 281;
    static constexpr int32_t kHighObjectId = 284;
    static constexpr const char* kTemplateAddress = "enemy/bakuteacup";
    static constexpr const char* kHighTemplateAddress = "enemy/highbakuteacup";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static Engine::SceneObject* BuildHighTemplate(Engine::Scene& scene);

    // Tuning of the asset: the tea effect's anchor, from the cup.
    Engine::Vector3 effectAnkerObject{0.0f, 0.5f, 0.0f};
    Network::Ports::IEffectItem* effect = nullptr;
    bool IsTargetCup = false;
    // The tea effect's scale (the effect item has none of its own to read back).
    float effectScale = 1.0f;

    const char* AnimObjectName() const;
    // The hash of "anm_<asset><suffix>" (suffix a string literal).
    int32_t Anim(const char* suffix) const;
    void SetEffectScale(float scale) { effectScale = scale; }
    void CreateCupEffect();

    int32_t GetWaitAnimeNameHash(int32_t) const override { return Anim("_wait"); }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return Anim("_damage"); }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return Anim("_dead"); }
    void PlayAppearSE(bool isBoss) override;
    void PlayDeadSE() override;
    void SetInterruptedData() override;
    std::string DigestState() const override;

protected:
    void Start() override;
    void OnDestroy() override;
    void InitWait() override;
    void InitDamage() override;
    void InitDead() override;
    void InitAppear() override;

private:
    void NotifyGameStateExitPlayerChange() { IsTargetCup = true; }
    ChargeBoss::MomentHooks hooks_;

private:
    KindAssets::ClipHashes clipHashes_;
};

}  // namespace Ovani::Battle
