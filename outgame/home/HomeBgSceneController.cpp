/*
 * Shows one of two locations at a time into a render texture and keeps its digit displays on the
 * current time. Show picks the location, hands it the texture and the time, and starts a repeating
 * timer; each tick passes the new time through the location to its date and clock displays, which
 * switch digit objects on and off. Hide stops that timer before it hides the location. Initialize
 * registers the tempo groups that Dispose takes out again. A texture made here is also released
 * here, while one handed over is only used.
 */
#include "outgame/home/HomeBgSceneController.h"

#include <cstdio>

#include "app/SystemTimeManager.h"
#include "engine/scene/SceneObject.h"
#include "framework/rendering/QualitySettingParameters.h"

namespace Ovani {

void HomeBgStageController::Stop() {
    for (const auto& animation : animations)
        if (animation) animation->Stop();
}

void HomeBgStageController::Play() {
    Stop();
    for (const auto& animation : animations)
        if (animation) animation->Play();
}

// A null entry is skipped but still takes up its index, and a value outside the list leaves every
// object off. SetActive is called only on a change, so a refresh with the same digit touches
// nothing.
void ShowDigit(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, int value) {
    for (size_t i = 0; i < objects.size(); ++i) {
        Engine::SceneObject* o = objects[i].get();
        const bool on = static_cast<int>(i) == value;
        if (o && o->activeSelf() != on) o->SetActive(on);
    }
}

void HomeBgHRDateController::SetTime(const Engine::DateTimeOffset& time) {
    const int day = time.Day();
    ShowDigit(day1Objects, day % 10);
    ShowDigit(day10Objects, day / 10);
    ShowDigit(weekObjects, static_cast<int>(time.DayOfWeek()));
}

void HomeBgHRTimeController::SetTime(const Engine::DateTimeOffset& time) {
    int hour = time.Hour();
    const bool pm = hour >= 12;
    if (amObject) amObject->SetActive(!pm);
    if (pmObject) pmObject->SetActive(pm);
    // The hour now runs from 0 to 11, so 13:05 shows PM 01:05 and 12:30 shows PM 00:30.
    if (pm) hour -= 12;
    ShowDigit(hour1Objects, hour % 10);
    ShowDigit(hour10Objects, hour / 10);
    const int minute = time.Minute();
    ShowDigit(minute1Objects, minute % 10);
    ShowDigit(minute10Objects, minute / 10);
}

void HomeBgLocationController::Initialize() {
    auto* tempo = OutGame::OutGameTempoAnimationManager::Instance();
    for (const auto& group : hrTempoAnimations) {
        if (!group) continue;
        // The manager is given a raw pointer, so a group added here has to be removed through
        // Dispose.
        if (tempo) tempo->AddGroup(group.get());
        group->Stop();
    }
    if (stageController) stageController->Stop();
    sceneObject()->SetActive(false);
}

void HomeBgLocationController::Show(const Engine::DateTimeOffset& time, std::shared_ptr<Engine::RenderTexture> renderTexture) {
    // The digits and the camera target are set before the object is activated, so it does not come
    // up with the time of an earlier showing.
    UpdateTime(time);
    if (renderCamera) renderCamera->targetTexture = std::move(renderTexture);
    sceneObject()->SetActive(true);
    if (stageController) stageController->Play();
}

void HomeBgLocationController::UpdateTime(const Engine::DateTimeOffset& time) {
    if (dateController) dateController->SetTime(time);
    if (timeController) timeController->SetTime(time);
}

void HomeBgLocationController::Hide() {
    if (stageController) stageController->Stop();
    sceneObject()->SetActive(false);
    if (renderCamera) renderCamera->targetTexture.reset();
}

void HomeBgLocationController::Dispose() {
    auto* tempo = OutGame::OutGameTempoAnimationManager::Instance();
    if (!tempo) return;
    for (const auto& group : hrTempoAnimations)
        if (group) tempo->RemoveGroup(group.get());
}

std::string HomeBgSceneController::SceneAddress(uint32_t backgroundId) {
    // Pads to four digits, 101 giving 0101. Longer ids keep all their digits, and the ten of the
    // largest uint32_t still fit the buffer.
    char id[16];
    std::snprintf(id, sizeof id, "%04u", backgroundId);
    return std::string("HomeBg/Scene/hms") + id + "/hms" + id + ".prefab";
}

Engine::Task<void> HomeBgSceneController::Initialize() {
    if (daytimeLocation) daytimeLocation->Initialize();
    if (nightLocation) nightLocation->Initialize();
    return Engine::CompletedTask();
}

void HomeBgSceneController::Show(bool isNight, std::shared_ptr<Engine::RenderTexture> texture) {
    if (texture && texture != renderTexture_) SetRenderTexture(std::move(texture));
    // Runs even when the same location is shown again, so the old timer is disposed of before a
    // new one replaces it.
    Hide();
    currentController_ = isNight ? nightLocation : daytimeLocation;
    if (!currentController_) return;
    // The scenes share one texture, handed over by their owner; a scene shown without one makes one.
    if (!renderTexture_) {
        const int width = QualitySettingParameters::Home3dRenderTextureWidth();
        renderTexture_ = std::make_shared<Engine::RenderTexture>(width, width, 24, Engine::RenderTextureFormat::ARGB32);
        ownsTexture_ = true;
    }
    std::shared_ptr<Engine::RenderTexture> target = renderTexture_;
    currentController_->Show(SystemTimeManager::Instance().GetTime(), target);
    // 1.0 s becomes 1000 ms. The first tick waits a full period because Show has just set the
    // time.
    const auto period = static_cast<int64_t>(UpdateInterval * 1000.0f);
    timeUpdateTask_ = std::make_unique<Engine::Timer>([this] { UpdateTime(); }, period, period);
}

void HomeBgSceneController::StopTimer() {
    if (timeUpdateTask_) timeUpdateTask_->Dispose();
    timeUpdateTask_.reset();
}

void HomeBgSceneController::Hide() {
    if (!currentController_) return;
    StopTimer();
    currentController_->Hide();
    currentController_.reset();
}

void HomeBgSceneController::UpdateTime() {
    if (currentController_) currentController_->UpdateTime(SystemTimeManager::Instance().GetTime());
}

void HomeBgSceneController::Dispose() {
    StopTimer();
    if (daytimeLocation) daytimeLocation->Dispose();
    if (nightLocation) nightLocation->Dispose();
}

void HomeBgSceneController::SetRenderTexture(std::shared_ptr<Engine::RenderTexture> texture) {
    // Only a texture made by Show is released, and not when the same one is handed back in.
    if (ownsTexture_ && renderTexture_ && renderTexture_ != texture) renderTexture_->Release();
    renderTexture_ = std::move(texture);
    ownsTexture_ = false;
}

void HomeBgSceneController::OnDestroy() {
    // The timer's callback holds a bare this, so it must not outlive the component.
    StopTimer();
    if (ownsTexture_ && renderTexture_) renderTexture_->Release();
}

}  // namespace Ovani
