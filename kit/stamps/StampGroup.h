#pragma once
// The stamps of a room: which picture and voice each slot sends, as a stamp group (an editor-made
// data asset of class "StampGroup") names them: 15 out-game slots for the room lobby, and six
// in-game slots for each of the four player positions of a multiplayer battle.
//     {"outGameStampSetting": [{"stampName": "hello", "voiceName": "v_hello"}, ... 15],
//      "inGameStampSetting": [[{...} x 6] x 4]}
// Missing slots are empty names.
#include <array>
#include <memory>
#include <string>

#include "engine/assets/AssetTypes.h"

namespace Ovani {

class StampSetting {
public:
    std::string stampName;
    std::string voiceName;
    const std::string& StampName() const { return stampName; }
    const std::string& VoiceName() const { return voiceName; }
};

class OutGameStampSetting {
public:
    static constexpr int kSlots = 15;
    std::array<StampSetting, kSlots> slots;
    // None outside 0 to 14.
    const StampSetting* GetStampSetting(int index) const;
};

class InGamePlayerStampSetting {
public:
    static constexpr int kSlots = 6;
    std::array<StampSetting, kSlots> slots;
    // None outside 0 to 5.
    const StampSetting* GetStampSetting(int index) const;
};

class InGameStampSetting {
public:
    static constexpr int kPlayers = 4;
    std::array<InGamePlayerStampSetting, kPlayers> players;
    // None outside 0 to 3.
    const InGamePlayerStampSetting* GetPlayerStampSetting(int playerIndex) const;
};

class StampGroup : public Engine::DataAsset {
public:
    using Engine::DataAsset::DataAsset;
    OutGameStampSetting outGameStampSetting;
    InGameStampSetting inGameStampSetting;
};

// Registers the "StampGroup" class; JSON that is not of that form fails the load.
void RegisterStampGroupAssets(Engine::DataAssetFactories& factories);

}  // namespace Ovani
