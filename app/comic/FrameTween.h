#pragma once
// The clock of the viewer's short animations (the page snap, the menu fade): stepped from the
// frame it starts in, its elapsed time grows by the frame time at most once a frame however
// often it is stepped, so starting it from an input event and stepping it in the update of the
// same frame counts that frame once.
#include <cstdint>

namespace Ovani {

class FrameTween {
public:
    bool running() const { return running_; }
    float elapsed() const { return elapsed_; }
    void Start() {
        running_ = true;
        elapsed_ = 0;
        lastFrame_ = -1;
    }
    void Stop() { running_ = false; }
    // Adds this frame's (scaled) time; false when it is not running or has had this frame.
    bool Advance();
    // The sine ease-out of a rate from 0 to 1.
    static float SineOut(float rate);

private:
    bool running_ = false;
    float elapsed_ = 0;
    int64_t lastFrame_ = -1;
};

}  // namespace Ovani
