#pragma once
// The home screen's animated 3D background: a day and a night location, each with looping stage
// clips, tempo-driven decorations, its camera, and optionally a date display and a 12-hour clock
// built from digit objects that follow the server clock, refreshed once a second.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/loop/Timer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/text/DateTime.h"
#include "outgame/ports/OutGameUIPorts.h"
#include "outgame/window/OutGameTempoAnimationManager.h"

namespace Ovani {

class HomeBgStageController : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Animation>> animations;
    void Play();
    void Stop();
    OVANI_REFS(HomeBgStageController, animations)
};

// A digit display shows a value by activating exactly the objects whose index equals it.
void ShowDigit(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, int value);

class HomeBgHRDateController : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> day1Objects, day10Objects, weekObjects;  // week: 0 Sunday
    void SetTime(const Engine::DateTimeOffset& time);
    OVANI_REFS(HomeBgHRDateController, day1Objects, day10Objects, weekObjects)
};

// A 12-hour clock: noon shows PM 00, midnight AM 00.
class HomeBgHRTimeController : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> amObject, pmObject;
    std::vector<Engine::Ref<Engine::SceneObject>> hour1Objects, hour10Objects, minute1Objects, minute10Objects;
    void SetTime(const Engine::DateTimeOffset& time);
    OVANI_REFS(HomeBgHRTimeController, amObject, pmObject, hour1Objects, hour10Objects, minute1Objects, minute10Objects)
};

class HomeBgLocationController : public Engine::Component {
public:
    Engine::Ref<HomeBgStageController> stageController;
    Engine::Ref<Engine::Camera> renderCamera;
    Engine::Ref<HomeBgHRDateController> dateController;  // none: no date display
    Engine::Ref<HomeBgHRTimeController> timeController;  // none: no clock
    std::vector<Engine::Ref<OutGame::OutGameTempoAnimationGroup>> hrTempoAnimations;

    void Initialize();
    void Show(const Engine::DateTimeOffset& time, std::shared_ptr<Engine::RenderTexture> renderTexture);
    void UpdateTime(const Engine::DateTimeOffset& time);
    void Hide();
    void Dispose();

    OVANI_REFS(HomeBgLocationController, stageController, renderCamera, dateController, timeController, hrTempoAnimations)
};

class HomeBgSceneController : public OutGame::OutGameHome3dScene {
public:
    static constexpr float UpdateInterval = 1.0f;
    // The scene of a background id ("HomeBg/Scene/hms0101/hms0101.prefab" for 101).
    static std::string SceneAddress(uint32_t backgroundId);

    Engine::Ref<HomeBgLocationController> daytimeLocation, nightLocation;

    // Both locations initialised, hidden.
    Engine::Task<void> Initialize() override;
    // Into the texture handed over (SetRenderTexture), or a square one of its own.
    void Show(bool isNight, std::shared_ptr<Engine::RenderTexture> texture) override;
    void SetRenderTexture(std::shared_ptr<Engine::RenderTexture> texture);
    void Hide() override;
    void Dispose() override;
    bool IsShowingScene() const override { return currentController_ != nullptr; }

    HomeBgLocationController* currentController() const { return currentController_.get(); }
    bool IsRefreshing() const { return timeUpdateTask_ != nullptr; }
    const std::shared_ptr<Engine::RenderTexture>& renderTexture() const { return renderTexture_; }

    void OnDestroy() override;

    OVANI_REFS(HomeBgSceneController, daytimeLocation, nightLocation)

private:
    void UpdateTime();
    void StopTimer();

    Engine::Ref<HomeBgLocationController> currentController_;
    std::unique_ptr<Engine::Timer> timeUpdateTask_;
    std::shared_ptr<Engine::RenderTexture> renderTexture_;
    bool ownsTexture_ = false;
};

}  // namespace Ovani
