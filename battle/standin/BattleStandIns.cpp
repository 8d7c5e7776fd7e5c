#include "battle/standin/BattleStandIns.h"

#include "assets/objectpool/ObjectPoolManager.h"
#include "assets/objectpool/PoolTables.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletEnemyBombSelfExplosionCollisionController.h"
#include "battle/actuator/BulletEnemyChargeAttackController.h"
#include "battle/actuator/BulletGhostLightZoneController.h"
#include "battle/actuator/BulletKinds.h"
#include "battle/actuator/BulletManager.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyKinds.h"
#include "battle/field/FieldIds.h"
#include "battle/field/FieldObjectTables.h"
#include "battle/field/ObjectKinds.h"
#include "battle/field/ObjectManager.h"
#include "battle/player/CardManager.h"
#include "battle/player/EventCharacterControllers.h"
#include "battle/skill/BallKinds.h"
#include "battle/ports/UnionVorchPorts.h"
#include "battle/standin/BulletResourceStandIn.h"
#include "battle/standin/PortStandIns.h"
#include "battle/actuator/SkillIds.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/JudgeGuideStandIn.h"
#include "battle/standin/MeteorScreenRecorder.h"
#include "battle/standin/PlayerStandIns.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace Ovani::Battle {

namespace {

// How long the recorder's effects play, as it plays them.
class EffectRecorderDurations final : public BattlePorts::IEffectDurations {
public:
    // Shares the recorder instead of copying its durations, so a duration changed in the recorder
    // after Install is the one reported from then on.
    explicit EffectRecorderDurations(std::shared_ptr<EffectRecorder> effects) : effects_(std::move(effects)) {}
    // An effect with no entry of its own gets the recorder's default duration, so an unknown id
    // still has a length.
    float GetDuration(EffectID effectID) const override {
        const auto it = effects_->durations.find(effectID);
        return it != effects_->durations.end() ? it->second : effects_->defaultDuration;
    }

private:
    std::shared_ptr<EffectRecorder> effects_;
};

}  // namespace

// Nothing is given to the world here; that waits for Install. The members missing from this list,
// such as turnSkills, blur and changeEvent, need no world and are made by their initializers in
// the header.
BattleStandIns::BattleStandIns(Engine::World& w)
    : world(w),
      players(std::make_shared<PlayerManagerStandIn>(w)),
      eventCharacters(std::make_shared<EventCharactersStandIn>(w)),
      enemies(std::make_shared<EnemyManager>(w)),
      positions(std::make_shared<EnemyPositionManager>(w)),
      bullets(std::make_shared<BulletManager>(w)),
      items(std::make_shared<ItemManagerStandIn>(w)),
      placements(std::make_shared<PlacementObjectManagerStandIn>(w)),
      skills(std::make_shared<SkillManager>(w)),
      quest(std::make_shared<QuestDataStandIn>()),
      background(std::make_shared<GameBackgroundStandIn>()),
      effects(std::make_shared<EffectRecorder>(w)),
      cameras(std::make_shared<GameCameraManagerStandIn>()),
      ui(std::make_shared<BattleUiRecorder>()),
      enemyTimeScale(std::make_shared<EnemyAnimationTimeScaleStandIn>(w)),
      abilities(std::make_shared<AbilityManager>(w)),
      ballSkills(std::make_shared<BallSkillManager>(w)) {}

BattleStandIns::~BattleStandIns() = default;

