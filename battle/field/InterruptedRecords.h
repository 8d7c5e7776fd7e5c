#pragma once
// The records of a suspend file, one JSON line each (the engine's JSON utility over the member
// tables below). The key names are the file format: they are written exactly as declared,
// misspellings included, and files already on devices must keep opening. This file holds the
// base of every line and the field objects' lines; the director's records are with the director.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/field/CharacterMoveRecord.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/ports/FormationRecordPorts.h"
#include "engine/core/Members.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "net/ports/BattleIds.h"

namespace Ovani::Battle {

// Base of every line: which kind of owner wrote it. 0 and 0 for the game and pause records.
struct InterruptedData {
    int32_t objectTypeID = 0;
    int32_t objectID = 0;
    // The line the record was read from (set by the loader; not written).
    std::string OriginText;

    ObjectTypeID ObjectTypeId() const { return static_cast<ObjectTypeID>(objectTypeID); }

    OVANI_RECORD(InterruptedData, Field("objectTypeID", &InterruptedData::objectTypeID, Private),
                 Field("objectID", &InterruptedData::objectID, Private));
};

// Base of every field object's line: its transform, life, flags, seed and state.
struct ObjectInterruptedData : InterruptedData {
    std::vector<float> position{0, 0, 0};
    std::vector<float> rotation{1, 0, 0, 0};  // w, x, y, z
    std::vector<float> scale{1, 1, 1};
    int32_t life = 0;
    bool IsHit = false;
    int32_t objectBaseFlags = 0;
    int32_t ObjectRandSeed = 0;
    int32_t objectState = 0;  // an ObjectState; checked before use

    void SetTransform(const Engine::Vector3& p, const Engine::Quaternion& r, const Engine::Vector3& s);
    Engine::Vector3 Position() const;
    Engine::Quaternion Rotation() const;
    Engine::Vector3 Scale() const;

    OVANI_RECORD(ObjectInterruptedData, Base<InterruptedData>(),
                 Field("position", &ObjectInterruptedData::position, Private),
                 Field("rotation", &ObjectInterruptedData::rotation, Private),
                 Field("scale", &ObjectInterruptedData::scale, Private), Field("life", &ObjectInterruptedData::life),
                 Field("IsHit", &ObjectInterruptedData::IsHit),
                 Field("objectBaseFlags", &ObjectInterruptedData::objectBaseFlags),
                 Field("ObjectRandSeed", &ObjectInterruptedData::ObjectRandSeed),
                 Field("objectState", &ObjectInterruptedData::objectState));
};

// What the resume reads of the players' and items' own lines.
struct PlayerInterruptedData : ObjectInterruptedData {
    bool IsMyTurn = false;
    OVANI_RECORD(PlayerInterruptedData, Base<ObjectInterruptedData>(),
                 Field("IsMyTurn", &PlayerInterruptedData::IsMyTurn));
};

struct ItemInterruptedData : ObjectInterruptedData {
    bool IsSkillItem = false;
    int32_t CardIndex = 0;
    int32_t AppearPositionIndex = 0;
    OVANI_RECORD(ItemInterruptedData, Base<ObjectInterruptedData>(),
                 Field("IsSkillItem", &ItemInterruptedData::IsSkillItem),
                 Field("CardIndex", &ItemInterruptedData::CardIndex),
                 Field("AppearPositionIndex", &ItemInterruptedData::AppearPositionIndex));
};

// An item's creation parameter, the JSON text of these fields in this order (it travels in the
// create event). The receiver copies the card index and the spot into the item, and
// `IsSkillItem` makes it a skill panel or a supply item; `CardID` is carried but not read there.
struct ItemCreateParam {
    bool IsSkillItem = false;
    int32_t CardIndex = 0;
    int32_t AppearPositionIndex = 0;
    uint32_t CardID = 0;
    bool StartPositionCard = false;
    bool EffectOnly = false;
    OVANI_RECORD(ItemCreateParam, Field("IsSkillItem", &ItemCreateParam::IsSkillItem),
                 Field("CardIndex", &ItemCreateParam::CardIndex),
                 Field("AppearPositionIndex", &ItemCreateParam::AppearPositionIndex),
                 Field("CardID", &ItemCreateParam::CardID), Field("StartPositionCard", &ItemCreateParam::StartPositionCard),
                 Field("EffectOnly", &ItemCreateParam::EffectOnly));

