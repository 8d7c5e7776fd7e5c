#pragma once
// The invisible marker of the sand stage: entering the field it brings the formation group before
// its own back, when nothing of that group lives (the turn player raises the revive, room event
// 1058). It cannot be hit and shows nothing, on the field and after a resume alike.
#include "battle/enemy/kinds/StageKindBase.h"

namespace Ovani::Battle {

struct HandReviveInterruptedData : EnemyInterruptedData {
    OVANI_RECORD(HandReviveInterruptedData, Base<EnemyInterruptedData>());
};

class EnemySandHandReviveController final : public StageKindBase {
public:
    static constexpr int32_t kObjectId = 236;
    static constexpr const char* kTemplateAddress = "enemy/sandhandrevive";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    // Its first frame makes an enemy hittable; it comes after the appearance began, so the marker
    // hides again there, else a ball passing where it came on would take its one point of life.
    void Start() override;
    void StackInterruptedData() override;
    void SetInterruptedData() override;

protected:
    const Clips& clips() const override;
    void InitAppear() override;

private:
    void Hide();
};

}  // namespace Ovani::Battle