// The order matters in places: the stage has to exist before the change stands are built on it and
// before the managers are added to it as components.
void BattleStandIns::Install() {
    NameBattleLayers();
    auto& factories = world.Get<Engine::DataAssetFactories>();
    RegisterPoolTables(factories);
    RegisterFieldObjectTables(factories);
    // Registering a kind list here does not pool it. LoadPools walks its own lists, so a new list
    // of kinds that should be pooled has to be added there as well.
    ObjectKinds::RegisterTemplates(ObjectKinds::Field());
    ObjectKinds::RegisterTemplates(EnemyKinds::Kinds());
    ObjectKinds::RegisterTemplates(BulletKinds::Kinds());
    ObjectKinds::RegisterTemplates(StandInKinds());
    ObjectKinds::RegisterTemplates(PlayerStandInKinds());
    ObjectKinds::RegisterTemplates(BallKinds::Kinds());
    RegisterBulletResourceStandIn();
    ObjectManager::RegisterTemplate();
    RegisterJudgeGuideTemplate();
    Engine::Scene& scene = world.Get<Engine::SceneManager>().GetActiveScene();
    // The background passed in is the same object provided further down as the background,
    // collision range, light mode and safety barrier ports, so what the build sets on it is what
    // those ports answer from.
    stage = StageStandIn::Build(scene, *background);
    StageStandIn::BuildPlayerChangeStands(stage.get(), *changeEvent);
    cameras->Build(scene);
    // The world receives shared pointers to the objects this struct also holds, so a test can set
    // up or inspect a member directly and the battle sees the same object through its port.
    world.Provide<Ports::IPlayerManager>(players);
    world.Provide<BattlePorts::IEventCharacters>(eventCharacters);
    // The enemy manager stands behind several ports, some provided further down. Replacing it
    // means replacing it in each of those calls, or the battle would work with two managers
    // holding different enemies.
    world.Provide<Ports::IEnemyManager>(enemies);
    world.Provide<BattlePorts::IEnemyTurnAttacks>(enemies);
    world.Provide<BattlePorts::IEnemyPlay>(enemies);
    // Formations are read and recorded through one object, so what is written through the record
    // port is what the position ports work from.
    world.Provide<IEnemyPositionSource>(positions);
    world.Provide<Ports::IEnemyPositionManager>(positions);
    world.Provide<BattlePorts::IEnemyFormationRecord>(positions);
    world.Provide<BattlePorts::IResumedFormation>(enemies);
    world.Provide<BattlePorts::ITargetGauges>(ui);
    world.Provide<Ports::IBulletManager>(bullets);
    world.Provide<Ports::IItemManager>(items);
    world.Provide<BattlePorts::IEnemyAppear>(enemies);
    world.Provide<BattlePorts::IEnemyHitSettings>(enemies);
    world.Provide<BattlePorts::IItemAppear>(items);
    world.Provide<Ports::ICardItems>(items);
    // The card manager deals the skill panels; a battle scene that has one keeps it. So with the
    // event characters' manager, which makes the stage mascot at the start.
    if (!CardManager::Instance()) stage->AddComponent<CardManager>();
    // The check keeps a manager that already exists, so this adds a component to the stage only
    // when the scene brought none.
    if (!EventCharacterManager::Instance()) stage->AddComponent<EventCharacterManager>();
    world.Provide<Ports::IPlacementObjectManager>(placements);
    world.Provide<Ports::ISkillManager>(skills);
    world.Provide<BattlePorts::IPlayerSkillActuator>(skills);
    world.Provide<Ports::IEnemyTurnSkillTable>(turnSkills);
    // The quest data also answers for card ability effects, the opening and the special move, so
    // those ports draw on one object.
    world.Provide<Ports::IQuestData>(quest);
    world.Provide<BattlePorts::ICardAbilityEffects>(quest);
    world.Provide<Ports::IGameBackground>(background);
    world.Provide<Ports::IStageCollisionRange>(background);
    world.Provide<Ports::IStageLightMode>(background);
    world.Provide<Ports::IPlayerControlGuide>(controlGuide);
    world.Provide<Ports::IEffectManager>(effects);
    world.Provide<Ports::IGameCameraManager>(cameras);
    world.Provide<Ports::IBattleUI>(ui);
    // The screen recorder is made without a world, unlike most of the managers, so it gets a plain
    // pointer here. It does not own the world and must not use the pointer after the world is
    // gone.
    ui->world = &world;
    world.Provide<BattlePorts::IOpeningQuestData>(quest);
    world.Provide<BattlePorts::ISpecialMoveData>(quest);
    world.Provide<BattlePorts::IOpeningScreen>(ui);
    world.Provide<BattlePorts::ITurnAnnounceScreen>(ui);
    world.Provide<BattlePorts::IServiceShotHintView>(ui);
    // This recorder is not kept as a member, so it can be reached only through the world's port.
    world.Provide<BattlePorts::IMeteorScreen>(std::make_shared<MeteorScreenRecorder>());
    world.Provide<BattlePorts::IOpeningPlayers>(players);
    world.Provide<BattlePorts::IOpeningCameras>(cameras);
    world.Provide<BattlePorts::IBattleCameras>(cameras);
    world.Provide<BattlePorts::IStageStartEvent>(stageStartEvent);
    world.Provide<BattlePorts::ISafetyBarrierStage>(background);
    // One object serves as both the camera port and the blur port.
    world.Provide<Ports::IGameCamera>(blur);
    world.Provide<Ports::IGameCameraBlur>(blur);
    world.Provide<Ports::IEnemyAnimationTimeScale>(enemyTimeScale);
    world.Provide<Ports::IEffectTemplates>(effectTemplates);
    world.Provide<BattlePorts::IPlayerChangeEvent>(changeEvent);
    world.Provide<BattlePorts::IPlayerChangePresentation>(changeEvent);
    // The callback holds a plain pointer, so it does not keep the enemy manager alive. It may run
    // only while that manager exists, which holds as long as this set or the world still owns it.
    changeEvent->onEnemyTargetMarkers = [enemies = enemies.get()](bool visible) { enemies->SetActiveTargetMakerAll(visible); };
    // One recorder takes the turn's screens, cameras, haptics and performance presentation, so
    // requests made through these different ports gather in a single object.
    world.Provide<BattlePorts::IUnionSoulCount>(turnPresentation);
    world.Provide<BattlePorts::ITurnStartScreen>(turnPresentation);
    world.Provide<BattlePorts::IStageGuideLine>(turnPresentation);
    world.Provide<BattlePorts::ITurnCameras>(turnPresentation);
    world.Provide<BattlePorts::ITurnHaptics>(turnPresentation);
    world.Provide<BattlePorts::IPerformancePresentation>(turnPresentation);
    world.Provide<BattlePorts::IWaveClearScreen>(turnPresentation);
    // The enemies' upward ports: their bullets, the abilities' rates and the screen's gauges and
    // countdown numbers.
    world.Provide<BattlePorts::IEnemyBullets>(bullets);
    world.Provide<Ports::IAbilityManager>(abilities);
    world.Provide<BattlePorts::IEnemyAbilityRates>(abilities);
    world.Provide<BattlePorts::IBallAbilities>(abilities);
    world.Provide<BattlePorts::IBallSkills>(ballSkills);
    world.Provide<BattlePorts::ITurnAttackNumbers>(ui);
    world.Provide<Ports::ILifeGauges>(ui);
    world.Provide<Ports::IEnemyIcons>(ui);
    world.Provide<Ports::IEnemyTurnSkillInfoDialog>(ui);
    // Built on the same recorder that serves as the effect manager, so the effects played and the
    // durations reported come from one place.
    world.Provide<BattlePorts::IEffectDurations>(std::make_shared<EffectRecorderDurations>(effects));
    ProvidePortStandIns(world);
}

