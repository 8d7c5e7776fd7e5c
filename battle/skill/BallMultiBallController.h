#pragma once
// The MultiBall: the special shot's ball is the parent, and its executor sets child balls around
// it on the turn player's client. The children fly as extra balls of the shot (no life display of
// their own); they do not change back when their time ends but leave with the parent, which
// changes back to a normal ball.
#include "battle/field/FieldSnapshot.h"
#include "battle/skill/SpecialBallController.h"

namespace Ovani {

class BallMultiBallChildController;

class BallMultiBallParentController : public SpecialBallController {
public:
    static constexpr SoundID kBuild = SoundID(30016);

    // Every child ball in the ball manager's list, in list order, as the list is now (held on the
    // stack: the parent's release takes them every time a multi-ball shot ends).
    FieldSnapshot<BallMultiBallChildController> MultiOptionBallList() const;
    SoundID BuildSoundId() const override { return kBuild; }
    void ReturnNormalBall() override;
    void Release() override;

protected:
    std::optional<int32_t> AuraIndex() const override { return std::nullopt; }
};

class BallMultiBallChildController : public SpecialBallController {
public:
    // The child's place relative to the parent as it was reused; nothing reads it.
    Engine::Vector3 OffsetPosition;
    void Awake() override;
    void Initialize() override;

protected:
    std::optional<int32_t> AuraIndex() const override { return std::nullopt; }
};

}  // namespace Ovani
