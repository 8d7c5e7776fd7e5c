#pragma once
// The bridge to the device's Java classes, for the two small plug-ins outside the program
// (haptics and a native-audio query). A call opens a handle on a class (or on a new instance of
// it), calls a static method with int arguments and releases the handle; any failure is thrown
// as AndroidBridgeError. Off-device the bridge is the recording stand-in below, whose plug-in
// classes are what a test (or a run that wants them) installs: with none, every call fails the
// way a device without the plug-ins does.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ovani {

class AndroidBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AndroidBridge {
public:
    using Handle = uint64_t;
    virtual ~AndroidBridge() = default;
    // Throws AndroidBridgeError when the class does not exist (or cannot be made).
    virtual Handle OpenClass(const std::string& className) = 0;
    virtual Handle NewInstance(const std::string& className) = 0;
    // The method's result as an integer (booleans as 0 and 1); throws AndroidBridgeError.
    virtual int64_t CallStatic(Handle handle, const std::string& method, const std::vector<int32_t>& args) = 0;
    virtual void Release(Handle handle) = 0;

    // The bridge of the current world (the recording stand-in until one is installed).
    static AndroidBridge& Current();
    static void Install(std::unique_ptr<AndroidBridge> bridge);
};

// A handle for one call: released when it goes, also when the call throws.
class AndroidHandle {
public:
    enum class Kind { Class, Instance };
    AndroidHandle(AndroidBridge& bridge, Kind kind, const std::string& className);
    ~AndroidHandle();
    AndroidHandle(const AndroidHandle&) = delete;
    AndroidHandle& operator=(const AndroidHandle&) = delete;
    int64_t CallStatic(const std::string& method, const std::vector<int32_t>& args = {});

private:
    AndroidBridge& bridge_;
    AndroidBridge::Handle handle_;
};

class RecordingAndroidBridge : public AndroidBridge {
public:
    using Method = std::function<int64_t(const std::vector<int32_t>& args)>;
    struct Call {
        std::string className;
        bool onInstance = false;
        std::string method;
        std::vector<int32_t> args;
    };

    // Installs a class with its static methods; a method that throws fails the call.
    void AddClass(const std::string& className, std::map<std::string, Method> methods);
    void RemoveClass(const std::string& className) { classes_.erase(className); }

    Handle OpenClass(const std::string& className) override;
    Handle NewInstance(const std::string& className) override;
    int64_t CallStatic(Handle handle, const std::string& method, const std::vector<int32_t>& args) override;
    void Release(Handle handle) override;

    const std::vector<Call>& calls() const { return calls_; }
    size_t openHandles() const { return open_.size(); }
    size_t handlesOpened() const { return nextHandle_ - 1; }

private:
    struct Open {
        std::string className;
        bool instance = false;
    };
    Handle OpenHandle(const std::string& className, bool instance);
    std::map<std::string, std::map<std::string, Method>> classes_;
    std::map<Handle, Open> open_;
    std::vector<Call> calls_;
    Handle nextHandle_ = 1;
};

// The maker's plug-in classes, as a recording stand-in: the haptics class says it is supported
// and records each vibration; the native-audio class answers a fixed value.
struct PluginStandIns {
    struct Vibration {
        int type = 0;
        int duration = 0;
    };
    std::vector<Vibration> vibrations;
    bool hapticsSupported = true;
    uint32_t nativeAudioPlaying = 0;
};
// Adds both stand-in classes to the bridge; the returned record lives as long as the bridge uses it.
std::shared_ptr<PluginStandIns> InstallPluginStandIns(RecordingAndroidBridge& bridge);

}  // namespace Ovani
