#pragma once
// The running battle as the application object saves it when the application is paused. The
// battle's director provides it while a battle exists; without it there is nothing to save.
#include <cstdint>

namespace Ovani {

// The state a battle's suspend record is saved with.
enum class ApplicationState : int32_t { None = 0, Play = 1, Pause = 2, Quit = 3 };

class IBattleSuspend {
public:
    virtual ~IBattleSuspend() = default;
    // The battle's resources are loaded and the game is initialised.
    virtual bool IsOk() const = 0;
    // A room of the real-time server is joined.
    virtual bool IsMultiplay() const = 0;
    // Stacks the battle's suspend record with the state.
    virtual void StackInterruptedData(ApplicationState state) = 0;
};

}  // namespace Ovani