// A coroutine that keeps `pools` by reference, so the pool manager must live until the task
// finishes. `added` is taken by value and survives the suspensions, but it holds pointers: the
// kind lists behind them must stay valid until the task is done too.
Engine::Task<void> BattleStandIns::LoadPools(Framework::Utility::ObjectPool::ObjectPoolManager& pools, bool enemiesByWave,
                                             std::vector<const std::vector<ObjectKind>*> added) {
    // Set unconditionally, as is the ball skill table below. The enemy extra and enemy skill
    // tables are filled only when absent.
    pools.cachedObjectTable = co_await pools.LoadTable<ObjectTable>(Engine::AssetReference(kObjectTableKey));
    // The balls of the ball skills, by ball index.
    auto balls = std::make_shared<BallSkillTable>("standin/ballskills");
    // Builds one table row for each row of BallKinds, with that row's balls in their original
    // order, since a ball is found by its index.
    balls->list.Edit([](auto& items) {
        for (const BallSkillRow& row : BallKinds::Rows()) {
            BallSkillTableEntity entity;
            entity.id = static_cast<BallSkillID>(row.id);
            // Each ball's visuals come from the packaged bullet resource table.
            for (ObjectID object : row.balls) entity.Balls.push_back({object, Engine::AssetReference("guid-bulletresourcetable"), {}});
            items.push_back(entity);
        }
    });
    pools.cachedBallSkillTable = balls;
    // The enemies' attack bullets show their charge, flight and hit through the packaged bullet
    // resource table, at every size.
    const Engine::AssetReference attackVisuals("guid-bulletresourcetable");
    // The enemies' bullets: Enemy_Base's deck-HP attack, unless the battle's start-up tables bring
    // theirs.
    if (!pools.cachedEnemyExtraDataTable) {
        auto extras = std::make_shared<EnemyExtraDataTable>("standin/enemyextra");
        extras->list.Edit([&](auto& items) {
            // Starts from exactly one row, the base bullet's; the light area's row is appended
            // after it, so the finished table has two.
            items.resize(1);
            items[0].id = static_cast<ObjectID>(BattlePorts::kEnemyBaseBulletObjectID);
            // All three visual references name the same table, so the bullet has visuals whichever
            // of them is read.
            items[0].ExtraObjects = {{kBulletEnemyAttackDeckHP, attackVisuals, attackVisuals, attackVisuals}};
            // The lit lamp's light area holds the light zone.
            EnemyExtraDataTableEntity lightArea;
            lightArea.id = BulletGhostLightZoneController::kLightAreaObjectID;
            // The references stay empty because the zone is given no visuals of its own.
            lightArea.ExtraObjects = {{BulletGhostLightZoneController::kObjectID, {}, {}, {}}};
            items.push_back(lightArea);
        });
        pools.cachedEnemyExtraDataTable = extras;
    }
    // The enemy skills' bullets, unless the start-up tables bring theirs: each skill's first bullet.
    if (!pools.cachedEnemySkillDataTable) {
        auto skills = std::make_shared<EnemySkillDataTable>("standin/enemyskill");
        skills->list.Edit([&](auto& items) {
            struct Row {
                int32_t skill;
                ObjectID bullet;
                bool shows;
            };
            // To give another enemy skill its bullet, add a row here; the loop below turns each
            // row into a table entry with a single bullet.
            const Row rows[] = {
                {EnemySkillIDs::BigBumpoAttack, BulletBigBumpoAttackController::kObjectID, true},
                {EnemySkillIDs::SpiderBossAttack, BulletSpiderBossAttackController::kObjectID, true},
                {EnemySkillIDs::SelfExplosion, BulletEnemyBombSelfExplosionCollisionController::kObjectID, false},
            };
            for (const auto& [skill, bullet, shows] : rows) {
                EnemySkillDataTableEntity entity;
                entity.id = static_cast<EnemySkillID>(skill);
                // For SelfExplosion `shows` is false, so its collision bullet gets three empty
                // references, while the BigBumpo and SpiderBoss attacks get the packaged table in
                // all three.
                const Engine::AssetReference visuals = shows ? attackVisuals : Engine::AssetReference();
                entity.SkillObjects = {{bullet, visuals, visuals, visuals}};
                items.push_back(entity);
            }
        });
        pools.cachedEnemySkillDataTable = skills;
    }
    // The battle's own kinds first, then those a caller added.
    added.insert(added.begin(), {&ObjectKinds::Field(), &BulletKinds::Kinds(), &StandInKinds(), &BallKinds::Kinds()});
    for (const auto* kinds : added) {
        // The kinds are loaded one after another, each awaited before the next is asked for.
        // Nothing here removes duplicates, so a kind found in two lists is requested twice.
        for (const ObjectKind& kind : *kinds) co_await pools.LoadSceneObject(kind.id, kind.pool, true);
    }
    // A battle loaded without its start-up tables has no preload list: the stage mascot that the
    // start makes comes with the kinds.
    if (!pools.refPreloadObjectTable.RuntimeKeyIsValid()) {
        // The mascot is requested by id alone, so its pool type is written here instead of being
        // read from an ObjectKind.
        co_await pools.LoadSceneObject(StandInIDs::Mascot, Framework::Utility::ObjectPool::PoolType::Temporary, true);
    }
    // A battle's enemies come with the pools of their wave; a rig without the director's waves
    // has them all at once.
    if (!enemiesByWave) {
        // With enemiesByWave true no enemy kind from this list is loaded here, and an enemy can be
        // spawned only once its wave's pools are in.
        for (const ObjectKind& kind : EnemyKinds::Kinds()) co_await pools.LoadSceneObject(kind.id, kind.pool, true);
    }
    // A battle loaded without its start-up tables (a room's) takes the packaged player skill
    // table, which names the special balls' bullets, and the visuals of every ball skill and of
    // those bullets, as the battle's loading takes them for the deck's moves.
    if (!pools.cachedPlayerSkillTable && !pools.refPlayerSkillTable.RuntimeKeyIsValid()) {
        // Reached only when there is neither a cached player skill table nor a valid reference to
        // one. Otherwise the whole block is passed over, including the loading of the ball skills
        // at its end.
        Engine::Task<std::shared_ptr<PlayerSkillTable>> table =
            pools.LoadTable<PlayerSkillTable>(Engine::AssetReference(kPlayerSkillTableKey));
        std::shared_ptr<PlayerSkillTable> loaded = co_await table;
        // Stored before LoadSkills is called, which needs the table in place. A null result is
        // stored as well; the bullet list then stays empty and only the ball skills are asked for.
        pools.cachedPlayerSkillTable = loaded;
        std::vector<PlayerSkillID> bulletsOfBalls;
        if (loaded) {
            for (const PlayerSkillTableEntity& row : loaded->List()) {
                const auto id = static_cast<int32_t>(row.id);
                // The range takes in PlasmaBall and leaves out Count: a row whose id is Count - 1
                // is picked, one whose id is Count is not. Ids come from the table's own rows, so
                // a skill absent from it is never requested.
                if (id >= PlayerSkillIDs::PlasmaBall && id < PlayerSkillIDs::Count) bulletsOfBalls.push_back(row.id);
            }
        }
        std::vector<BallSkillID> ballSkills;
        // These are the same rows the ball skill table was built from above, so every id requested
        // here has its entry there.
        for (const BallSkillRow& row : BallKinds::Rows()) ballSkills.push_back(static_cast<BallSkillID>(row.id));
        // The tables the skills' loading reads are all in place now.
        pools.IsStartupTablesLoaded = true;
        // The step comes last because it depends on the player skill table, the ball skill table
        // and the loaded flag all being set. The task ends only when these skills have finished
        // loading.
        Engine::Task<void> skills = pools.LoadSkills(bulletsOfBalls, ballSkills, nullptr);
        co_await skills;
    }
}

}  // namespace Ovani::Battle
