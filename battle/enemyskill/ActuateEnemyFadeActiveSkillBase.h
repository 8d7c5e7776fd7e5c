#pragma once
// The big attacks: an enemy's active skill that plays over many frames while the field stands
// still and the scene is darkened. Exec finds the caster and the master row (either missing:
// nothing starts, so no pause is left held), takes a share of the enemy manager's active-skill
// pause, resets the caster's charge and starts the kind's Skill routine, which nobody awaits.
// The routine waits on the caster's active-attack token, so the caster's death or removal ends
// it at its next wait; however it ends, its ending steps give the pause back, restore the caster
// and remove the effects it made, in that order.
#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "battle/actuator/ActuateSkillBase.h"
#include "battle/enemy/EnemyExecCountDownActiveSkillBaseController.h"
#include "battle/enemy/EnemyPauses.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterTables.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Guid.h"
#include "engine/core/RecycledFrames.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/Task.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

// What one running big attack holds: its world, its caster (found again by Guid at each use, so
// a caster gone from the field is none), the caster's token, the master row, its share of the
// pause and the effects it made.
struct FadeSkillRun {
    Engine::World* world = nullptr;
    Engine::Guid casterGuid;
    Engine::CancellationToken token;
    Master::Rec<Master::EnemyTurnSkill> record;
    bool holdsPause = false;
    // Whether this client sends the attack's deck hit for the room: fixed as the attack's room
    // event is run, where the client that sent it alone holds the turn (it runs the event as it
    // sends it; the others take it only from the turn holder). Asked again at the hit, a client
    // whose attack plays behind could have been given the turn meanwhile and would send a second.
    bool sendsDeckHit = false;
    // Every effect made and not yet destroyed, and the kind's own names for up to three of them.
    // The list is on recycled storage: every big attack of every battle fills one.
    Engine::RecycledFrames::Vector<Network::Ports::IEffectItem*> effects;
    std::array<Network::Ports::IEffectItem*, 3> held{};

    // The caster while it is still on the field, else null.
    EnemyExecCountDownActiveSkillBaseController* Caster() const;
    template <class Kind>
    Kind* CasterAs() const {
        return dynamic_cast<Kind*>(Caster());
    }
    // An effect on layer "TransparentFX" at a world position, held until the ending steps.
    Network::Ports::IEffectItem* CreateEffect(int32_t effectId, const Engine::Vector3& position,
                                              const Engine::Vector3& rotation = Engine::Vector3(),
                                              const Engine::Vector3& scale = Engine::Vector3(1.0f, 1.0f, 1.0f));
    // Destroys a held effect (stopped, its particles play out) and forgets it; nothing for null.
    void DestroyEffect(Network::Ports::IEffectItem*& effect);
    // A one-shot sound of the caster, panned by its place on screen.
    void PlaySound(int32_t soundId) const;
};

class ActuateEnemyFadeActiveSkillBase : public ActuateSkillBase {
public:
    // The darkening's time (the enemy manager's own); the routine's first step waits it out.
    static constexpr float BGToneUpdateDuration = EnemyActiveSkillPause::ActiveSkillBGToneUpdateDuration;

    void Exec(Engine::World& world, const ActuateSkillParam& content) final;
    // The fall a deck hit sends for an attack and a per-mille rate: in 64 bits, truncated toward
    // zero, saturated to the int range.
    static int32_t DeckDamage(int32_t attackPower, int32_t damageRate);

protected:
    // Whether the enemy is of the kind this skill belongs to.
    virtual bool IsCaster(const EnemyExecCountDownActiveSkillBaseController& enemy) const = 0;
    // False for the skills that neither darken the scene nor pause the field.
    virtual bool Fades() const { return true; }
    // What the client that started the skill (`sendsDeckHit`) sends for the room as it starts,
    // before the routine's first wait: it holds the turn now. At a later step of the routine the
    // turn may have passed, and then neither the old turn player (whose sends the room refuses)
    // nor the new one (which did not start this skill) would send it.
    virtual void SendAtStart(FadeSkillRun& /*run*/) {}
    // The kind's steps after the darkening. `run` lives until the routine's ending steps.
    virtual Engine::Task<void> Skill(FadeSkillRun& run) = 0;
    // The kind's restoring calls on its caster and the destroying of its effects, in its order;
    // run after the pause is given back. The caster may be gone.
    virtual void RestoreCaster(FadeSkillRun& run) = 0;

    // Completes after the darkening's time; the token's cancellation fails it.
    static Engine::Task<void> FadeWaiter(Engine::CancellationToken cancellationToken);
    // Gives this attack's share of the pause back (once; nothing when it holds none).
    static void FadeStopEnd(FadeSkillRun& run);
    // The big attack's strike on the deck HP: the client that held the turn as the attack began
    // (`sendsDeckHit`) alone sends the fall of the caster's attack x `damageRate` / 1000 (in 64
    // bits, saturated); every client shows the current player's damage motion and the camera's
    // shake. Nothing once the caster is gone.
    static void DeckHit(FadeSkillRun& run, int32_t damageRate);
    // The shake of the deck hit.
    static void ShakeCamera(const FadeSkillRun& run);
    // The Euler angles of an effect at `from` looking at `to`, world up (none for one point).
    static Engine::Vector3 FacingToward(const Engine::Vector3& from, const Engine::Vector3& to);
    // The flight of a shot the caster moves: `move(rate)` each frame with the rate of the time
    // flown, until the rate reaches 1 (at least one frame; a time of 0 ends there).
    template <class Move>
    static Engine::Task<void> Flight(FadeSkillRun& run, float flightTime, Move move);

    // The routine Exec starts: the darkening's wait, the kind's steps, the ending steps however
    // they end.
    Engine::Task<void> Routine(FadeSkillRun run);

private:
    void EndingSteps(FadeSkillRun& run);
    friend class FadeSkillEnding;
};

// The base of a kind's big attack: the caster check by class.
template <class Kind>
class ActuateEnemyFadeActiveSkillOf : public ActuateEnemyFadeActiveSkillBase {
protected:
    bool IsCaster(const EnemyExecCountDownActiveSkillBaseController& enemy) const override {
        if constexpr (std::is_same_v<Kind, EnemyExecCountDownActiveSkillBaseController>) {
            return true;
        } else {
            return dynamic_cast<const Kind*>(&enemy) != nullptr;
        }
    }
};

}  // namespace Ovani::Battle

#include "battle/enemyskill/EnemySkillRoutine.h"

namespace Ovani::Battle {

template <class Move>
Engine::Task<void> ActuateEnemyFadeActiveSkillBase::Flight(FadeSkillRun& run, float flightTime, Move move) {
    float flown = 0.0f;
    do {
        auto frame = EnemySkill::NextFrame(run.token);
        co_await frame;
        flown += Engine::Time::deltaTime();
        move(flightTime > 0.0f ? flown / flightTime : 1.0f);
    } while (flown < flightTime);
}

}  // namespace Ovani::Battle
