#pragma once
// The director's lines of a suspend file: its game record and the pause record.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/field/InterruptedRecords.h"
#include "battle/ports/FormationRecordPorts.h"
#include "battle/flow/GameStateID.h"

namespace Ovani::Battle {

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
    // The turns played in the battle, and the turn its wave began with: the draws and the
    // player's script that count turns go on from them (absent in older files: 0).
    uint32_t TurnIndex = 0;
    uint32_t WaveFirstTurn = 0;
    // The world's shared random sequence (its four words) as it stood, so that a resumed battle
    // draws what the killed one would have; empty in older files, whose resume draws afresh.
    std::vector<uint32_t> RandomState;
    // The battle's score as it stood, which the resumed battle counts on from (absent in older
    // files: 0).
    int32_t Score = 0;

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
                 Field("GameId", &GameSaveData::GameId), Field("TurnIndex", &GameSaveData::TurnIndex),
                 Field("WaveFirstTurn", &GameSaveData::WaveFirstTurn),
                 Field("RandomState", &GameSaveData::RandomState), Field("Score", &GameSaveData::Score));
};

// The director's line (object type 0).
struct GameInterruptedData : InterruptedData {
    GameSaveData gameSaveData;
    BattlePorts::EnemyPositionManagerInterruptedData enemyPositionManagerInterruptedData;
    OVANI_RECORD(GameInterruptedData, Base<InterruptedData>(),
                 Field("GameSaveData", &GameInterruptedData::gameSaveData),
                 Field("enemyPositionManagerInterruptedData", &GameInterruptedData::enemyPositionManagerInterruptedData));
};

// The single line of a pause file: the state the director was last told to enter.
struct PauseInterruptedData : InterruptedData {
    GameStateID gameStateID = GameStateID::Invalid;
    OVANI_RECORD(PauseInterruptedData, Base<InterruptedData>(),
                 Field("gameStateID", &PauseInterruptedData::gameStateID, Private));
};

namespace InterruptedLines {
std::string ToLine(const GameInterruptedData& record);
std::string ToLine(const PauseInterruptedData& record);
GameInterruptedData ReadGame(std::string_view line);
PauseInterruptedData ReadPause(std::string_view line);
}  // namespace InterruptedLines

}  // namespace Ovani::Battle
