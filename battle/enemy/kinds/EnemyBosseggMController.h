#pragma once
// The middle egg a boss egg hatches: the big egg, which when it dies hatches the grandchildren
// of the one boss-egg entry that made it (its create record's `ChildEntryIndex`), each at its own
// place plus the entry's offset, as its own children. An index outside its parent's entries, or
// a parent gone or not an enemy, hatches nothing (logged). The stage data lists under each child
// entry the grandchildren of that entry alone.
#include <optional>
#include <vector>

#include "battle/enemy/kinds/EnemyBigeggController.h"

namespace Ovani::Battle {

class EnemyBosseggMController final : public EnemyBigeggController {
public:
    static constexpr int32_t kObjectId = 114;
    static constexpr const char* kTemplateAddress = "enemy/bosseggm";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    std::vector<HatchEntry> HatchEntries() const override { return grandchildren_.value_or(std::vector<HatchEntry>{}); }

protected:
    void Initialize() override;
    void InitAppear() override;
    void InitDead() override;

private:
    // Reads its entry's grandchildren from its parent, once (the parent stands while it appears).
    void ReadGrandchildren();
    std::optional<std::vector<HatchEntry>> grandchildren_;
};

}  // namespace Ovani::Battle
