#pragma once
// The root scene's own component: it lives for the whole run. On its first frame it sets up the
// crash reporter and starts the boot sequence (storage, the readiness waits of the always-present
// services, sound, then the title); every frame it drains the main-thread event queue, the only
// place where work handed to the main thread through that queue runs.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/loop/Task.h"
#include "engine/scene/Component.h"

namespace Ovani {
class AttributionObject;
}

namespace Ovani::Boot {

// What the crash-report service was configured with (a recording stand-in on this machine).
struct CrashReporterSetup {
    std::string appVersion;
    std::string releaseStage;
    bool configured = false;
};

// The boot sequence's progress, for the logs, the client's report and tests.
struct BootProgress {
    enum class Stage { NotStarted, Storage, WaitServices, SoundStart, WaitSound, HandOver, Done, Failed };
    Stage stage = Stage::NotStarted;
    std::vector<std::string> steps;  // the names of the steps passed, in order
    long long handOverFrame = -1;    // the frame in which the title was requested
};

class RootScene : public Engine::Component {
public:
    static constexpr const char* kReleaseStage = "Production";
    // Shown when both save slots were damaged: the boot goes on to the new-user road, where the
    // data transfer can bring the account back.
    static constexpr const char* kLostSaveTitle = "セーブデータエラー";
    static constexpr const char* kLostSaveMessage =
        "セーブデータが破損していたため、読み込めませんでした。\n"
        "データ引き継ぎを行うと、以前のアカウントを復旧できます。";
    // What a failed checked write of the file store (a save, a master cache file) tells the
    // player; too little space is told as the title's own storage check tells it.
    static constexpr const char* kWriteErrorTitle = "確認";
    static constexpr const char* kWriteErrorMessage = "データの書き込みに失敗しました\nストレージの状態を確認してください";
    // A wait still unmet after this many seconds of real time is logged once; it goes on waiting.
    static constexpr double kWatchdogSeconds = 30.0;

    Engine::Ref<Engine::SceneObject> attributionReceiver;
    Engine::Ref<AttributionObject> attributionObject;

    void Awake() override;
    void Start() override;
    void Update() override;

    const Engine::Task<void>& setupTask() const { return setup_; }

private:
    void SetupCrashReporter();
    Engine::Task<void> SetupSystem();

    Engine::Task<void> setup_;
};

// Waits until the condition holds, polled once a frame; logs one warning naming the wait when it
// has not held after RootScene::kWatchdogSeconds of real time.
Engine::Task<void> WaitWithWatchdog(std::string name, std::function<bool()> condition);

}  // namespace Ovani::Boot
