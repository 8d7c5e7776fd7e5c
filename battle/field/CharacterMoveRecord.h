#pragma once
// A character's scripted movement as the suspend file holds it (inside an enemy's record); the
// movement itself (battle/player/CharacterMove) fills it and takes it back. Here, below the
// characters, so that the field's records can carry it; its JSON is instantiated with theirs
// (InterruptedRecords.cpp).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Members.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "framework/utility/EasingID.h"
#include "net/room/tables/WaveTables.h"

namespace Ovani::Battle {

// The movement's snapshot inside an enemy's suspend record; the field names are the keys of the
// suspend file.
struct CharacterMoveInterruptedData {
    bool IsExistData = false;
    std::vector<Table::MoveParam> moveParams;
    bool IsMove = false;
    bool IsMoveLoop = false;
    int32_t moveIndex = 0;
    bool IsExistMoveStateTimer = false;
    float moveTime = 0.0f;
    float moveTimer = 0.0f;
    float moveWait = 0.0f;
    Framework::EasingID moveEase = Framework::EasingID::Linear;
    bool IsMoveSetMoveParam = false;
    bool isMoveUpdate = false;
    Engine::Vector3 startMovePosition;
    Engine::Quaternion startMoveRotation = Engine::Quaternion::identity();
    Engine::Vector3 endMovePosition;
    Engine::Quaternion endMoveRotation = Engine::Quaternion::identity();

    OVANI_RECORD(CharacterMoveInterruptedData, Field("IsExistData", &CharacterMoveInterruptedData::IsExistData),
                 Field("moveParams", &CharacterMoveInterruptedData::moveParams),
                 Field("IsMove", &CharacterMoveInterruptedData::IsMove),
                 Field("IsMoveLoop", &CharacterMoveInterruptedData::IsMoveLoop),
                 Field("moveIndex", &CharacterMoveInterruptedData::moveIndex),
                 Field("IsExistMoveStateTimer", &CharacterMoveInterruptedData::IsExistMoveStateTimer),
                 Field("moveTime", &CharacterMoveInterruptedData::moveTime),
                 Field("moveTimer", &CharacterMoveInterruptedData::moveTimer),
                 Field("moveWait", &CharacterMoveInterruptedData::moveWait),
                 Field("moveEase", &CharacterMoveInterruptedData::moveEase),
                 Field("IsMoveSetMoveParam", &CharacterMoveInterruptedData::IsMoveSetMoveParam),
                 Field("isMoveUpdate", &CharacterMoveInterruptedData::isMoveUpdate),
                 Field("startMovePosition", &CharacterMoveInterruptedData::startMovePosition),
                 Field("startMoveRotation", &CharacterMoveInterruptedData::startMoveRotation),
                 Field("endMovePosition", &CharacterMoveInterruptedData::endMovePosition),
                 Field("endMoveRotation", &CharacterMoveInterruptedData::endMoveRotation));

    // One line of JSON, as the suspend file holds it.
    static std::string ToJson(const CharacterMoveInterruptedData& data);
    // Throws Engine::JsonException on text that does not fit; the suspend reader reports it.
    static CharacterMoveInterruptedData FromJson(std::string_view text);
};

}  // namespace Ovani::Battle
