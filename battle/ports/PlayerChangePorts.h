#pragma once
// What the break cut between two turns asks of the stage: its change event (the stage's own when
// the battle has several player characters, the single-player one when it has one), which plays
// for its own length, and the background hidden while the single-player event plays. A world
// without one counts the change as over at once.
namespace Engine {
class Transform;
}

namespace Ovani::BattlePorts {

class IPlayerChangeEvent {
public:
    virtual ~IPlayerChangeEvent() = default;
    // Starts the event; `afterContinue` picks the audience's sound for a battle that goes on.
    virtual void StartPlayerChangeEvent(bool singlePlayer, bool afterContinue) = 0;
    // Which sound the stage's event plays partway through its animation: the bump when the turn
    // passes without a touch (from the last character of the line back to the first), else the
    // clap. Set before each start; the single-player event has no such sound.
    virtual void SetPlayerChangeTouchSE(bool isNotTouch) = 0;
    virtual bool IsPlayerChangeEventFinished() = 0;
    // Deactivates the event that played.
    virtual void EndPlayerChangeEvent() = 0;
    virtual void SetVisibleStageBackground(bool visible) = 0;
    // Where the leaving (`next` false) and the arriving character stand in the stage's change
    // scene; none: they stay where they are.
    virtual const Engine::Transform* PlayerChangeStand(bool next) const = 0;
};

// What the break cut shows of the field beside the event: the players in the light of the change
// event that plays (none when the stage has none) and back in their play models when the change
// ends, and the enemies' target markers hidden while it plays.
class IPlayerChangePresentation {
public:
    virtual ~IPlayerChangePresentation() = default;
    virtual void SetPlayersChangeEventLight(bool singlePlayer) = 0;
    virtual void SetPlayersLowModel() = 0;
    virtual void SetVisibleEnemyTargetMarkers(bool visible) = 0;
};

}  // namespace Ovani::BattlePorts
