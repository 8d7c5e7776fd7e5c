#pragma once
// A solo battle in play for the special balls that leave bullets on their way: the pools hold the
// startup tables and the ball skills' balls, their visuals and their bullets, as the battle's
// loading takes them for a deck of those skills (the battle still out of play); the first cards' special moves make those balls
// with the numbers given; a ball of a kind is made as the special shot makes it (carrying its
// ball skill), and the live bullets of a kind are listed.
#include <array>
#include <functional>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/field/FieldIds.h"
#include "battle/flow/GameShotController.h"

namespace battle_test {

struct WayMove {
    Ovani::BallSkillIDs skill;
    std::array<int32_t, 7> params;
    int32_t sizeX = 1000;
    int32_t power = 1000;
};

// The special move ids of the cards, from the first card on.
inline constexpr uint32_t kWayMove = 9901;

// `frames(n)` steps the world (or its room) n frames.
inline void LoadWayBalls(BattleSetup& battle, const std::vector<WayMove>& moves, const std::function<void(int)>& frames) {
    frames(3);
    // The packaged player skill and ball skill tables, as the battle's loading reads them.
    auto skillTable = battle.Do(
        [&] { return battle.pools->LoadTable<Ovani::PlayerSkillTable>(Engine::AssetReference("guid-playerskilltable")); });
    auto ballTable =
        battle.Do([&] { return battle.pools->LoadTable<Ovani::BallSkillTable>(Engine::AssetReference("guid-ballskilltable")); });
    for (int i = 0; i < 60 && !(skillTable.IsCompleted() && ballTable.IsCompleted()); ++i) frames(1);
    Require(skillTable.IsCompleted() && !skillTable.IsFaulted() && skillTable.Result(), "the player skill table loads");
    Require(ballTable.IsCompleted() && !ballTable.IsFaulted() && ballTable.Result(), "the ball skill table loads");
    battle.Do([&] {
        battle.pools->cachedPlayerSkillTable = skillTable.Result();
        battle.pools->cachedBallSkillTable = ballTable.Result();
        battle.pools->IsStartupTablesLoaded = true;
    });
    std::vector<Ovani::BallSkillID> skills;
    battle.Do([&] {
        auto& cards = battle.standIns->quest->cards;
        for (size_t i = 0; i < moves.size() && i < cards.size(); ++i) {
            auto& card = cards[i];
            card.specialMove = kWayMove + static_cast<uint32_t>(i);
            card.specialMoveBallSkill = static_cast<int32_t>(moves[i].skill);
            card.specialMoveTimeMs = 2000000000;
            card.specialMovePower = moves[i].power;
            card.attack = 1000;
            card.specialMoveParams = moves[i].params;
            card.specialMoveResourceId = 1;
            card.specialMoveSizeX = moves[i].sizeX;
            skills.push_back(static_cast<Ovani::BallSkillID>(moves[i].skill));
        }
    });
    auto loaded = battle.Do([&] { return battle.pools->LoadSkills({}, skills, nullptr); });
    for (int i = 0; i < 60 && !loaded.IsCompleted(); ++i) frames(1);
    Require(loaded.IsCompleted() && !loaded.IsFaulted(), "the ball skills load");
}

inline void LoadWayBalls(BattleWorld& battle, const std::vector<WayMove>& moves) {
    LoadWayBalls(battle, moves, [&battle](int n) { battle.Frames(n); });
}

// A ball of `kind` for card `card` (whose move makes it), as the special shot of that move makes it,
// and the battle in play with it.
template <class Ball>
Ball* MakeWayBall(BattleWorld& battle, Ovani::ObjectID kind, size_t card, const Engine::Vector3& at, float yaw = 0.0f,
                  float speed = 0.0f) {
    Ball* made = battle.Do([&]() -> Ball* {
        battle.director->gameShotController->ballSkillID = battle.standIns->quest->cards[card].specialMoveBallSkill;
        const size_t before = battle.balls->Count();
        battle.balls->Create(kind, static_cast<int32_t>(card), at, {0, yaw, 0}, 2000000000, Ovani::ObjectState::Move, 1, 0.0f,
                             2000000000, speed, 0, 0.0f);
        Ball* made = battle.balls->Count() > before ? dynamic_cast<Ball*>(battle.balls->Balls().back()) : nullptr;
        battle.director->ChangeState(Ovani::GameStateID::Play);
        battle.director->set_isPlay(true);
        battle.director->set_remainingTurn(3);
        return made;
    });
    battle.Frames(1);  // the director enters the state
    return made;
}

template <class Bullet>
std::vector<Bullet*> LiveBullets(BattleWorld& battle, Ovani::ObjectID kind) {
    return battle.Do([&] {
        std::vector<Bullet*> out;
        for (const auto& b : Ovani::BulletManager::Of(battle.world())->Lists()) {
            if (b.get() && b->objectID == kind) {
                if (auto* t = dynamic_cast<Bullet*>(b.get())) out.push_back(t);
            }
        }
        return out;
    });
}

}  // namespace battle_test
