#pragma once
// The onion: it enters the field by jumping out of the onion boss (up 2 to 8 over half a second),
// flying on an arc to its formation place (one second) and turning to its place's facing (half a
// second); then it waits. Without a boss on the field it stays where it was placed until the end
// of the next player change puts it on its place.
#include <optional>
#include <string>

#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/StageKindBase.h"
#include "engine/math/Quaternion.h"

namespace Ovani::Battle {

class EnemyOnionBossController;

struct OnionInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "originalStartPos";
    bool IsEndTargetPosition = false;
    std::vector<float> originalStartPos{0, 0, 0};
    std::vector<float> originalStartRotation{1, 0, 0, 0};  // w, x, y, z
    OVANI_RECORD(OnionInterruptedData, Base<EnemyInterruptedData>(),
                 Field("IsEndTargetPosition", &OnionInterruptedData::IsEndTargetPosition),
                 Field("originalStartPos", &OnionInterruptedData::originalStartPos),
                 Field("originalStartRotation", &OnionInterruptedData::originalStartRotation));
};

class EnemyOnionController final : public WithKindRecord<StageKindBase, OnionInterruptedData> {
public:
    static constexpr int32_t kObjectId = 258;
    static constexpr const char* kTemplateAddress = "enemy/onionchild";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static constexpr SoundID se_enemy_appear = static_cast<SoundID>(50005);

    Engine::Ref<EnemyOnionBossController> onionBoss;
    bool isEndTargetPosition = false;
    Engine::Vector3 originalStartPos;
    Engine::Quaternion originalStartRotation = Engine::Quaternion::identity();
    const float onionJumpStartHeight = 2.0f, onionJumpHeight = 8.0f;

    // The appear routine's step: 0 none, 1 rise, 2 flight, 3 landing turn.
    int32_t routinePhase = 0;
    float routineT = 0.0f;
    Engine::Vector3 routineStart, routineTarget;
    Engine::Quaternion routineStartRotation = Engine::Quaternion::identity();
    const int32_t anim_appear02, anim_appear03, anim_appear04, anim_attack;

    EnemyOnionController();
    void InitActiveAttackInfos();
    void NotifyGameStateExitPlayerChange();
    void AppearRoutine(const Engine::Vector3& start, const Engine::Vector3& target);
    void NotifyFinishedEnemyPositionManagerAdd() override;
    void PlayAppearSE(bool isBoss) override;
    void InitTurnAttack() override;
    void FillKindRecord(OnionInterruptedData& record) override;
    void SetInterruptedData() override;
    std::string DigestState() const override;

protected:
    const Clips& clips() const override;
    void Start() override;
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;

private:
    EnemyOnionBossController* FindBoss() const;
    void StepRoutine(float deltaTime);
    void PutOnPlace();
};

}  // namespace Ovani::Battle
