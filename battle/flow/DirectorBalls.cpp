// The director's creation of the turn's balls from the current card.
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/flow/CardBall.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSpecialShotParameter.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/CharacterPorts.h"

namespace Ovani {

namespace Battle {

// Skill and table are chosen as a pair: effect 12 with chosen skill 3 gives skill 3 from table 12,
// while no effect drops the chosen skill too, so it is never paired with the normal table.
CardBall BallOfCard(std::optional<uint32_t> firstSpecialMoveEffectId, int32_t chosenBallSkillID) {
    if (!firstSpecialMoveEffectId) return CardBall{kBallSkillNormal, static_cast<uint32_t>(kNormalBallSkillTableId)};
    return CardBall{chosenBallSkillID, *firstSpecialMoveEffectId};
}

}  // namespace Battle

// The angle is a turn about the vertical axis, and the ball starts at the home position.
void GameManager::CreateBalls(float angle, int32_t life, float ballSkillLife, float movedDistance, int32_t ballIndex) {
    // The other clients get the ball through its creation event.
    if (IsMyTurn()) CreateBall(BallHomePosition(), Engine::Vector3(0.0f, angle, 0.0f), life, ballSkillLife, movedDistance, ballIndex);
}

// Follows the same turn rule as CreateBalls, but the caller gives the position and the ball index
// is always 0.
void GameManager::CreateBallsWithPosition(float angle, int32_t life, float ballSkillLife, const Engine::Vector3& position,
                                          float movedDistance) {
    if (IsMyTurn()) CreateBall(position, Engine::Vector3(0.0f, angle, 0.0f), life, ballSkillLife, movedDistance, 0);
}

// Both public variants end here. The card index and the chosen ball skill are read at the time of
// the call, so both must be set for this turn beforehand.
void GameManager::CreateBall(const Engine::Vector3& position, const Engine::Vector3& rotation, int32_t life,
                             float ballSkillLife, float movedDistance, int32_t ballIndex) {
    BallManager* balls = BallManager::Instance();
    if (!balls) return;
    auto* quest = sceneObject()->world().Find<Network::Ports::IQuestData>();
    // Without quest data the card counts as having no effect and makes the normal ball.
    const Battle::CardBall ball =
        Battle::BallOfCard(quest ? quest->SpecialMoveIdOfCard(cardIndex_) : std::nullopt, gameShotController->ballSkillID);
    balls->CreateBall(ball.ballSkillID, ballIndex, cardIndex_, position, rotation, life, ObjectState::Wait,
                      ball.ballSkillTableID, ballSkillLife, 0, 0.0f, 0, movedDistance);
}

}  // namespace Ovani
