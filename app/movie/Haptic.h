#pragma once
// Vibration for battle events and the native-audio query of the debug overlay, through the
// maker's two device plug-ins. Every failure of the bridge or the plug-in is logged and gives the
// neutral answer: false, or 0.
#include <cstdint>

namespace Ovani {

class Haptic {
public:
    enum class VibrationType : int32_t { SingleLight = 0, SingleMedium = 1, SingleHeavy = 2 };
    static constexpr const char* kClassName = "korva.plugins.haptic.HapticImpl";

    // Whether the device can vibrate (the options screen shows the vibration setting only then).
    static bool IsSupported();
    // The plug-in's answer; the battle passes -1 as the duration and ignores the result.
    static bool Vibrate(VibrationType vibrationType, int duration);
};

class NativeAudio {
public:
    static constexpr const char* kClassName = "korva.plugins.nativeaudio.NativeAudioImpl";
    static uint32_t NativeAudioPlaying();
};

}  // namespace Ovani
