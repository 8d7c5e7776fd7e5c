#pragma once
// What the special balls that leave bullets on their way share: they fire the bullets of their
// player skill with their bullet record, act only while the battle plays, and change back to a
// normal ball when their time ends. The ones that hum play their looped sound (one or two) while
// the special move is performed, may show a start visual at the ball, and hide their trails; a
// team skill, a bullet time or the release cuts that short (the first loop and the trails are the
// special ball's own moment; the second loop and the start visual are kept here).
#include <optional>

#include "battle/skill/SpecialBallController.h"

namespace Ovani {

class SpecialBallWayController : public SpecialBallController {
public:
    // The second loop of a ball with two.
    SpecialBallLoop secondLoopSE;
    // The start visual (resource index 1), none for a ball without one.
    Engine::Ref<BulletResourceBaseController> muzzleResource;

    void Release() override;
    void OnStartTeamSkill() override;
    void OnStartBulletTime() override;
    void ReturnNormalBall() override;

protected:
    struct Hum {
        SoundID loop;
        std::optional<SoundID> second;
        bool startVisual = false;
    };
    // None for a ball that does not hum.
    virtual std::optional<Hum> HumOf() const { return std::nullopt; }
    void InitMove() override;
    // Stops the loops and gives the start visual back.
    void StopHum();
    // The battle is in its Play state.
    bool InPlay() const;
    // A bullet of `skill` (index 0) with this ball's bullet record; only the turn player's client
    // makes it, for the whole room.
    void FireBullet(int32_t skill, const Engine::Vector3& at, const Engine::Vector3& rotation);
};

}  // namespace Ovani
