#pragma once
// The silk-hat boss: a conjurer that hides among its silk hats. Its idle alternates two waits; its
// entrance is followed by a chime, and its turn attacks other than deck attacks are a stick
// motion with its sound.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/KindClips.h"

namespace Ovani::Battle {

class EnemySilkHatBossController final : public KindClips<EnemyBaseController> {
public:
    static constexpr int32_t kObjectId = 216;
    static constexpr const char* kTemplateAddress = "enemy/silkhatboss";
    static constexpr const char* kModel = "enm001002501";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    static constexpr float kEntrySoundDelay = 0.2f;
    static constexpr SoundID kStickSound = static_cast<SoundID>(50032), kEntrySound = static_cast<SoundID>(50034);

    // Seconds left before the entrance chime (none: not pending).
    std::optional<float> entrySoundLeft;

    int32_t GetWaitAnimeNameHash(int32_t variation) const override { return Clip(variation % 2 == 0 ? "wait" : "wait02"); }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return Clip("dead_finish"); }
    void UpdateObject(float deltaTime) override;

protected:
    void Start() override;
    void OnDestroy() override;
    std::string ClipModel() const override { return kModel; }
    void InitAppear() override;
    void InitWait() override;
    void InitTurnAttack() override;

private:
    void EntrySoundRoutine(float delay) { entrySoundLeft = delay; }
};

}  // namespace Ovani::Battle
