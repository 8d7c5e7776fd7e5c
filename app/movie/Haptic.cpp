/*
 * Turns the two plug-ins' static calls into plain C++ answers that do not throw on a failed call.
 * Each public method goes through CallPlugin, which opens a handle on the current bridge, runs the
 * given lambda and falls back to a neutral value.
 */
#include "app/movie/Haptic.h"

#include <exception>

#include "app/movie/AndroidBridge.h"
#include "engine/core/Debug.h"

namespace Ovani {

namespace {
// One call through a handle made for it; any failure is logged and gives `neutral`.
template <class F>
int64_t CallPlugin(AndroidHandle::Kind kind, const char* className, int64_t neutral, F&& call) {
    try {
        // Made inside the try so that a missing class is caught too; when the call throws, the
        // handle is released before the catch block logs.
        AndroidHandle handle(AndroidBridge::Current(), kind, className);
        return call(handle);
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    } catch (...) {
        Engine::Debug::LogError(std::string("plug-in call failed: ") + className);
    }
    return neutral;
}
}  // namespace

bool Haptic::IsSupported() {
    return CallPlugin(AndroidHandle::Kind::Class, kClassName, 0,
                      [](AndroidHandle& h) { return h.CallStatic("isSupported"); }) != 0;
}

bool Haptic::Vibrate(VibrationType vibrationType, int duration) {
    return CallPlugin(AndroidHandle::Kind::Class, kClassName, 0, [&](AndroidHandle& h) {
               // SingleHeavy with duration -1 goes out as the arguments 2 and -1.
               return h.CallStatic("vibrate", {static_cast<int32_t>(vibrationType), duration});
           }) != 0;
}

// Narrowing to 32 bits first keeps the bit pattern: -1 becomes 4294967295.
uint32_t NativeAudio::NativeAudioPlaying() {
    // The Java int, read as unsigned.
    return static_cast<uint32_t>(static_cast<int32_t>(CallPlugin(
        AndroidHandle::Kind::Instance, kClassName, 0, [](AndroidHandle& h) { return h.CallStatic("NativeAudioPlaying"); })));
}

}  // namespace Ovani
