#pragma once
// Plays the home talk scenes. Every asset of the day's scenes is loaded once (settings, frames,
// buddies, balloon copies) and parked under a hidden cache that outlives scene loads; one scene
// plays at a time. One per world: absent until Init, absent again after Destory.
//
// Content is checked when it loads: a setting whose frame did not load is left out, and events
// that would break a scene (buddy events without a buddy, a face or balloon place out of range,
// a balloon not loaded or a fifth at once of one id, a face with fewer than two mouth shapes)
// are dropped, each with a log line. A setting that fails to load drops only that scene.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/common/ObjectCacheQueue.h"
#include "app/sound/CueSoundController.h"
#include "assets/assetsystem/Handle.h"
#include "engine/core/Cancellation.h"
#include "engine/loop/Task.h"
#include "outgame/home/OutGameHomeAdventureBuddyAIController.h"
#include "outgame/home/OutGameHomeAdventureFrameView.h"
#include "outgame/home/OutGameHomeAdventureSetting.h"

namespace Ovani::OutGame {

class OutGameHomeAdventureManager {
public:
    static constexpr const char* AdventureRootPath = "HomeAdventure/";
    static constexpr int BalloonCreateCount = 4;

    struct ActiveBalloon {
        Engine::Ref<OutGameHomeAdventureBalloonView> View;
        int32_t Id = 0;
    };

    static std::string SettingAddress(uint32_t id);
    static std::string FrameAddress(int32_t id);
    static std::string BalloonAddress(int32_t id);
    static std::string BuddyAddress(uint32_t id);

    static OutGameHomeAdventureManager* Instance();
    // Creates the manager when there is none; in every case keeps the two parents.
    static void Init(Engine::SceneObject* showTransform, Engine::SceneObject* root3dTransform);
    // Tears the manager down (stopping a playing scene) and forgets it.
    static void Destory();

    // Loads the settings of the ids and everything they use; ids, frames, buddies and balloons
    // loaded before are skipped. Never fails on content: what does not load is left out.
    Engine::Task<void> LoadResource(std::vector<uint32_t> ids);
    // Stops any playing scene and starts the one of `id`; an id not loaded plays nothing (false).
    bool Play(uint32_t id, bool isNight);
    bool IsPlay() const { return isPlay_; }
    // Puts everything back to rest at once; harmless when idle.
    void Stop();
    void UnLoadResource();

    // What the caches hold, for the home frame's checks and the tests.
    bool IsLoaded(uint32_t id) const { return playable_.count(id) != 0; }
    const OutGameHomeAdventureSetting* PlayableSetting(uint32_t id) const;
    size_t settingCount() const { return settings_.size(); }
    size_t frameCount() const { return frameViewCache_.size(); }
    size_t buddyCount() const { return buddyCache_.size(); }
    size_t balloonTemplateCount() const { return balloonHandles_.size(); }
    int parkedBalloons(int32_t id) const;
    OutGameHomeAdventureFrameView* currentFrame() const { return currentFrame_.get(); }
    OutGameHomeAdventureBuddyAIController* currentBuddy() const { return currentBuddy_.get(); }
    const std::vector<ActiveBalloon>& activeBalloons() const { return activeBalloons_; }
    const std::vector<Framework::Sound::SoundObjectPtr>& activeSounds() const { return activeSoundObject_; }
    Engine::SceneObject* cacheRoot() const { return cacheRoot_.get(); }

    OutGameHomeAdventureManager(const OutGameHomeAdventureManager&) = delete;
    OutGameHomeAdventureManager& operator=(const OutGameHomeAdventureManager&) = delete;
    OutGameHomeAdventureManager() = default;
    ~OutGameHomeAdventureManager();

private:
    void InitInner();
    void DestoryInner();
    Engine::Task<void> LoadAdventureSetting(uint32_t id);
    Engine::Task<void> LoadAdventureFrame(int32_t id);
    Engine::Task<void> LoadBuddyAI(uint32_t id);
    Engine::Task<void> LoadBalloon(int32_t id);
    void CheckSetting(uint32_t id);
    Engine::Task<void> PlayAdventure(std::shared_ptr<const OutGameHomeAdventureSetting> setting, bool isNight,
                                     Engine::CancellationToken token);
    Engine::Task<void> PlayEvent(Engine::Ref<OutGameHomeAdventureFrameView> frameView,
                                 OutGameHomeAdventureEventSetting eventSetting, Engine::CancellationToken token);
    Engine::Task<void> PlayVoice(Engine::Ref<OutGameHomeAdventureFrameView> frameView,
                                 OutGameHomeAdventureEventSetting eventSetting, Engine::CancellationToken token);
    Engine::Task<void> PlayBalloon(Engine::Ref<OutGameHomeAdventureFrameView> frameView,
                                   OutGameHomeAdventureEventSetting eventSetting, Engine::CancellationToken token);
    void RemoveSound(const Framework::Sound::SoundObjectPtr& so);
    void ReturnBalloon(OutGameHomeAdventureBalloonView* view, int32_t id);

    Engine::Ref<Engine::SceneObject> cacheRoot_, balloonChache_, frameChache_;
    std::map<int32_t, std::unique_ptr<ObjectCacheQueue<OutGameHomeAdventureBalloonView>>> balloonCacheQueues_;
    std::map<int32_t, Engine::Ref<OutGameHomeAdventureFrameView>> frameViewCache_;
    std::map<uint32_t, Engine::Ref<OutGameHomeAdventureBuddyAIController>> buddyCache_;
    std::map<uint32_t, AssetSystem::HandlePtr> settings_;
    // The checked form of each loaded setting that can play.
    std::map<uint32_t, std::shared_ptr<const OutGameHomeAdventureSetting>> playable_;
    std::vector<AssetSystem::HandlePtr> balloonHandles_;
    std::vector<ActiveBalloon> activeBalloons_;
    std::vector<Framework::Sound::SoundObjectPtr> activeSoundObject_;
    Engine::Ref<OutGameHomeAdventureFrameView> currentFrame_;
    Engine::Ref<OutGameHomeAdventureBuddyAIController> currentBuddy_;
    std::unique_ptr<Engine::CancellationTokenSource> cancellationTokenSource_;
    Engine::Ref<Engine::SceneObject> showRootTransform_, root3dTransform_;
    bool isPlay_ = false;
    // Frames, buddies and balloons asked for once (loaded or not), so a second load skips them.
    std::vector<int32_t> framesAsked_, balloonsAsked_;
    std::vector<uint32_t> buddiesAsked_;
};

}  // namespace Ovani::OutGame
