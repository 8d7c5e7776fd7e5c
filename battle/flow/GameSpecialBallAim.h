#pragma once
// The director's aim as the lobbed and wall-striking special balls see it: the shot
// controller's last artillery path and its landing marker, the marker's explosion range (kept
// here: the marker has no visual of its own in this build), the shot's angle and power, the
// aiming mode and the event camera's pose.
#include "battle/ports/SpecialBallAimPorts.h"

namespace Engine {
class World;
}

namespace Ovani {
class GameManager;
}

namespace Ovani::Battle {

class GameSpecialBallAim final : public BattlePorts::ISpecialBallAim {
public:
    explicit GameSpecialBallAim(GameManager& director) : director_(director) {}
    // Takes the world's aim back while it is still this director's.
    static void WithdrawFrom(Engine::World& world, const GameManager& director);

    std::vector<Engine::Vector3> ArtilleryPositionArray() const override;
    std::optional<Engine::Vector3> TargetMarkerPosition() const override;
    void SetExplosionRange(float scale, bool visible) override;
    float ShotAngle() const override;
    float ShotPower() const override;
    void SetNormalAim() override;
    std::optional<Pose> EventCameraPose() const override;

    float explosionRangeScale() const { return explosionRangeScale_; }
    bool explosionRangeVisible() const { return explosionRangeVisible_; }

private:
    GameManager& director_;
    float explosionRangeScale_ = 1.0f;
    bool explosionRangeVisible_ = false;
};

}  // namespace Ovani::Battle
