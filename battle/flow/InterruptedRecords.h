#pragma once
// The records of a suspend file, one JSON line each (the engine's JSON utility over the member
// tables below). The key names are the file format: they are written exactly as declared,
// misspellings included, and files already on devices must keep opening.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/flow/GameStateID.h"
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

// The director's state at a save point.
struct GameSaveData {
    int32_t PlayerTurnIndex = 0;
    int32_t CardIndex = 0;
    int32_t WaveIndex = 0;
    int32_t StageClearTimer = 0;
    int32_t WaveClearTimer = 0;
    uint32_t QuestId = 0;
    uint32_t CurrentWaveID = 0;
    Engine::Vector3 ItemLastPosition{};
    bool IsItemLastPostionActive = false;
    int32_t DeckHp = 0;
    int32_t DeckHpMax = 0;
    int32_t SpecialShotChargeNumber = 0;
    int32_t UnionVorchChargeNumber = 0;
    bool IsFirstServiceShot = false;
    bool IsSpecialMoveActivated = false;
    float SpecialMoveRemainTime = 0;  // always 0; kept for the file's shape
    bool IsBossWarning = false;
    bool IsAfterReturnShot = false;
    bool IsAfterUnionVorch = false;
    int32_t CurrentBallLife = 0;
    float CurrentBallSkillLife = 0;
    float CurrentMovedDistance = 0;
    bool IsWaveClear = false;
    uint32_t ComboCount = 0;
    uint32_t ComboCountMax = 0;
    uint32_t TotalHitDamage = 0;
    bool IsFastShot = false;
    Engine::Vector3 cameraPosition{};
    Engine::Quaternion cameraRotation = Engine::Quaternion::identity();
    float cameraFov = 60;
    GameStateID GamsStateID = GameStateID::Invalid;
    std::string BallSkillJsonText;
    bool IsDispResult = false;
    int32_t AppearUnionSoulCount = 0;
    bool IsAppearSupplyItem = false;
    // The battle the record belongs to: a file of another game is never applied.
    std::string GameId;

    OVANI_RECORD(GameSaveData, Field("PlayerTurnIndex", &GameSaveData::PlayerTurnIndex),
                 Field("CardIndex", &GameSaveData::CardIndex), Field("WaveIndex", &GameSaveData::WaveIndex),
                 Field("StageClearTimer", &GameSaveData::StageClearTimer),
                 Field("WaveClearTimer", &GameSaveData::WaveClearTimer), Field("QuestId", &GameSaveData::QuestId),
                 Field("CurrentWaveID", &GameSaveData::CurrentWaveID),
                 Field("ItemLastPosition", &GameSaveData::ItemLastPosition),
                 Field("IsItemLastPostionActive", &GameSaveData::IsItemLastPostionActive),
                 Field("DeckHp", &GameSaveData::DeckHp), Field("DeckHpMax", &GameSaveData::DeckHpMax),
                 Field("SpecialShotChargeNumber", &GameSaveData::SpecialShotChargeNumber),
                 Field("UnionVorchChargeNumber", &GameSaveData::UnionVorchChargeNumber),
                 Field("IsFirstServiceShot", &GameSaveData::IsFirstServiceShot),
                 Field("IsSpecialMoveActivated", &GameSaveData::IsSpecialMoveActivated),
                 Field("SpecialMoveRemainTime", &GameSaveData::SpecialMoveRemainTime),
                 Field("IsBossWarning", &GameSaveData::IsBossWarning),
                 Field("IsAfterReturnShot", &GameSaveData::IsAfterReturnShot),
                 Field("IsAfterUnionVorch", &GameSaveData::IsAfterUnionVorch),
                 Field("CurrentBallLife", &GameSaveData::CurrentBallLife),
                 Field("CurrentBallSkillLife", &GameSaveData::CurrentBallSkillLife),
                 Field("CurrentMovedDistance", &GameSaveData::CurrentMovedDistance),
                 Field("IsWaveClear", &GameSaveData::IsWaveClear), Field("ComboCount", &GameSaveData::ComboCount),
                 Field("ComboCountMax", &GameSaveData::ComboCountMax),
                 Field("TotalHitDamage", &GameSaveData::TotalHitDamage),
                 Field("IsFastShot", &GameSaveData::IsFastShot),
                 Field("cameraPosition", &GameSaveData::cameraPosition),
                 Field("cameraRotation", &GameSaveData::cameraRotation), Field("cameraFov", &GameSaveData::cameraFov),
                 Field("GamsStateID", &GameSaveData::GamsStateID),
                 Field("BallSkillJsonText", &GameSaveData::BallSkillJsonText),
                 Field("IsDispResult", &GameSaveData::IsDispResult),
                 Field("AppearUnionSoulCount", &GameSaveData::AppearUnionSoulCount),
                 Field("IsAppearSupplyItem", &GameSaveData::IsAppearSupplyItem),
                 Field("GameId", &GameSaveData::GameId));
};

// The director's line (object type 0).
struct GameInterruptedData : InterruptedData {
    GameSaveData gameSaveData;
    OVANI_RECORD(GameInterruptedData, Base<InterruptedData>(),
                 Field("GameSaveData", &GameInterruptedData::gameSaveData));
};

// The single line of a pause file: the state the director was last told to enter.
struct PauseInterruptedData : InterruptedData {
    GameStateID gameStateID = GameStateID::Invalid;
    OVANI_RECORD(PauseInterruptedData, Base<InterruptedData>(),
                 Field("gameStateID", &PauseInterruptedData::gameStateID, Private));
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
    ObjectState objectState = ObjectState::Invalid;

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

struct EnemyInterruptedData : ObjectInterruptedData {
    bool isChild = false;
    OVANI_RECORD(EnemyInterruptedData, Base<ObjectInterruptedData>(),
                 Field("isChild", &EnemyInterruptedData::isChild));
};

// The lines of the records above, and their reading. Reading throws Engine::JsonException for a
// line that is not a record of the type; keys the type does not declare are skipped.
namespace InterruptedLines {
std::string ToLine(const InterruptedData& record);
std::string ToLine(const GameInterruptedData& record);
std::string ToLine(const PauseInterruptedData& record);
std::string ToLine(const ObjectInterruptedData& record);
std::string ToLine(const PlayerInterruptedData& record);
std::string ToLine(const ItemInterruptedData& record);
std::string ToLine(const EnemyInterruptedData& record);

InterruptedData ReadBase(std::string_view line);
GameInterruptedData ReadGame(std::string_view line);
PauseInterruptedData ReadPause(std::string_view line);
PlayerInterruptedData ReadPlayer(std::string_view line);
ItemInterruptedData ReadItem(std::string_view line);
EnemyInterruptedData ReadEnemy(std::string_view line);
}  // namespace InterruptedLines

// The text of the empty Guid, the key the director's record is stacked under.
inline constexpr std::string_view kEmptyGuidText = "00000000-0000-0000-0000-000000000000";

}  // namespace Ovani::Battle
