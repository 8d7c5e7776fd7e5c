#pragma once
// Small records of the characters: the voice cue picker of one voice situation, the float range
// of the player tuning, and the editor's attribute-to-sprite map.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"
#include "framework/StateMachine.h"
#include "net/room/RoomEventRecords.h"

namespace Ovani::Battle {

// One voice situation of a character (a shot, a turn start, a wave clear ...): its category in
// the cue name and its number of variants. Cue names are "vch_001" + the character id in two
// digits + "_" + category + "_" + the variant in two digits.
struct ObjectRandomPlaySE {
    std::string category;
    int itemNum = 1;
    int playIndex = 0;

    // Variant `index`, or a random one when `index` is 0; one random draw is taken from the
    // battle's shared generator on every call, so every client keeps the same sequence. The
    // tutorial battle always speaks variant 1.
    const std::string& GetPlayCue(int characterId, int index) const;
    // The next variant in turn (1, 2, ... itemNum, 1, ...); the tutorial battle stays on 1.
    const std::string& GetPlayInOrderCue(int characterId);
    void ResetPlayIndex() { playIndex = 0; }

    // Each name is formatted once in the process and kept: a voice is asked for at every shot.
    static const std::string& CueName(int characterId, const std::string& category, int variant);
};

struct CurveRange {
    CurveRange() = default;
    CurveRange(float min, float max) : Min(min), Max(max) {}
    float Min = 0.0f;
    float Max = 0.0f;
};

// The editor's map from a card attribute to its sprite.
using CardAttributeSerializableDictionary = Framework::Utility::Map<AttributeID, std::shared_ptr<Engine::Sprite>>;

}  // namespace Ovani::Battle
