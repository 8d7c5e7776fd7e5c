#pragma once
// The ice-flame boss: it turns between its flame face and its ice face. While it waits, a timer
// runs (Param1..Param2 thousandths, else 10 s); then it signals for 1 s, invincible for 3 s from
// the signal, hops (a small rise, peaking at once), turns to the other face and, after 1 s, drops
// back and waits on the new face. Damage or turn attacks pause the cycle; the wait after them
// takes it up where it stood. Every motion it plays comes from the name set of its current face.
//
// The cycle runs only while the boss waits (a hit or a turn attack holds it) and the ball is in
// play. Each client plays the ball on its own frames between the turn player's events, so only
// the turn player's copy counts the cycle's time and takes its steps; each step reaches every
// client as a room event, with where the boss stood. The face times come from the enemy's shared
// seed (the n-th cycle its n-th draw); the turn player's copy decides the invincibility. Its face
// and cycle are not saved: a resumed boss starts on its flame face with a fresh cycle.
#include <array>
#include <optional>

#include "battle/enemy/EnemyTimer.h"
#include "battle/enemy/kinds/StageKindBase.h"

namespace Ovani::Battle {

class EnemyIceFlameBossController final : public StageKindBase {
public:
    static constexpr int32_t kObjectId = 338;
    static constexpr const char* kTemplateAddress = "enemy/iceflameboss";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    enum class FaceType : int32_t { Flame = 0, Ice = 1 };
    enum class ExecType : int32_t { None = 0, Wait = 1, Signal = 2, Jump = 3, Change = 4 };
    const float changeInvincibleTime = 3.0f;
    FaceType activeFaceType = FaceType::Flame;
    FaceType ActiveFaceType() const { return activeFaceType; }
    std::optional<EnemyTimer> faceTypeSignalWaitTimer, faceTypeChangeWaitTimer, faceTypeChangeTimer;
    ExecType execType = ExecType::None;
    ExecType NowExecType() const { return execType; }
    // The cycles drawn so far (the next face time is the shared seed's draw of that index).
    int32_t faceTimeDraws = 0;

    // The extra names of a face.
    struct FaceClips {
        StageKindBase::Clips base;
        int32_t signal = 0, change = 0, skill = 0;
    };
    static const FaceClips& Face(FaceType face);

    bool ChangeFaceType(FaceType face);
    float getFaceTypeChangeTime();
    int32_t GetSkillAnimeNameHash(int32_t) const { return Face(activeFaceType).skill; }
    int32_t GetSignalAnimeNameHash(int32_t) const { return Face(activeFaceType).signal; }
    void InitTurnAttack() override;
    bool ApplyStep(int32_t step, const Engine::Vector3& position) override;
    void SetInterruptedData() override;
    std::string DigestState() const override;

protected:
    const Clips& clips() const override { return Face(activeFaceType).base; }
    void InitWait() override;
    // The cycle's first wait: its face time is the next draw.
    void StartCycle();
    void LateUpdateObject(float deltaTime) override;
    // The cycle's clock on the copy that decides it: the step due, once its time has run.
    std::optional<ExecType> DueStep(float deltaTime);
};

}  // namespace Ovani::Battle
