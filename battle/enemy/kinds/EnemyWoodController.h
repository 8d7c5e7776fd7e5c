#pragma once
// The wood boss: a tree that hangs nuts in its slots and, each time it loses another fixed share
// of its life in play, rustles and drops a random number of nuts onto the field out of the
// placeholder groups of its wave. A poison field in front of it fades in while any dropped nut is
// poisoning, and its turn skill throws every dropped nut at the player, the skill staying open
// until the last of them has exploded.
//
// The drop, the poison release and the throw are enemy skills: their actuators call DropNuts,
// the nut's Event and AddThrowNutsCount / the nut's Attack on every client alike.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/EnemyExecActiveSkillBaseController.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

class EnemyWoodNutsController;

// The boss's resume record: the drop steps used and the nuts poisoning.
struct WoodBossInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "quotientCount";
    int32_t quotientCount = 0;
    int32_t createPoisonEffectCount = 0;
    OVANI_RECORD(WoodBossInterruptedData, Base<EnemyInterruptedData>(),
                 Field("quotientCount", &WoodBossInterruptedData::quotientCount),
                 Field("createPoisonEffectCount", &WoodBossInterruptedData::createPoisonEffectCount));
};

class EnemyWoodController final : public WithKindRecord<EnemyExecActiveSkillBaseController, WoodBossInterruptedData> {
public:
    static constexpr int32_t kObjectId = 255;
    static constexpr const char* kTemplateAddress = "enemy/woodboss";
    static constexpr const char* kModel = "enm001003101";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static constexpr int32_t kDropNutsSkill = 27, kNutsExplosionSkill = 34;
    static constexpr EffectID kPoisonFieldEffect = static_cast<EffectID>(156);
    static constexpr SoundID kRustleSound = static_cast<SoundID>(50063);
    static constexpr float kPoisonFieldAlpha = 0.3f;

    struct SlotData {
        // The slot's locator, as an offset from the boss.
        Engine::Vector3 LocatorObject;
        EnemyWoodNutsController* nuts = nullptr;
    };
    struct Clips {
        int32_t wait, attack, attack02, damage, dead, deadFinish, move, activeSkill, appear, turnSkill;
        Clips();
    };
    static const Clips& clips();

    EnemyWoodController();

    std::vector<SlotData> NutsSlotList;
    Engine::Vector3 createFieldPosition{0.0f, 0.0f, -10.0f};
    float effectDistance = 1.5f;
    float effectAlphaTimer = 1.0f;
    float appearNutsTime = 0.75f;
    float dropHPRate = 0.0f;
    int32_t quotientCount = 0;
    std::vector<int32_t> targetDropNutsGroupIndices;
    int32_t dropNutsCount = 0;
    // The part of `dropNutsCount` this client asks the room for: the counts of the drops whose
    // skill messages it sent. Its own to each client, so out of the digest.
    int32_t sentDropNutsCount = 0;
    float appearNutsTimer = 0.0f;
    std::vector<Network::Ports::IEffectItem*> effects;
    int32_t createPoisonEffectCount = 0;
    bool changeAlpha = false;
    float changeAlphaTime = 0.0f;
    float effectNowAlpha = 0.0f, effectStartAlpha = 0.0f, effectEndAlpha = 0.0f;
    int32_t throwNutsCount = 0;
    // The field's alpha the effects were last given (the union vorch hides them meanwhile).
    float shownFieldAlpha = 0.0f;
    // Rustles played and elimination requests sent (for the coverage and the tests).
    int32_t rustleCount = 0, dropRequests = 0;
    // What a room's holds of the enemies' turn wait for, set at each drop: the multi eliminations
    // of the latest drop's groups counted then, and the turn it came in. A drop run while an
    // earlier one's nuts are still due takes them into its own, so every hold follows the latest.
    int32_t nutsAwaitedSince = 0;
    int nutsAwaitedTurn = -1;

    // ----- what the skills' actuators ask of the boss
    void DropNuts(int32_t dropCount, const std::vector<int32_t>& target);
    void AddThrowNutsCount() { ++throwNutsCount; }
    void DeckThrowNutsCount();
    void SetNuts(EnemyWoodNutsController* nut);

    // ----- its own steps
    // The life lost in play has reached another drop step (a rate of 0 or below has none).
    bool CheckDropNutsHP();
    void CreatePoisonEffect();
    void DestroyPoisonEffect();
    void AppearNuts();

    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips().wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return clips().damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips().dead; }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return clips().deadFinish; }
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void Wait() override;
    void UpdateObject(float deltaTime) override;
    std::string DigestState() const override;
    // The rustle runs on each client's own clock from the drop's skill message, its nuts brought
    // in by the turn player's elimination: the digests show the boss standing through it.
    ObjectState BarrierState() const override;
    void FillKindRecord(WoodBossInterruptedData& record) override;
    bool KeepsKindRecord(WoodBossInterruptedData& record) override { return record.objectID == kObjectId; }
    void SetInterruptedData() override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    // Its nuts come on with it: on every client they wait for the boss's own appearance.
    bool AppearsChildrenWithItself() const override { return true; }

protected:
    void Start() override;
    void OnDestroy() override;
    void InitAppear() override;
    void InitWait() override;
    void InitMove() override;
    void InitAttack() override;
    void InitTurnAttack() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void ExitEvent() override;
    void InitDamage() override;
    void InitDead() override;
    void InitDisAppear() override;

private:
    void SetParameter();
    void SetSkillInfoParameter();
    void NotifyGameStateInitPlay();
    void AppearWaitingNuts();
    void StartFade(float endAlpha, float startTime);
    void ShowFieldAlpha(float alpha);
    // The union vorch hides the field; its end shows it again at its current alpha.
    void NotifyUnionVorchStart() { ShowFieldAlpha(0.0f); }
    void NotifyUnionVorchEnd() { ShowFieldAlpha(effectNowAlpha); }
    void DestroyFieldEffects();
    bool InUnionVorch() const;
    ChargeBoss::MomentHooks hooks_;
};

}  // namespace Ovani::Battle
