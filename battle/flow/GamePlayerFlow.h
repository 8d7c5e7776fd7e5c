#pragma once
// The director's flags as the player characters and their control read them (the players sit
// below the director and reach it only through these ports). Each answer is read from the
// director's own field when asked, so nothing is copied and nothing goes stale.
#include "battle/ports/PlayerFlowPorts.h"

namespace Engine {
class World;
}

namespace Ovani {
class GameManager;
}

namespace Ovani::Battle {

class GamePlayerFlow final : public Ports::IPlayerChangeFlow, public Ports::IPlayerControlFlags, public Ports::IPlayerEventFlow {
public:
    explicit GamePlayerFlow(GameManager& director) : director_(director) {}

    void set_isFinishPlayerChange(bool finished) override;
    void SetPlayerChangeTouchSE(bool isNotTouch) override;
    bool isEasyPlayerMode() const override;
    void set_isEasyPlayerMode(bool on) override;
    bool isJustHitRangeUp() const override;
    bool isDebugSupportItemJustHit() const override;
    bool IsUnionVorch() const override;
    bool IsTutorialMoveOk() const override;
    bool IsTutorialSwingOk() const override;
    void IncTutorialReturnCount(bool isFlick) override;
    void TutorialNextStep() override;
    void TutorialNextStepFlick() override;
    float BallBeginWaitTime() const override;
    bool isLastminute() const override;
    // The quest's setting; a battle without quest data shows the navigator.
    bool IsHideEventCharacter() const override;
    bool IsWarningDeckHp() const override;
    void TutorialSpecialShotEffect(bool isPlaying) override;

    // Gives the world the three ports, and takes them back while they are still these.
    void ProvideTo(Engine::World& world);
    void WithdrawFrom(Engine::World& world);

private:
    GameManager& director_;
};

}  // namespace Ovani::Battle
