/*
 * Reaches static Java methods through whichever bridge sits in the current world's slot.
 * AndroidHandle ties one opened handle to a scope: its constructor opens, CallStatic forwards, its
 * destructor releases. RecordingAndroidBridge answers from a table of installed functions and logs
 * the calls it gets, and InstallPluginStandIns fills that table for the two plug-ins. Failures
 * travel as AndroidBridgeError up to the caller.
 */
#include "app/movie/AndroidBridge.h"

#include "app/movie/Haptic.h"
#include "engine/core/World.h"

namespace Ovani {

namespace {
struct BridgeSlot {
    std::unique_ptr<AndroidBridge> bridge = std::make_unique<RecordingAndroidBridge>();
};
}  // namespace

// The reference points into the slot, and Install destroys the bridge it replaces, so neither this
// reference nor an AndroidHandle may be kept across an Install.
AndroidBridge& AndroidBridge::Current() { return *Engine::World::Current().Get<BridgeSlot>().bridge; }

void AndroidBridge::Install(std::unique_ptr<AndroidBridge> bridge) {
    // Null puts back an empty recorder, which keeps the slot non-null for the dereference in
    // Current.
    if (!bridge) bridge = std::make_unique<RecordingAndroidBridge>();
    Engine::World::Current().Get<BridgeSlot>().bridge = std::move(bridge);
}

// If opening throws, the object was never built and its destructor does not run, so there is
// nothing to release.
AndroidHandle::AndroidHandle(AndroidBridge& bridge, Kind kind, const std::string& className)
    : bridge_(bridge), handle_(kind == Kind::Class ? bridge.OpenClass(className) : bridge.NewInstance(className)) {}

AndroidHandle::~AndroidHandle() { bridge_.Release(handle_); }

int64_t AndroidHandle::CallStatic(const std::string& method, const std::vector<int32_t>& args) {
    return bridge_.CallStatic(handle_, method, args);
}

void RecordingAndroidBridge::AddClass(const std::string& className, std::map<std::string, Method> methods) {
    classes_[className] = std::move(methods);
}

AndroidBridge::Handle RecordingAndroidBridge::OpenHandle(const std::string& className, bool instance) {
    // Tested before a number is taken, so a failed open does not count in handlesOpened: after two
    // good opens nextHandle_ is 3 and the count is 2.
    if (!classes_.contains(className)) throw AndroidBridgeError("ClassNotFoundException: " + className);
    const Handle h = nextHandle_++;
    open_[h] = {className, instance};
    return h;
}

AndroidBridge::Handle RecordingAndroidBridge::OpenClass(const std::string& className) {
    return OpenHandle(className, false);
}

AndroidBridge::Handle RecordingAndroidBridge::NewInstance(const std::string& className) {
    return OpenHandle(className, true);
}

int64_t RecordingAndroidBridge::CallStatic(Handle handle, const std::string& method, const std::vector<int32_t>& args) {
    auto open = open_.find(handle);
    if (open == open_.end()) throw AndroidBridgeError("invalid handle");
    // Logged before the lookups below, so a call to an absent method still shows up in calls(),
    // while an invalid handle leaves no entry.
    calls_.push_back({open->second.className, open->second.instance, method, args});
    // Looked up again by name because RemoveClass may have run while the handle was open.
    auto cls = classes_.find(open->second.className);
    if (cls == classes_.end()) throw AndroidBridgeError("ClassNotFoundException: " + open->second.className);
    auto m = cls->second.find(method);
    if (m == cls->second.end() || !m->second) throw AndroidBridgeError("NoSuchMethodError: " + method);
    return m->second(args);
}

void RecordingAndroidBridge::Release(Handle handle) { open_.erase(handle); }

std::shared_ptr<PluginStandIns> InstallPluginStandIns(RecordingAndroidBridge& bridge) {
    auto record = std::make_shared<PluginStandIns>();
    // The installed methods hold the record weakly, so the caller must keep the returned pointer.
    // Once it is gone, isSupported and NativeAudioPlaying answer 0 and vibrate throws.
    std::weak_ptr<PluginStandIns> weak = record;
    bridge.AddClass(Haptic::kClassName,
                    {{"isSupported",
                      [weak](const std::vector<int32_t>&) -> int64_t {
                          auto r = weak.lock();
                          return r && r->hapticsSupported ? 1 : 0;
                      }},
                     {"vibrate", [weak](const std::vector<int32_t>& args) -> int64_t {
                          auto r = weak.lock();
                          if (!r || args.size() != 2) throw AndroidBridgeError("vibrate: bad arguments");
                          if (!r->hapticsSupported) return 0;
                          r->vibrations.push_back({args[0], args[1]});
                          return 1;
                      }}});
    bridge.AddClass(NativeAudio::kClassName, {{"NativeAudioPlaying", [weak](const std::vector<int32_t>&) -> int64_t {
                                                   auto r = weak.lock();
                                                   // Passes through a signed 32-bit value as a Java int
                                                   // would: 4294967295 leaves here as -1.
                                                   return r ? static_cast<int32_t>(r->nativeAudioPlaying) : 0;
                                               }}});
    return record;
}

}  // namespace Ovani
