#pragma once
// One talk scene as authored content: the frame it plays in, its buddy (0: none) and its timed
// events, which all start together once the frame's in clip has ended. Read from a data asset
// whose class is "OutGameHomeAdventureSetting".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetTypes.h"

namespace Ovani::OutGame {

enum class OutGameHomeAdventureEventType : int32_t {
    None = 0,
    Voice = 1,
    Balloon = 2,
    BuddyVoice = 3,
    BuddyNod = 4,
    BuddyGuts = 5,
    BuddyThumbs = 6,
    BuddyWink = 7,
};

// The events that drive the buddy need a scene with one.
bool IsBuddyEvent(OutGameHomeAdventureEventType type);

class OutGameHomeAdventureEventSetting {
public:
    float delay = 0.0f;  // seconds from the end of the in clip
    OutGameHomeAdventureEventType eventType = OutGameHomeAdventureEventType::None;
    std::vector<int32_t> talkCharacterIndices;  // faces whose mouths move; negative entries skipped
    std::string soundFileName, soundCharaName, soundText;
    int32_t balloonId = 0;
    int32_t balloonLocatorIndex = 0;
    float balloonInterval = 0.0f;  // seconds the balloon stays

    float Delay() const { return delay; }
    OutGameHomeAdventureEventType EventType() const { return eventType; }
    const std::vector<int32_t>& TalkCharacterIndices() const { return talkCharacterIndices; }
    const std::string& SoundFileName() const { return soundFileName; }
    const std::string& SoundCharaName() const { return soundCharaName; }
    const std::string& SoundText() const { return soundText; }
    int32_t BalloonId() const { return balloonId; }
    int32_t BalloonLocatorIndex() const { return balloonLocatorIndex; }
    float BalloonInterval() const { return balloonInterval; }
};

class OutGameHomeAdventureSetting : public Engine::DataAsset {
public:
    using DataAsset::DataAsset;
    int32_t frameTemplateId = 0;
    uint32_t buddyAIId = 0;
    std::vector<OutGameHomeAdventureEventSetting> events;

    int32_t FrameTemplateId() const { return frameTemplateId; }
    uint32_t BuddyAIId() const { return buddyAIId; }
    const std::vector<OutGameHomeAdventureEventSetting>& Events() const { return events; }
};

// The factory of the class. A field of the wrong kind, a negative delay or interval, or an event
// type outside the enum fails the load (the asset service reports it), so a setting in memory
// always holds numbers the scene can wait on.
void RegisterOutGameHomeAdventureSettingAsset(Engine::DataAssetFactories& factories);

}  // namespace Ovani::OutGame
