#pragma once
// The union vorch's show from the team-skill stage to the attack ball: the stage and its balls,
// the timing gauge of the battle screen, the turn player's cut-in with its voice track, and the
// attack cut-in, driven through the performance's hooks. Also the templates of those objects.
#include <map>
#include <optional>

#include "battle/flow/UnionVorchPerformance.h"
#include "battle/skill/TeamSkillController.h"
#include "battle/skill/TeamSkillCutinController.h"
#include "battle/skill/UnionVorchAttackCutinController.h"
#include "battle/skill/UnionVorchCutinVoice.h"
#include "engine/math/Quaternion.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani {
class GameManager;
class GameStateUnionVorchPerformance;
}

namespace Ovani::Battle {

class UnionVorchStage {
public:
    // Wires the stage's hooks of `state`'s performance to the director's objects.
    void Attach(GameStateUnionVorchPerformance& state, GameManager& director);

    TeamSkillController* stage() const;
    TeamSkillCutinController* cutin(int memberIndex) const;
    UnionVorchAttackCutinController* attackCutin() const;
    const std::optional<UnionVorchCutinVoice>& voice() const { return voice_; }
    AttributeID ballAttribute() const { return ballAttribute_; }

    // The templates of the stage, the cut-ins (one per member index) and the attack cut-in.
    static Engine::SceneObject* BuildStage(Engine::Scene& scene, const char* name);
    static Engine::SceneObject* BuildCutins(Engine::Scene& scene, const char* name);
    static Engine::SceneObject* BuildAttackCutin(Engine::Scene& scene, const char* name);

private:
    void StartStage();
    void FollowGauge(int32_t inputs);
    bool StartCutin();
    void EndCutin();
    void StartCharacterAttack();
    void LaunchAttackBall();
    void Exit();

    GameManager* director_ = nullptr;
    GameStateUnionVorchPerformance* state_ = nullptr;
    AttributeID ballAttribute_ = AttributeID::None;
    int32_t gaugeSeen_ = 0;
    bool gaugeShown_ = false;
    std::optional<UnionVorchCutinVoice> voice_;
    int cutinShown_ = -1;
    // Where the character stood before the cut-in took it.
    Engine::Transform* characterParent_ = nullptr;
    Engine::Vector3 characterLocalPosition_;
    Engine::Quaternion characterLocalRotation_;
};

}  // namespace Ovani::Battle
