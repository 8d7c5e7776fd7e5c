#pragma once
// A saucer of the baku's stack: a stacked body (only the lowest is hittable) that the baku can
// fire. A fired saucer waits its delay, flies to the current player character and, arriving,
// takes deck HP on the turn player and leaves (elsewhere it only vanishes from sight).
#include <cstdint>
#include <optional>
#include <string>

#include "battle/enemy/kinds/KindAssets.h"

#include "battle/enemy/EnemyDarumaBodyBaseController.h"
#include "framework/TimeController.h"

namespace Ovani::Battle {

class EnemyBakuController;

class EnemyBakuSaucerController final : public EnemyDarumaBodyBaseController {
public:
    static constexpr int32_t kObjectId = 280;
    static constexpr int32_t kHighObjectId = 283;
    static constexpr const char* kTemplateAddress = "enemy/bakusaucer";
    static constexpr const char* kHighTemplateAddress = "enemy/highbakusaucer";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static Engine::SceneObject* BuildHighTemplate(Engine::Scene& scene);

    int32_t power = 0;
    AttributeID bodyAttributeID = AttributeID::None;
    Framework::Utility::TimeController timer;
    Engine::Vector3 startPosition, endPosition;

    // The baku whose stack it belongs to (found again after a resume), or null.
    EnemyBakuController* Parent() const;
    const char* AnimObjectName() const;
    // The hash of "anm_<asset><suffix>" (suffix a string literal).
    int32_t Anim(const char* suffix) const;

    void SetTurnSkillAttackParam(int32_t power, AttributeID bodyAttributeID, float shotTime, float delayTime);
    void SetMoveDownParam(float diff, float moveDownTime);
    void UpdateMoveDown(float deltaTime);

    int32_t GetWaitAnimeNameHash(int32_t) const override { return Anim("_wait"); }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return Anim("_damage"); }
    void PlayAppearSE(bool isBoss) override;
    void PlayDeadSE() override;
    std::string DigestState() const override;
    // A fired saucer flies and leaves on each client's own clock (its flight starts with the
    // turn action, which reaches each client in a frame of its own), so the barriers leave it
    // out from its shot on; the deck HP it takes comes through the room and is compared.
    bool IsComparedAtBarriers() const override { return !isFired_; }
    bool IsFired() const { return isFired_; }
    // Its flight is over: on the turn player it has left; elsewhere it hangs hidden where it
    // landed until the turn player's destroy.
    bool HasLanded() const { return isFired_ && timer.IsFinish(); }

protected:
    void Initialize() override;
    void InitWait() override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
    void ExitAttack() override;
    void InitDamage() override;
    void InitAppear() override;

private:
    bool isFired_ = false;
    KindAssets::ClipHashes clipHashes_;
};

}  // namespace Ovani::Battle
