#pragma once
// The simple kinds without motions of their own: the black enemy, the purple enemy and the empty
// placeholder that stands in a formation for what a boss brings in later.
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyTimer.h"
#include "battle/enemy/kinds/KindFlags.h"

namespace Ovani::Battle {

enum class EnemyBlackFlag : int32_t {
    // It attacked since its attack state began.
    Attacked = 1,
};
struct EnemyBlackFlags : KindFlags<EnemyBlackFlag> {
    bool IsAttacked() const { return Is(EnemyBlackFlag::Attacked); }
};

// The black enemy: its attack state neither starts the base's attack nor does anything while it
// lasts; entering it only clears its attacked mark.
class EnemyBlackController final : public EnemyBaseController {
public:
    static constexpr const char* kTemplateAddress = "enemy/black";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    EnemyBlackFlags blackFlags;
    // Kept for the attack's timing; the kind never sets it.
    EnemyTimer attackingTimeController;
    std::string DigestState() const override;

protected:
    void InitAttack() override;
    void UpdateAttack(float) override {}
};

// The purple enemy: the enemy base under its own template.
class EnemyPurpleController final : public EnemyBaseController {
public:
    static constexpr const char* kTemplateAddress = "enemy/purple";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
};

enum class EnemyEmptyFlag : int32_t {
    // Its model and shadow are off.
    Hidden = 1,
};
struct EnemyEmptyFlags : KindFlags<EnemyEmptyFlag> {
    bool IsHidden() const { return Is(EnemyEmptyFlag::Hidden); }
};

// The empty placeholder (Enemy_Empty): an enemy without a model or a shadow, on the field and
// after a resume alike.
class EnemyEmptyController final : public EnemyBaseController {
public:
    static constexpr ObjectID kObjectID = ObjectID(115);
    static constexpr const char* kTemplateAddress = "enemy/empty";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    EnemyEmptyFlags emptyFlags;
    void SetInterruptedData() override;
    std::string DigestState() const override;

protected:
    void InitAppear() override;

private:
    void Hide();
};

}  // namespace Ovani::Battle
