#pragma once
// The ids and editor tables through which the battle names its pooled objects, effects, bullets
// and balls. Ids are enums over signed 32-bit values whose 0 is Invalid (or None).
#include <cstdint>
#include <string>
#include <vector>

#include "assets/tables/TableBase.h"
#include "engine/assets/AssetReference.h"

namespace Engine {
class DataAssetFactories;
}

namespace Ovani {

enum class ObjectID : int32_t { Invalid = 0 };
enum class EffectID : int32_t { Invalid = 0 };
enum class PlayerSkillID : int32_t { None = 0 };
enum class BallSkillID : int32_t { Invalid = 0 };
enum class EnemySkillID : int32_t { None = 0 };
enum class PlayerID : int32_t { Invalid = 0 };
enum class BulletResourceSize : int32_t { None = 0, Small = 1, Middle = 2, Large = 3 };
std::string ToString(BulletResourceSize size);

struct ObjectTableEntity : TableEntityBase<ObjectID> {
    Engine::AssetReference AssetReference;
};
struct ObjectTable : TableBase<ObjectTableEntity, ObjectID> {
    using TableBase::TableBase;
};

struct EffectTableEntity : TableEntityBase<EffectID> {
    Engine::AssetReference AssetReference;
};
struct EffectTable : TableBase<EffectTableEntity, EffectID> {
    using TableBase::TableBase;
};

struct PlayerSkillBullet {
    Ovani::ObjectID ObjectID{};
    Engine::AssetReference AssetBulletEffectTableSmall, AssetBulletEffectTableMedium, AssetBulletEffectTableLarge;
};
struct PlayerSkillTableEntity : TableEntityBase<PlayerSkillID> {
    std::vector<PlayerSkillBullet> Bullets;
    std::vector<EffectID> EffectIDs;
};
struct PlayerSkillTable : TableBase<PlayerSkillTableEntity, PlayerSkillID> {
    using TableBase::TableBase;
};

// The developer skill checker's lists: each entry an object's id and the name it is listed by
// (the special moves' entries name the special ball's object too).
struct PlayerSkillCheckTableEntity : TableEntityBase<ObjectID> {
    std::string name;
    const std::string& Name() const { return name; }
};
struct PlayerSkillCheckTable : TableBase<PlayerSkillCheckTableEntity, ObjectID> {
    using TableBase::TableBase;
};
struct SpecialMoveCheckTableEntity : TableEntityBase<ObjectID> {
    std::string name;
    Ovani::ObjectID objectID{};
    const std::string& Name() const { return name; }
    Ovani::ObjectID ObjectID() const { return objectID; }
};
struct SpecialMoveCheckTable : TableBase<SpecialMoveCheckTableEntity, Ovani::ObjectID> {
    using TableBase::TableBase;
};

struct BallSkillBall {
    Ovani::ObjectID ObjectID{};
    Engine::AssetReference AssetBallEffectTable;
    std::vector<PlayerSkillID> PlayerSkillIDs;
};
struct BallSkillTableEntity : TableEntityBase<BallSkillID> {
    std::vector<BallSkillBall> Balls;
};
struct BallSkillTable : TableBase<BallSkillTableEntity, BallSkillID> {
    using TableBase::TableBase;
};

struct ExtraObject {
    Ovani::ObjectID ObjectID{};
    Engine::AssetReference AssetAttributeEffectTableSmall, AssetAttributeEffectTableMedium,
        AssetAttributeEffectTableLarge;
};
struct EnemyExtraDataTableEntity : TableEntityBase<ObjectID> {
    std::vector<ExtraObject> ExtraObjects;
    std::vector<EffectID> EffectIDs;
};
struct EnemyExtraDataTable : TableBase<EnemyExtraDataTableEntity, ObjectID> {
    using TableBase::TableBase;
};
struct EnemySkillDataTableEntity : TableEntityBase<EnemySkillID> {
    std::vector<ExtraObject> SkillObjects;
    std::vector<EffectID> EffectIDs;
};
struct EnemySkillDataTable : TableBase<EnemySkillDataTableEntity, EnemySkillID> {
    using TableBase::TableBase;
};

struct BulletResourceTableEntity : TableEntityBase<uint32_t> {
    std::vector<Engine::AssetReference> AssetReferences;
};
struct BulletResourceTable : TableBase<BulletResourceTableEntity, uint32_t> {
    using TableBase::TableBase;
};

struct PlayerObjectTableEntity : TableEntityBase<PlayerID> {
    Ovani::ObjectID ObjectID{};
    bool IsMan = false;
};
struct PlayerObjectTable : TableBase<PlayerObjectTableEntity, PlayerID> {
    using TableBase::TableBase;
};

struct PreloadObjectGroup {
    std::vector<ObjectID> ItemObjectIDs, EventCharacterObjectIDs;
    std::vector<EffectID> EffectIDs;
};
struct PreloadObjectTable : Engine::DataAsset {
    using Engine::DataAsset::DataAsset;
    PreloadObjectGroup LocalAsset, RemoteAsset;
};

// The pictures of the enemy turn skills' icons, by icon id; entry 0 is the default picture.
struct EnemyTurnSkillInfoIconResourceTableEntity : TableEntityBase<uint32_t> {
    Engine::AssetReference ImageSprite;
};
struct EnemyTurnSkillInfoIconResourceTable : TableBase<EnemyTurnSkillInfoIconResourceTableEntity, uint32_t> {
    using TableBase::TableBase;
};

// Registers the JSON readers of the tables above under their class names.
void RegisterPoolTables(Engine::DataAssetFactories& factories);

}  // namespace Ovani
