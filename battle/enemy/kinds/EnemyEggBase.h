#pragma once
// What the big egg, the middle egg and the boss egg share: their model's motions, the rolling
// sound once per loop of the move motion, the split sound 0.5 s into a death when Param1 > 0,
// and the hatch: each entry made as an enemy child of the dying egg through the object manager's
// replicated create, on the turn player's client alone and once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"

namespace Ovani::Battle {

class EnemyEggBase : public EnemyBaseController {
public:
    struct Clips {
        int32_t anim_appear, anim_damage, anim_dead, anim_dead_finish, anim_move, anim_wait, anim_attack, anim_attack02;
        explicit Clips(const char* model, bool hasBossMotions);
    };
    // One egg to hatch: its row, levels and its place relative to the dying egg.
    struct HatchEntry {
        uint32_t EnemyParameterTableID = 0, Level = 1, LevelAtk = 1;
        Engine::Vector3 OffsetPosition, OffsetRotation;
        int32_t entryIndex = 0;
    };
    struct Sounds {
        SoundID move, split;
        // The rolling sound is kept quiet during the union vorch performance.
        bool quietInUnionVorch;
        // Each move starts its rolling sound over.
        bool restartsOnMove;
    };

    bool IsSEPlayStart = false;
    float moveSEFrame = 0.9f;
    bool ChildEnemyCreated = false;
    // Sounds played (for the sound's coverage and the tests).
    int32_t moveSECount = 0, splitSECount = 0;

    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips_.anim_wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return clips_.anim_damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips_.anim_dead; }
    int32_t GetDeadFinishAnimeNameHash(int32_t d) const override {
        return clips_.anim_dead_finish ? clips_.anim_dead_finish : EnemyBaseController::GetDeadFinishAnimeNameHash(d);
    }
    void InitTurnAttack() override;
    const Clips& clips() const { return clips_; }
    // What it hatches when it dies (none: it only splits).
    virtual std::vector<HatchEntry> HatchEntries() const { return {}; }

protected:
    EnemyEggBase(const Clips& clips, const Sounds& sounds) : clips_(clips), sounds_(sounds) {}
    // The body of an egg's template (the kind's component is added by the caller).
    static Engine::SceneObject* BuildBody(Engine::Scene& scene, const char* name, const char* model, bool hasBossMotions);
    void Initialize() override;
    void InitAppear() override;
    void InitWait() override;
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void InitDamage() override;
    void InitDead() override;
    void UpdateDead(float deltaTime) override;
    // Creates each entry as this egg's child where it fell + the entry's offset; on the turn
    // player only, once per egg.
    void Hatch();

private:
    Clips clips_;
    Sounds sounds_;
    std::optional<float> splitSELeft_;
    // Where it fell: the hatch is there, not where its death blow carries the body.
    Engine::Vector3 deathPosition_;
};

}  // namespace Ovani::Battle
