#pragma once
// The names the field code tells objects, colliders and effects apart by: the object kinds it
// treats specially, the collider tags, the physics layers, the flags of a field object and of a
// ball, and the effect and sound ids it asks for. Light on purpose: every field file includes it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "assets/objectpool/PoolTables.h"
#include "net/ports/BattleIds.h"
#include "pipeline/SharedEnums.h"

namespace Engine {
class SceneObject;
}

namespace Ovani {

// The object kinds the field code names (the rest are data).
namespace ObjectIDs {
inline constexpr ObjectID Item_Skill = ObjectID(14);
inline constexpr ObjectID Item_UnionSoul = ObjectID(18);
inline constexpr ObjectID Ball_Normal = ObjectID(28);
inline constexpr ObjectID Ball_NapalmBall = ObjectID(5);
inline constexpr ObjectID Ball_Meteo = ObjectID(154);
inline constexpr ObjectID Obstacle_SlowDownFloor_Circle = ObjectID(58);
inline constexpr ObjectID Obstacle_WarpHole = ObjectID(62);
inline constexpr ObjectID Obstacle_VortexField = ObjectID(73);
inline constexpr ObjectID Obstacle_MagnetField = ObjectID(74);
inline constexpr ObjectID Obstacle_WindZoneRadial = ObjectID(75);
inline constexpr ObjectID Obstacle_WindZoneDirectional = ObjectID(76);
inline constexpr ObjectID Enemy_DestructibleBumper = ObjectID(77);
inline constexpr ObjectID Enemy_Scorpion = ObjectID(78);
inline constexpr ObjectID Obstacle_DamageWall = ObjectID(79);
inline constexpr ObjectID Obstacle_SlowDownFloor_Square = ObjectID(142);
inline constexpr ObjectID Obstacle_Spike = ObjectID(143);
inline constexpr ObjectID Ball_CuttingIronSword = ObjectID(162);
inline constexpr ObjectID Obstacle_Cyclone = ObjectID(193);
inline constexpr ObjectID Obstacle_SpiderWeb1 = ObjectID(201);
inline constexpr ObjectID Obstacle_SpiderWeb2 = ObjectID(202);
inline constexpr ObjectID Obstacle_SpiderWeb3 = ObjectID(203);
inline constexpr ObjectID Ball_WeaverWall = ObjectID(238);
inline constexpr ObjectID Obstacle_TimePenaltyWall = ObjectID(275);
}  // namespace ObjectIDs

// A collider's tag is one of these names; a tag that is none of them ends the handling.
enum class ColliderTagID : int32_t {
    Dummy = -1, Invalid = 0, Player = 1, Enemy = 2, Boss = 3, Item = 4, Ground = 5, Wall = 6, Ball = 7, Judge = 8,
    BallSkill = 9, Bullet = 10, MissJudge = 11, Obstacle = 12, EnemyWall = 13, LaserWall = 14, BumperWall = 15,
};
std::optional<ColliderTagID> ParseColliderTag(std::string_view tag);
std::string_view ColliderTagName(ColliderTagID tag);

// The physics layers of the battle (named by NameBattleLayers).
enum class LayerID : int32_t {
    Default = 0, TransparentFX = 1, Enemy = 2, Player = 3, Boss = 4, Ball = 5, Item = 6, BallSkill = 7, Wall = 8,
    SkillEvent = 9, Bullet = 10, LaserWall = 11, InternalUse = 31,
};
std::string_view LayerName(LayerID layer);
// The field's contact groups: colliders of one group never meet (engine/physics/Collider.h).
// The skill panels a card manager deals lie side by side, and one touching another means nothing.
enum class ContactGroupID : uint32_t { None = 0, SkillPanel = 1 };
// Gives the world's layers the battle's names.
void NameBattleLayers();
// Puts an object and everything under it on `layer` (nothing for a negative layer).
void SetLayerRecursively(Engine::SceneObject* object, int layer);

// The flags of every field object.
enum class ObjectBaseFlags : int32_t {
    None = 0, Slow = 1, Visible = 2, AfterRemove = 4, LifeZero = 8, Attack = 16, DispBossGauge = 32, Critical = 64,
    UniqueBoss = 128,
};

// The flags of a ball.
enum class BallFlags : int32_t {
    None = 0, Invalid = 1, TemporalWarpResist = 2, WarpHole = 4, Warping = 8, SpecialShot = 16, OnHitCollision = 32,
    TouchEvent = 64, Finish = 128, MultiOption = 256, LifeDuringConsumption = 512, TriggerBallSlow = 1024, Brake = 2048,
    Parent = 4096, BuzzerBeater = 8192,
};

enum class EnemyHpGaugeSize : int32_t { Invalid = 0, SS = 1, S = 2, M = 3, L = 4 };
// The ball skills a special move's effect names by its behaviour type.
enum class BallSkillIDs : int32_t {
    Invalid = 0, Normal = 1, AliceBall = 2, MultiBall = 3, PlasmaBall = 4, NapalmBall = 5, BomberBall = 6, Meteo = 7,
    RepeatedlyHit = 8, CuttingIronSword = 9, Option = 10, LifeConsumptionBall = 11, AdrenalineRushBall = 12,
    PoisonFloor = 13, PoisonRupture = 14, SuperBall = 15, SwingPower = 16, TimeIncrease = 17, WeaverWall = 18,
    ExpandingBall = 19, WallHitSpreadBullet = 20,
};
inline constexpr int32_t kBallSkillCount = 20;

// The effects and sounds the field asks for by name.
namespace EffectIDs {
inline constexpr EffectID BallTurnEnd = EffectID(6);
inline constexpr EffectID HitWall = EffectID(12);
inline constexpr EffectID VorchFloor = EffectID(19);
inline constexpr EffectID BallGenerate = EffectID(20);
inline constexpr EffectID MissHit = EffectID(30);
inline constexpr EffectID BallReturnTap = EffectID(69);
inline constexpr EffectID BallReturnFlick = EffectID(70);
}  // namespace EffectIDs
namespace SoundIDs {
inline constexpr SoundID None = SoundID(0);
inline constexpr SoundID se_turn_fail_backwall = SoundID(80015);
}  // namespace SoundIDs

inline constexpr int32_t Flag(ObjectBaseFlags f) { return static_cast<int32_t>(f); }
inline constexpr int32_t Flag(BallFlags f) { return static_cast<int32_t>(f); }

}  // namespace Ovani
