#pragma once
// The ExpandingBall: it grows with the way it travels, up to the move's size, passing through what
// it meets; when its time ends it bursts into an explosion of its size where it is.
#include "battle/skill/SpecialBallWayController.h"

namespace Engine {
class SphereCollider;
}

namespace Ovani {

class BallExpandingBallController : public SpecialBallWayController {
public:
    static constexpr SoundID kZapLoop = SoundID(30026);        // se_sp_expansionball_zap_loop
    static constexpr SoundID kExpandingLoop = SoundID(30025);  // se_sp_expansionball_loop
    static constexpr SoundID kBound = SoundID(60012);          // se_wall_bound_spball
    static constexpr const char* kSizeControl = "sp_ball_size";
    float ballSize = 0.0f;

    float SpeedRate() const { return static_cast<float>(Param(1)) * 0.001f; }
    SoundID BoundSoundId() const override { return kBound; }
    Engine::SphereCollider* BallCollider();
    // The share of its full size the ball has reached (0 to 1), which the growing loop follows.
    float SizeRate() const;
    // One growth step: the way since the last step, the size it gives, the aura and collider.
    void StepGrowth();
    void UpdateObject(float deltaTime) override;
    void CalcSpeedPower() override;
    void SlowDown() override;
    void ReturnNormalBall() override;

protected:
    std::optional<Hum> HumOf() const override { return Hum{kZapLoop, kExpandingLoop, true}; }
    void InitMove() override;

private:
    Engine::Ref<Engine::SphereCollider> ballCollider_;
};

}  // namespace Ovani
