#pragma once
// The reboot scene: brings the running application back to the title without restarting the
// process. Terminate tears down every service that holds state of the current run, in a fixed
// order; Reboot reloads the always-present system UI and waits until it is ready; then the title
// scene is requested, whose flow starts from the beginning. Each step is logged as it runs, so a
// reboot that hangs shows where.
#include <string>
#include <vector>

#include "engine/loop/Task.h"
#include "engine/scene/Component.h"

namespace Ovani::Boot {

class RebootScene : public Engine::Component {
public:
    static constexpr const char* kSceneName = "RebootScene";

    // Requests the transition into the reboot scene (refused by the transition manager while
    // another transition runs).
    static void ChangeScene();

    void Start() override;

    const Engine::Task<void>& task() const { return task_; }

    // The three steps, public so a test can run them on their own.
    static Engine::Task<void> Terminate();
    static Engine::Task<void> Reboot();

private:
    Engine::Task<void> Run();
    Engine::Task<void> task_;
};

// The lines the reboot has logged in this world, in order (also written to the info log).
struct RebootLog {
    std::vector<std::string> lines;
    int reboots = 0;
};

}  // namespace Ovani::Boot
