#pragma once
// The evolving boss's first form: fought until its life falls to its threshold, when it asks for
// its evolution (an active skill of the room). The evolution hides it and shows the second form
// on the same spot, with the same life. It never charges a countdown of its own: an evolution
// asked for while the shot is not live waits in the one-time reservation and goes out at the
// first frame that it is.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/EnemyEvolutionFormBase.h"

namespace Ovani::Battle {

class EnemyEvolution2ndController;

struct Evolution1stInterruptedData : CountDownExecActiveSkillEnemyInterruptedData {
    static constexpr const char* kKindKey = "isEvolution";
    // The first form had evolved (its body hidden).
    bool isEvolution = false;
    OVANI_RECORD(Evolution1stInterruptedData, Base<CountDownExecActiveSkillEnemyInterruptedData>(),
                 Field("isEvolution", &Evolution1stInterruptedData::isEvolution));
};

class EnemyEvolution1stController final : public WithKindRecord<EnemyEvolutionFormBase, Evolution1stInterruptedData> {
public:
    static constexpr int32_t kObjectId = 260;
    static constexpr const char* kTemplateAddress = "enemy/evolution1st";
    static constexpr const char* kModel = "enm001003301";
    static constexpr SoundID kTransformSound = static_cast<SoundID>(50070);
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    struct Clips {
        int32_t appear, damage, dead, deadFinish, move, wait, attack, skill;
        Clips();
    };
    static const Clips& clips();

    EnemyEvolution2ndController* evo2ndEnemy = nullptr;
    int32_t evolutionHP = 0;
    bool isActuateActiveSkill = false;
    // Sent to the room and not yet back: asked for once only.
    bool isEvolutionRequested = false;
    std::pair<int32_t, int32_t> evolutionTriggerMarker{-1, -1};

    // ----- what the evolution asks of the first form
    void HideModel();
    void EvolutionSkill();
    void ExitEvolutionSkill();
    // Shows the first form (false) or the second (true).
    void Evolution(bool evolutionAfter) { ShowForm(!evolutionAfter); }

    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips().wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return clips().damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips().dead; }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return clips().deadFinish; }
    void ActuateActiveSkill(int32_t enemySkillID, const Table::EnemyActiveAttackInfo* specificationInfo = nullptr) override;
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) override;
    void Wait() override;
    void Dead(int32_t damage, const Engine::Vector3& force) override;
    void UpdateObject(float deltaTime) override;
    void NotifyGameStateInitPlay() override;
    void ExecActiveSkillResetParam() override;
    void NotifyFinishedCreateObject() override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    void NotifyInterruptedFinishAppear() override;
    std::pair<int32_t, int32_t> AddLifeGaugeRateMarker(int32_t rate) override;
    // Its numbers from its parameter row (at appearance and on resume).
    void SetParameter();
    std::string DigestState() const override;
    void FillKindRecord(Evolution1stInterruptedData& record) override;
    bool KeepsKindRecord(Evolution1stInterruptedData& record) override { return record.objectID == kObjectId; }
    void SetInterruptedData() override;

protected:
    void Start() override;
    void InitAppear() override;
    void ExitAppear() override;
    void InitAttack() override;
    void InitTurnAttack() override;
    void InitDead() override;
    void InitDamage() override;
    void InitMove() override;
    void InitWait() override;

private:
    void SetUp();
    void FindSecondForm();
    void CopyLifeToSecondForm();
    void AskForEvolution();
};

}  // namespace Ovani::Battle
