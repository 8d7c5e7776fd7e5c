#pragma once
// The battle's stand-ins as one set for a client world: the kinds' managers, the skill manager,
// the quest data, the stage with its background, the effect recorder, the camera manager and
// the battle screen recorder, each given to the world as the port it stands for, with the
// templates of the field's kinds, the stand-in kinds and the object registry. The tests and the
// benchmarks build their battles on it; the battle's own subsystems replace its parts.
#include <memory>
#include <vector>

#include "battle/actuator/BulletManager.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyPositionManager.h"
#include "battle/field/ObjectKinds.h"
#include "battle/skill/AbilityManager.h"
#include "battle/skill/BallSkillManager.h"
#include "battle/skill/SkillManager.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/PlayerControlGuideStandIn.h"
#include "battle/standin/PlayerEffectStandIns.h"
#include "battle/standin/PresentationStandIns.h"
#include "battle/standin/StageEventStandIn.h"
#include "battle/standin/StageStandIn.h"
#include "battle/standin/TurnPresentationStandIn.h"
#include "engine/loop/Task.h"

namespace Engine {
class World;
class SceneObject;
}  // namespace Engine

namespace Framework::Utility::ObjectPool {
class ObjectPoolManager;
}

namespace Ovani::Battle {

struct BattleStandIns {
    explicit BattleStandIns(Engine::World& world);
    ~BattleStandIns();
    BattleStandIns(const BattleStandIns&) = delete;
    BattleStandIns& operator=(const BattleStandIns&) = delete;

    Engine::World& world;
    std::shared_ptr<PlayerManagerStandIn> players;
    std::shared_ptr<EventCharactersStandIn> eventCharacters;
    std::shared_ptr<EnemyManager> enemies;
    // The wave's formations the enemy manager spawns from.
    std::shared_ptr<EnemyPositionManager> positions;
    std::shared_ptr<BulletManager> bullets;
    std::shared_ptr<ItemManagerStandIn> items;
    std::shared_ptr<PlacementObjectManagerStandIn> placements;
    // The skills' manager with its actuator registries.
    std::shared_ptr<SkillManager> skills;
    std::shared_ptr<EnemyTurnSkillTableStandIn> turnSkills = std::make_shared<EnemyTurnSkillTableStandIn>();
    std::shared_ptr<QuestDataStandIn> quest;
    std::shared_ptr<GameBackgroundStandIn> background;
    std::shared_ptr<EffectRecorder> effects;
    std::shared_ptr<GameCameraManagerStandIn> cameras;
    std::shared_ptr<BattleUiRecorder> ui;
    std::shared_ptr<GameCameraBlurStandIn> blur = std::make_shared<GameCameraBlurStandIn>();
    std::shared_ptr<EnemyAnimationTimeScaleStandIn> enemyTimeScale;
    std::shared_ptr<EffectTemplateStandIn> effectTemplates = std::make_shared<EffectTemplateStandIn>();
    std::shared_ptr<StageStartEventRecorder> stageStartEvent = std::make_shared<StageStartEventRecorder>();
    std::shared_ptr<PlayerChangeEventStandIn> changeEvent = std::make_shared<PlayerChangeEventStandIn>();
    std::shared_ptr<PlayerControlGuideStandIn> controlGuide = std::make_shared<PlayerControlGuideStandIn>();
    std::shared_ptr<TurnPresentationRecorder> turnPresentation = std::make_shared<TurnPresentationRecorder>();
    // The passive abilities of the cards, evaluated for the current ball.
    std::shared_ptr<AbilityManager> abilities;
    // The ball skills: the executor each registering ball runs.
    std::shared_ptr<BallSkillManager> ballSkills;
    Engine::Ref<Engine::SceneObject> stage;

    // Names the layers, registers the templates, builds the stage and the camera in the
    // world's active scene and gives the world the ports. The world must be current.
    void Install();

    // The asset keys of the battle's tables in its content.
    static constexpr const char* kObjectTableKey = "guid-objecttable";
    static constexpr const char* kPlayerSkillTableKey = "guid-playerskilltable";
    static constexpr const char* kEnemyTurnSkillIconTableKey = "guid-enemyturnskillicontable";
    static constexpr const char* kBallColorTableKey = "guid-ballcolortable";
    // Loads the object table and every kind's template into the pools; with `enemiesByWave`
    // the enemy kinds are left to the waves that bring them. `added`: kinds a caller added to the
    // battle's own (BattleSetup::AddKinds), pooled with them.
    static Engine::Task<void> LoadPools(Framework::Utility::ObjectPool::ObjectPoolManager& pools, bool enemiesByWave = false,
                                        std::vector<const std::vector<ObjectKind>*> added = {});
};

}  // namespace Ovani::Battle
