/*
 * Answers the player skills' questions and carries out their orders by passing each one to the
 * battle service that owns the matter. Services are looked up anew on every call and none is kept,
 * so the object holds no state beyond the world reference, and that world must outlive it. A
 * missing service is no error: a query then gives null, none, false or an empty list, and an order
 * does nothing.
 */
#include "battle/actuator/PlayerSkillBattleField.h"

#include <utility>

#include "battle/actuator/BulletManager.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/BattleSound.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/World.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/StagePorts.h"

namespace Ovani {

Master::Rec<Master::PlayerSkillEffect> PlayerSkillBattleField::SkillEffect(uint32_t playerSkillEffectID) const {
    const auto* master = Master::MasterDataManager::Instance();
    return master ? master->GetPlayerSkillEffect(playerSkillEffectID) : nullptr;
}

// None covers both a battle without quest data and an index without a card; a caller cannot tell
// the two apart.
std::optional<int32_t> PlayerSkillBattleField::CardAttack(int32_t cardIndex) const {
    const auto* quest = world_.Find<Network::Ports::IQuestData>();
    return quest ? quest->AttackOfCard(cardIndex) : std::nullopt;
}

// The record arrives as a reference, so the pointer handed on is never null, but it points at the
// caller's own object.
void PlayerSkillBattleField::CreateBullet(PlayerSkillID skillID, int32_t index, const Engine::Vector3& position,
                                          const Engine::Vector3& rotation, const BulletCreateParam& param) {
    if (auto* bullets = BulletManager::Of(world_)) bullets->CreateBullet(skillID, index, position, rotation, &param);
}

void PlayerSkillBattleField::Create(ObjectID objectID, const Engine::Vector3& position, const Engine::Vector3& rotation,
                                    const BulletCreateParam& param) {
    if (auto* bullets = BulletManager::Of(world_)) bullets->Create(objectID, position, rotation, param);
}

std::vector<PlayerSkillField::Ball> PlayerSkillBattleField::ControlBalls() const {
    std::vector<Ball> out;
    auto* balls = BallManager::Instance();
    if (!balls) return out;
    const auto* quest = world_.Find<Network::Ports::IQuestData>();
    for (BallBaseController* ball : balls->ControlBalls()) {
        Ball b{ball->guidString.str(), 0};
        if (quest) {
            if (const auto move = quest->SpecialMoveIdOfCard(ball->CardIndex())) {
                // The id stays 0 without quest data, without a move on the card, or without an
                // effect on the move; the ball is listed in each case.
                if (const auto effect = quest->SpecialMoveEffectOf(*move)) b.specialMoveEffectID = effect->id;
            }
        }
        out.push_back(std::move(b));
    }
    return out;
}

void PlayerSkillBattleField::AddBallLifeAll(int32_t value) {
    if (auto* balls = BallManager::Instance()) balls->AddBallLifeAll(value);
}

void PlayerSkillBattleField::AddBallBarrierAll(int32_t value) {
    if (auto* balls = BallManager::Instance()) balls->AddBallBarrierAll(value);
}

void PlayerSkillBattleField::AddSafetyBarrierAll(int32_t value) {
    if (auto* balls = BallManager::Instance()) balls->AddSafetyBarrierAll(value);
}

// The buff is taken by value, so when there is no ball the caller's moved-in share is simply
// released on return.
bool PlayerSkillBattleField::AddCurrentBallBuff(PlayerSkillID key, std::shared_ptr<BallBuffParameter> buff) {
    auto* balls = BallManager::Instance();
    BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
    if (!ball) return false;
    ball->AddBallBuff(key, std::move(buff));
    return true;
}

std::vector<Engine::Vector3> PlayerSkillBattleField::HitEnemyPositions() const {
    std::vector<Engine::Vector3> out;
    if (const auto* enemies = Battle::EnemyManager::Of(world_)) {
        for (const Battle::EnemyBaseController* enemy : enemies->Lists()) {
            if (enemy && enemy->isHit) out.push_back(enemy->position());
        }
    }
    return out;
}

void PlayerSkillBattleField::PlaySE(SoundID soundID, float volume) { Battle::PlaySE(soundID, volume); }

// Effects appear at unit scale with a default rotation; only the place and the layer are the
// caller's choice.
void PlayerSkillBattleField::ShowEffect(EffectID effectID, const Engine::Vector3& position, std::string_view layerName) {
    if (auto* effects = world_.Find<Network::Ports::IEffectManager>()) {
        effects->Create(effectID, position, Engine::Vector3(), Engine::Vector3(1.0f, 1.0f, 1.0f), layerName);
    }
}

}  // namespace Ovani