    // The parameter an item is made again with from its record: its kind and card. The spot
    // comes back as the item reads the record itself.
    static ItemCreateParam Resumed(const ItemInterruptedData& record) {
        ItemCreateParam p;
        p.IsSkillItem = record.IsSkillItem;
        p.CardIndex = record.CardIndex;
        return p;
    }
};

// An enemy's own part: its kind's parameter row and levels, its flags, its place in the
// formation (a child records its parent's group, root and slot), its attack power and the turns its
// attack buff has left, its turn attacks' countdowns, how far it has walked its moves, where and
// how it appeared, how many children it stacks and the obstacles it owns.
struct EnemyInterruptedData : ObjectInterruptedData {
    uint32_t Level = 1;
    uint32_t LevelAtk = 1;
    uint32_t ParameterTableID = 1;
    int32_t enemyFlags = 0;
    int32_t GroupIndex = -1;
    int32_t RootIndex = -1;
    // Its slot of the root (a root holds several). Older files wrote the root here and have no
    // `SlotIndex`: their enemies take the root's first slot, as they were made with.
    int32_t RootDataIndex = -1;
    // The same slot, whose presence tells this record from such an older one (-1: not recorded).
    int32_t SlotIndex = -1;
    int32_t AttackPower = 0;
    int32_t LastBuffTurn = 0;
    // One per turn attack, in the enemy's order (empty for an enemy without any).
    std::vector<BattlePorts::TurnAttackWorkInterruptedData> TurnAttackWorkArray;
    // The move it is on, the seconds its step has run (0 without a step timer) and its wait; the
    // whole movement below (IsExistData false for an enemy without moves).
    int32_t moveParamIndex = 0;
    float moveTimer = 0.0f;
    float moveWait = 0.0f;
    CharacterMoveInterruptedData moveInterruptedData;
    std::vector<float> appearPosition{0, 0, 0};
    Engine::Quaternion appearRotation = Engine::Quaternion::identity();
    std::vector<float> childOffsetPosition{0, 0, 0};
    bool isChild = false;
    int32_t defaultChildObjectNum = 0;
    std::vector<uint32_t> obstacleTableIDs;
    // Those it gives to formation groups, with the wave table's keys.
    std::vector<ObstacleInfoParam> obstacleInfos;
    // The obstacle an enemy skill gave it (0: none), made again in place of its own.
    uint32_t skillAddObstacleTableID = 0;
    OVANI_RECORD(EnemyInterruptedData, Base<ObjectInterruptedData>(), Field("Level", &EnemyInterruptedData::Level),
                 Field("LevelAtk", &EnemyInterruptedData::LevelAtk),
                 Field("ParameterTableID", &EnemyInterruptedData::ParameterTableID),
                 Field("enemyFlags", &EnemyInterruptedData::enemyFlags),
                 Field("GroupIndex", &EnemyInterruptedData::GroupIndex),
                 Field("RootIndex", &EnemyInterruptedData::RootIndex),
                 Field("RootDataIndex", &EnemyInterruptedData::RootDataIndex),
                 Field("SlotIndex", &EnemyInterruptedData::SlotIndex),
                 Field("AttackPower", &EnemyInterruptedData::AttackPower),
                 Field("LastBuffTurn", &EnemyInterruptedData::LastBuffTurn),
                 Field("TurnAttackWorkArray", &EnemyInterruptedData::TurnAttackWorkArray),
                 Field("moveParamIndex", &EnemyInterruptedData::moveParamIndex),
                 Field("moveTimer", &EnemyInterruptedData::moveTimer), Field("moveWait", &EnemyInterruptedData::moveWait),
                 Field("moveInterruptedData", &EnemyInterruptedData::moveInterruptedData),
                 Field("appearPosition", &EnemyInterruptedData::appearPosition, Private),
                 Field("appearRotation", &EnemyInterruptedData::appearRotation, Private),
                 Field("childOffsetPosition", &EnemyInterruptedData::childOffsetPosition, Private),
                 Field("isChild", &EnemyInterruptedData::isChild),
                 Field("defaultChildObjectNum", &EnemyInterruptedData::defaultChildObjectNum),
                 Field("obstacleTableIDs", &EnemyInterruptedData::obstacleTableIDs, Private),
                 Field("obstacleInfos", &EnemyInterruptedData::obstacleInfos, Private),
                 Field("skillAddObstacleTableID", &EnemyInterruptedData::skillAddObstacleTableID, Private));
};

// The lines of the records above, and their reading. Reading throws Engine::JsonException for a
// line that is not a record of the type; keys the type does not declare are skipped.
namespace InterruptedLines {
std::string ToLine(const InterruptedData& record);
std::string ToLine(const ObjectInterruptedData& record);
std::string ToLine(const PlayerInterruptedData& record);
std::string ToLine(const ItemInterruptedData& record);
std::string ToLine(const EnemyInterruptedData& record);

InterruptedData ReadBase(std::string_view line);
ObjectInterruptedData ReadObject(std::string_view line);
PlayerInterruptedData ReadPlayer(std::string_view line);
ItemInterruptedData ReadItem(std::string_view line);
EnemyInterruptedData ReadEnemy(std::string_view line);

// An item's creation parameter as its text, and read back within the small limits of a
// parameter (throws Engine::JsonException for text that is not one).
std::string ToText(const ItemCreateParam& param);
ItemCreateParam ReadItemCreateParam(std::string_view text);
}  // namespace InterruptedLines

// The text of the empty Guid, the key the director's record is stacked under.
inline constexpr std::string_view kEmptyGuidText = "00000000-0000-0000-0000-000000000000";

}  // namespace Ovani::Battle
