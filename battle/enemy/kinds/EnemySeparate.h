#pragma once
// The separate family: a body behind a barrier that stands while any of its options lives. The
// body swaps its normal collider for the invincible one while the barrier is up, and is
// invincible exactly while that collider is enabled; its options tell it whenever they appear
// or leave the field, and every appear-finish of the wave links the body to the options anew.
// A fallen option holds the barrier until its vanish is over; in a room the turn player's copy
// says when that is, since the hits it sends next were judged against the barrier it then had.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "net/ports/EnemyKindPorts.h"

namespace Engine {
class Collider;
}

namespace Ovani::Battle {

class EnemySeparateShieldController;
class EnemySeparateOptionController;

class EnemySeparateController final : public EnemyBaseController {
public:
    static constexpr int32_t kObjectId = 137;
    static constexpr const char* kTemplateAddress = "enemy/separate";
    static constexpr const char* kModel = "enm001000701";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    const int32_t anim_appear, anim_damage, anim_dead, anim_skill, anim_wait, anim_hpAttack, anim_hpAttack2;
    Engine::Ref<Engine::Collider> normalCollider, invincibleCollider;
    Engine::Ref<EnemySeparateShieldController> shieldEffectController;
    OVANI_REFS(EnemySeparateController, normalCollider, invincibleCollider, shieldEffectController)
    // On recycled storage: every battle's separating enemies link their options anew.
    Engine::RecycledFrames::Vector<Engine::Ref<EnemySeparateOptionController>> separateOptions;
    // Barrier sounds played (up, down): repeated checks without a change play none.
    int32_t barrierUps = 0, barrierDowns = 0;

    EnemySeparateController();
    bool IsInvincible() const override;
    void HitAffect(Network::Ports::IBall& ball) override;
    // Links the options of the field afresh and checks the barrier (every appear-finish).
    void OnFinishAppear();
    // The barrier is up while any linked option has life left.
    void CheckInvincible();
    int32_t GetWaitAnimeNameHash(int32_t) const override { return anim_wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return anim_damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return anim_dead; }
    void Start() override;
    void OnDestroy() override;
    // The barrier turns and shakes on the engine's frame.
    void UpdateObject(float deltaTime) override;
    std::string DigestState() const override;

protected:
    void InitAppear() override;
    void InitWait() override;
    void InitMove() override;
    void InitDamage() override;
    void InitDead() override;
    void InitTurnAttack() override;

private:
    void UnlinkOptions();
    ChargeBoss::MomentHooks hooks_;
    // Whether the options were linked since the body's appearance began.
    bool linkedThisAppearance_ = false;
};

class EnemySeparateOptionController final : public EnemyBaseController,
                                            public Network::Ports::IDeparturesOnTheTurnPlayersWord {
public:
    static constexpr int32_t kObjectId = 138;
    static constexpr const char* kTemplateAddress = "enemy/separateoption";
    static constexpr const char* kModel = "enm001000702";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    const int32_t anim_appear, anim_damage, anim_dead, anim_move, anim_wait;
    // Raised as it appears and as it leaves the field.
    Engine::Event<void()> OnChangeAppear;

    EnemySeparateOptionController();
    // The end of a fallen option's vanish, in a room, waits for the turn player's word (its own
    // copy gives it); anything else leaves at once.
    void Disappear(bool afterRemove) override;
    void DisappearAsTold(bool afterRemove) override;
    int32_t GetWaitAnimeNameHash(int32_t) const override { return anim_wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return anim_damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return anim_dead; }

protected:
    void InitAppear() override;
    void InitDisAppear() override;
    void InitMove() override;
    void InitWait() override;
    void InitDamage() override;
    void InitDead() override;
    void UpdateDead(float deltaTime) override;

private:
    // A turn player's copy whose vanish is over tells the room; a room lost meanwhile leaves it to
    // this client alone.
    void EndWaitForTheWord();
    // Once it has left on the word, a later departure takes it away for good from off the field.
    void LeaveForGood(bool afterRemove);
    // The vanish is over here and the option waits for the turn player's word.
    bool vanishOver_ = false;
    bool vanishOverAfterRemove_ = false;
    // It left on the word: the end of its own vanish, still to come, changes nothing.
    bool leftAsTold_ = false;
};

}  // namespace Ovani::Battle
