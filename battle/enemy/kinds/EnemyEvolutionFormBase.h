#pragma once
// What the two forms of the evolving boss share: both stand on one spot with one life, and only
// one is shown at a time. The shown form takes the turn attacks, the balls, the life gauge and
// the target marker; the hidden one keeps none of them. A hit on either is copied to the other,
// so that the boss dies once.
#include <cstdint>
#include <string>

#include "battle/enemy/EnemyExecCountDownActiveSkillBaseController.h"
#include "engine/render/Renderer.h"

namespace Ovani::Battle {

class EnemyEvolutionFormBase : public EnemyExecCountDownActiveSkillBaseController {
public:
    static constexpr int32_t kEvolutionSkillId = 30;
    static constexpr int32_t kEvolutionBigAttackSkillId = 31;

    // Steps skipped because the partner form was missing (tests, coverage).
    int32_t skippedSteps = 0;

    bool IsShown() const { return meshRenderer && meshRenderer->enabled(); }
    // Shows the form (true) or hides it; a form's own parts follow in ShowParts.
    void ShowForm(bool shown);
    // The partner took a hit: this form takes the same life.
    void SyncLife(int32_t newLife, int32_t damage);
    // A hit (a skill's reaches a hidden form too) leaves a hidden form out of reach.
    void KeepHiddenOutOfReach() {
        if (!IsShown()) isHit = false;
    }
    // A marker only on the shown form.
    void SetActiveTargetMarker(bool isActive) override;

protected:
    virtual void ShowParts(bool /*shown*/) {}
    // The first living enemy of that object id other than this one, or null.
    EnemyBaseController* FindLivingForm(int32_t objectId) const;
    // A step that needs the partner found none: logged, counted and skipped.
    void PartnerMissing(const char* step);
};

}  // namespace Ovani::Battle
