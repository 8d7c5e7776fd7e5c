#pragma once
// The active-skill pause's targets as a battle world provides them: the battle screen's play
// button and drag guide, the balls, the director's hold on the ball's life, the bullets' hold on
// player skills, the scene tone and the event camera; the enemies' movement through their
// manager. A port the world lacks is skipped.
#include <cstdint>
#include <functional>

#include "battle/enemy/EnemyPauses.h"

namespace Engine {
class World;
}

namespace Ovani::Battle {

class ActiveSkillPauseTargets final : public IActiveSkillPauseTargets {
public:
    using MovePause = std::function<void(uint32_t bitType, bool paused)>;
    ActiveSkillPauseTargets(Engine::World& world, MovePause movePause) : world_(world), movePause_(std::move(movePause)) {}

    void SetInteractablePlayButton(bool interactable) override;
    void PlayerControlGuideDragCancel() override;
    void PauseBalls() override;
    void ResetBallsPaused() override;
    void SetPlayLifeStop(bool stop) override;
    void SetPlayerSkillPause(bool pause) override;
    void StartDarkenOrLighten3DScene(float start, float end, float time, uint32_t bitType) override;
    void ResetDarkenOrLighten3DScene() override;
    bool StartLayerSelectiveEventCamera() override;
    void EndLayerSelectiveEventCamera() override;
    void MovePausedAll(uint32_t bitType) override {
        if (movePause_) movePause_(bitType, true);
    }
    void MoveUnPausedAll(uint32_t bitType) override {
        if (movePause_) movePause_(bitType, false);
    }

private:
    Engine::World& world_;
    MovePause movePause_;
};

}  // namespace Ovani::Battle
