#pragma once
// The decisions of an object's set-up by type that every device must take alike from the same
// inputs: which enemies of a wave are its bosses and clear targets, what a player id says of its
// character and costume, and which children a parent enemy brings.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Members.h"
#include "engine/json/JsonScratch.h"
#include "engine/json/JsonUtility.h"
#include "engine/math/Vector.h"
#include "net/ports/BattlePorts.h"
#include "net/room/tables/WaveTables.h"

namespace Ovani {

struct BossMarking {
    bool waveClearTarget = false;
    bool bossGauge = false;
    bool uniqueBoss = false;
    // Put on the boss list during the marking itself (a wave that names no boss kinds); the
    // others showing the gauge join it when they are registered. Either way once.
    bool bossListAtMarking = false;
};

// By the wave's clear condition: a group-dead wave marks the visible enemies of its groups as
// clear targets; a boss-dead wave marks the enemies of its groups (all of them when it names no
// boss kinds, else those of a boss kind) as bosses, unique when it has one group.
BossMarking DecideBossMarking(const Table::WaveItem& wave, int32_t enemyGroupIndex, ObjectID objectID,
                              bool hidesLifeGauge);
// A group whose enemies are the wave's bosses: one of its clear groups in a boss-dead wave, or one
// of the groups the wave adds to its bosses.
bool IsWaveBossGroup(const Table::WaveItem& wave, int32_t enemyGroupIndex);

struct PlayerIdParts {
    int32_t characterId = 0;
    int32_t costumeId = 0;
};
// A player id is ...CCcc: the character in the hundreds (below ten thousand), the costume below.
constexpr PlayerIdParts SplitPlayerId(int32_t playerId) { return {(playerId % 10000) / 100, playerId % 100}; }

// A creation record as it came from a peer: small, shallow (a placement's move positions sit five
// deep), short arrays. False, with the reason, for a text that is not such a record. Read through
// the thread's kept document: the room's handler has just read the same text to check it.
inline constexpr Engine::JsonLimits kCreationRecordLimits{4096, 6, 64};
template <class T>
bool ParseCreateParam(const std::string& text, T& out, std::string& why) {
    try {
        out = Engine::JsonUtility::FromJsonKept<T>(text, kCreationRecordLimits);
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    return true;
}
// As ParseCreateParam, read over `out` set back to its defaults first, so that a record kept for
// reuse keeps its texts' room. On a failure `out` holds a part of the text.
template <class T>
bool ParseCreateParamInto(const std::string& text, T& out, std::string& why) {
    out = T{};
    try {
        Engine::JsonUtility::FromJsonOverwriteKept(text, out, kCreationRecordLimits);
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    return true;
}

enum class EnemyChildCreation { None, Cube, Daruma, General };
EnemyChildCreation ChildCreationOf(ObjectID parentObjectID);

// An enemy's creation record as it travels in its creation event. The arrays of its formation
// slot (turn and active attacks, obstacles, children, moves) are not carried: every client reads
// them from its own copy of the wave at the slot the record names, so a peer can name a slot but
// not make up its contents.
struct EnemyCreateParam {
    int32_t EnemyGroupIndex = 0;
    int32_t EnemyRootDataIndex = 0;
    // The position of the root the enemy stands at (a root holds several).
    int32_t EnemySlotIndex = 0;
    uint32_t EnemyParameterTableID = 0;
    uint32_t Level = 1;
    uint32_t LevelAtk = 1;
    std::string ParentGuid;
    Engine::Vector3 ChildOffsetPosition;
    bool IsMovePaused = false;
    int32_t ObjectRandSeed = 0;
    // The first enemy an appearance makes, when that appearance renews the boss list: every client
    // empties its list as it sets this enemy up, so the lists start afresh at the same point of
    // the creations everywhere (the turn player alone times the appearance). Readers that do not
    // know the key skip it; a record without it keeps the list.
    bool IsClearBossList = false;
    OVANI_RECORD(EnemyCreateParam, Field("EnemyGroupIndex", &EnemyCreateParam::EnemyGroupIndex),
                 Field("EnemyRootDataIndex", &EnemyCreateParam::EnemyRootDataIndex),
                 Field("EnemySlotIndex", &EnemyCreateParam::EnemySlotIndex),
                 Field("EnemyParameterTableID", &EnemyCreateParam::EnemyParameterTableID),
                 Field("Level", &EnemyCreateParam::Level), Field("LevelAtk", &EnemyCreateParam::LevelAtk),
                 Field("ParentGuid", &EnemyCreateParam::ParentGuid),
                 Field("ChildOffsetPosition", &EnemyCreateParam::ChildOffsetPosition),
                 Field("IsMovePaused", &EnemyCreateParam::IsMovePaused),
                 Field("ObjectRandSeed", &EnemyCreateParam::ObjectRandSeed),
                 Field("IsClearBossList", &EnemyCreateParam::IsClearBossList));
};

// A child enemy's own record: the rest it takes from its parent. `ChildEntryIndex` is the
// parent's child entry that made it: a middle egg hatched by a boss egg hatches only that
// entry's grandchildren when it dies (an index outside the parent's entries hatches nothing,
// logged). Readers that do not know the key skip it; a record without it reads entry 0.
struct EnemyChildCreateParam {
    uint32_t EnemyParameterTableID = 0;
    uint32_t Level = 1;
    uint32_t LevelAtk = 1;
    int32_t ChildEntryIndex = 0;
    OVANI_RECORD(EnemyChildCreateParam, Field("EnemyParameterTableID", &EnemyChildCreateParam::EnemyParameterTableID),
                 Field("Level", &EnemyChildCreateParam::Level), Field("LevelAtk", &EnemyChildCreateParam::LevelAtk),
                 Field("ChildEntryIndex", &EnemyChildCreateParam::ChildEntryIndex));
};

// --- bullets
// A bullet's creation record, as it travels in the creation event: the JSON text of its fields
// (enums as their numbers). A kind's own record goes along as the text in GeneralObjectString;
// empty texts stand for none.
struct BulletCreateParam {
    std::string GeneralObjectString;
    uint32_t SkillTableID = 0;
    uint32_t EntryBallSkillID = 0;
    float DelayTime = 0.0f;
    bool IsEnemy = false;
    std::string GuidString;
    int32_t AttackPower = 0;
    float Scale = 0.0f;
    bool IsSkillItem = false;
    float LeftTime = 0.0f;
    uint32_t ResourceID = 0;
    // AttributeID, Invalid (0) for none.
    int32_t Attribute = 0;
    uint32_t EnemyTurnSkillTableID = 0;
    // BulletShooterType.
    int32_t ShooterType = 0;
    // The id within the shooter type: the player skill, the enemy-extra object or the enemy skill.
    uint32_t ShooterSubID = 0;
    // The creator gave no record: the bullet takes only its shooter from it.
    bool IsNullData = false;

    BulletCreateParam() = default;
    // Every field but the sub id and the null mark, in the creators' order; `generalObject` is
    // the JSON text of the kind's own record (empty: none).
    BulletCreateParam(bool isSkillItem, uint32_t skillTableID, uint32_t resourceID, uint32_t entryBallSkillID,
                      float delayTime, bool isEnemy, std::string generalObject, std::string guidString,
                      int32_t attackPower, float scale, float leftTime, int32_t attribute,
                      uint32_t enemyTurnSkillTableID, int32_t shooterType)
        : GeneralObjectString(std::move(generalObject)), SkillTableID(skillTableID), EntryBallSkillID(entryBallSkillID),
          DelayTime(delayTime), IsEnemy(isEnemy), GuidString(std::move(guidString)), AttackPower(attackPower),
          Scale(scale), IsSkillItem(isSkillItem), LeftTime(leftTime), ResourceID(resourceID), Attribute(attribute),
          EnemyTurnSkillTableID(enemyTurnSkillTableID), ShooterType(shooterType) {}

    // A kind's own record as the text the bullet carries.
    template <class T>
    void SetGeneralObject(const T& generalObject) {
        GeneralObjectString = Engine::JsonUtility::ToJson(generalObject);
    }

    OVANI_RECORD(BulletCreateParam, Field("GeneralObjectString", &BulletCreateParam::GeneralObjectString),
                 Field("SkillTableID", &BulletCreateParam::SkillTableID),
                 Field("EntryBallSkillID", &BulletCreateParam::EntryBallSkillID),
                 Field("DelayTime", &BulletCreateParam::DelayTime), Field("IsEnemy", &BulletCreateParam::IsEnemy),
                 Field("GuidString", &BulletCreateParam::GuidString), Field("AttackPower", &BulletCreateParam::AttackPower),
                 Field("Scale", &BulletCreateParam::Scale), Field("IsSkillItem", &BulletCreateParam::IsSkillItem),
                 Field("LeftTime", &BulletCreateParam::LeftTime), Field("ResourceID", &BulletCreateParam::ResourceID),
                 Field("Attribute", &BulletCreateParam::Attribute),
                 Field("EnemyTurnSkillTableID", &BulletCreateParam::EnemyTurnSkillTableID),
                 Field("ShooterType", &BulletCreateParam::ShooterType), Field("ShooterSubID", &BulletCreateParam::ShooterSubID),
                 Field("IsNullData", &BulletCreateParam::IsNullData));
};

// A peer's bullet record: within the creation-record limits, the shooter type 0-4 and the
// attribute 0-6. False, with the reason, for anything else.
bool ReadBulletCreateParam(const std::string& text, BulletCreateParam& out, std::string& why);
// A kind's own record from the text its bullet carries, within the same limits; an empty text
// leaves `out` as it is and is no fault.
template <class T>
bool ReadGeneralObject(const BulletCreateParam& param, T& out, std::string& why) {
    if (param.GeneralObjectString.empty()) return true;
    return ParseCreateParam(param.GeneralObjectString, out, why);
}

inline constexpr ObjectID kUnionVorchBulletID = static_cast<ObjectID>(9);

// Where a bullet's attribute and attack power come from besides its record: the team attack in
// force (the union vorch bullet's) and the special move's effect of the turn's card.
struct BulletAttackSources {
    int32_t unionVorchAttribute = 0, unionVorchAttackPower = 0;
    int32_t specialMoveAttribute = 0, specialMovePower = 0;
};
struct BulletAttack {
    int32_t attribute = 0, attackPower = 0;
};
// A skill's bullet takes its record's values (the union vorch bullet the team attack's); another
// takes the record's where they are set, else the special move effect's.
BulletAttack DecideBulletAttack(const BulletCreateParam& param, ObjectID bulletID, const BulletAttackSources& sources);

// What a bullet kind does with the object its record names.
enum class BulletLink {
    None,
    BaseScale,     // takes the record's scale as its base scale
    ParentObject,  // the object is its parent
    DeckAttack,    // hands itself to that enemy as its deck-attack bullet
};
BulletLink BulletLinkOf(ObjectID bulletID);

// --- placement objects
// A placement object's moves as they travel in its creation record.
struct PlacementMoveParam {
    float WaitTime = 0.0f;
    float MoveTime = 0.0f;
    int32_t Ease = 0;
    int32_t MoveSpaceTypeID = 0;
    Engine::Vector3 Position;
    Engine::Vector3 Rotation = Engine::Vector3(0.0f, 180.0f, 0.0f);
    int32_t SoundID = 0;
    OVANI_RECORD(PlacementMoveParam, Field("WaitTime", &PlacementMoveParam::WaitTime),
                 Field("MoveTime", &PlacementMoveParam::MoveTime), Field("Ease", &PlacementMoveParam::Ease),
                 Field("MoveSpaceTypeID", &PlacementMoveParam::MoveSpaceTypeID),
                 Field("Position", &PlacementMoveParam::Position), Field("Rotation", &PlacementMoveParam::Rotation),
                 Field("SoundID", &PlacementMoveParam::SoundID));
};
struct PlacementMoveParamItem {
    bool IsLoop = true;
    std::vector<PlacementMoveParam> MoveParams;
    OVANI_RECORD(PlacementMoveParamItem, Field("IsLoop", &PlacementMoveParamItem::IsLoop),
                 Field("MoveParams", &PlacementMoveParamItem::MoveParams));
};
struct PlacementObjectCreateParam {
    Engine::Vector3 Scale = Engine::Vector3(1.0f, 1.0f, 1.0f);
    PlacementMoveParamItem MoveParamItem;
    OVANI_RECORD(PlacementObjectCreateParam, Field("Scale", &PlacementObjectCreateParam::Scale),
                 Field("MoveParamItem", &PlacementObjectCreateParam::MoveParamItem));
};

// --- an enemy's obstacles
// The wave entry that placed an enemy's obstacle: its master row and the formation groups it
// works on. An obstacle placed without one carries the empty entry.
struct ObstacleInfoParam {
    uint32_t EnemyObstacleTableID = 0;
    std::vector<int32_t> TargetGroupIndices;
    OVANI_RECORD(ObstacleInfoParam, Field("EnemyObstacleTableID", &ObstacleInfoParam::EnemyObstacleTableID),
                 Field("TargetGroupIndices", &ObstacleInfoParam::TargetGroupIndices));
};
// The record of an obstacle an enemy places as its child: the master obstacle row it is built
// from, and the wave entry.
struct ObstacleCreateChildParam {
    uint32_t ObstacleId = 0;
    ObstacleInfoParam ObstacleInfo;
    OVANI_RECORD(ObstacleCreateChildParam, Field("ObstacleId", &ObstacleCreateChildParam::ObstacleId),
                 Field("ObstacleInfo", &ObstacleCreateChildParam::ObstacleInfo));
};
// The master row's values every obstacle takes: it follows the enemy that placed it when the
// first parameter is above 0, and lasts the second parameter's thousandths in turns, truncated
// (below 1: for ever).
struct ObstacleParameter {
    bool isParentFollow = false;
    int32_t lifeTurn = 0;
};
constexpr ObstacleParameter ObstacleParameterOf(int32_t param1, int32_t param2) { return {param1 > 0, param2 / 1000}; }

// --- supply items: which kind appears this turn, by the quest's field item setting
using SupplyItemRates = Network::Ports::SupplyItemRates;
namespace SupplyItemKinds {
inline constexpr ObjectID UnionSoul = static_cast<ObjectID>(18);
inline constexpr ObjectID RecoverHpMedium = static_cast<ObjectID>(44);
inline constexpr ObjectID RecoverHpSmall = static_cast<ObjectID>(45);
inline constexpr ObjectID RecoverHpLarge = static_cast<ObjectID>(46);
inline constexpr ObjectID ShotEnergy = static_cast<ObjectID>(68);
}  // namespace SupplyItemKinds
// The union soul's threshold grows with the turns played (counted up to 100) and the wave.
double UnionSoulThreshold(const SupplyItemRates& rates, int32_t turnsPlayed, int32_t waveIndex);
// The lottery of one item-appear phase: union soul (unless `unionSoulsMade` reached the cap, which
// makes no draw), else shot energy, else a heart of a drawn size, else nothing. `draw` gives a
// uniform value in [0, 100]; every comparison is strict, so a draw equal to a rate fails it.
std::optional<ObjectID> DrawSupplyItemKind(const SupplyItemRates& rates, int32_t unionSoulsMade, int32_t turnsPlayed,
                                           int32_t waveIndex, const std::function<float()>& draw);

}  // namespace Ovani
