#pragma once
// The bumpo, the model of the simple kinds, and the rare bumpo: each plays its model's motions
// in its states and idles on two motions (the wait loops a few times, then the second wait plays
// once). A deck-HP attack holds the turn longer and plays the attack motion. The rare bumpo has
// its own model and an escape sound.
#include <cstdint>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/KindFlags.h"

namespace Ovani::Battle {

enum class EnemyBumpoFlag : int32_t {
    // Its two-motion idle exists (from its first frame or its resume).
    TwoMotionIdle = 1,
};
struct EnemyBumpoFlags : KindFlags<EnemyBumpoFlag> {
    bool IsTwoMotionIdle() const { return Is(EnemyBumpoFlag::TwoMotionIdle); }
};

class EnemyBumpoController : public EnemyBaseController {
public:
    static constexpr const char* kTemplateAddress = "enemy/bumpo";
    static constexpr const char* kModel = "enm001000101";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    // The hashes of a model's seven motions.
    struct Clips {
        int32_t anim_appear, anim_damage, anim_dead, anim_move, anim_wait, anim_wait02, anim_attack;
        explicit Clips(const std::string& model);
    };

    EnemyBumpoFlags bumpoFlags;

    void Start() override;
    void OnDestroy() override;
    void InitTurnAttack() override;
    void SetInterruptedData() override;
    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips().anim_wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return clips().anim_damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips().anim_dead; }
    std::string DigestState() const override;

protected:
    void InitWait() override;
    void InitMove() override;
    void InitDamage() override;
    void InitDead() override;
    void InitAppear() override;
    // The kind's clips (class-wide, hashed once).
    virtual const Clips& clips() const;
    static Engine::SceneObject* BuildBody(Engine::Scene& scene, const char* name, const char* model);

private:
    void MakeIdle();
};

class EnemyRarebumpoController final : public EnemyBumpoController {
public:
    static constexpr const char* kTemplateAddress = "enemy/rarebumpo";
    static constexpr const char* kModel = "enm001000103";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    // Its escape's sound, played at its place on the screen before the escape itself begins.
    static constexpr SoundID se_enemy_rarebumpo_escape = static_cast<SoundID>(50075);
    void PlayEscapeSound();
    // Sounds its escape where it stands, then runs off as every enemy does.
    void StartEventEscape(const Engine::Vector3& targetPositionWS, float moveTimeInSec) override;

protected:
    const Clips& clips() const override;
};

}  // namespace Ovani::Battle
