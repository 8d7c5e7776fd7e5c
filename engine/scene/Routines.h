#pragma once
// The routines (StartCoroutine) and delayed calls (Invoke, InvokeRepeating) of one world's
// components. The scene manager owns one and runs it in its continuation passes:
//   update continuations  due invokes first, then routines waiting a frame, seconds, real
//                         seconds, an operation, another routine or a custom condition
//   fixed continuations   routines waiting for the fixed step
//   end of frame          routines waiting for the end of the frame
// A routine waits at least until the next pass of its kind that began after its wait did.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enumerator.h"
#include "engine/core/Object.h"

namespace Engine {

class World;
class Component;
class Coroutine;

class RoutineScheduler {
public:
    enum class Pass { Update, Fixed, EndOfFrame };

    explicit RoutineScheduler(World& world);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step at once; refused (a done handle) on an inactive object.
    std::shared_ptr<Coroutine> Start(Component* owner, std::shared_ptr<Enumerator> e);
    void StopAllOf(const Component* owner);
    void Stop(const Component* owner, uint64_t id);
    void Stop(const Component* owner, const Enumerator* e);
    void Run(Pass pass);
    size_t count() const;

    void AddInvoke(Component* owner, std::string name, std::function<void()> fn, float time, float rate);
    // All of the owner's calls when name is null, else those of that name.
    void CancelInvokes(const Component* owner, const std::string_view* name);
    bool HasInvoke(const Component* owner, const std::string_view* name) const;
    void RunInvokes();

    // Drops everything without running it (world teardown, shutdown).
    void Clear();

private:
    struct Routine;
    struct Invoke;
    void Step(Routine& r);
    void Stop(Routine& r);
    int64_t frame() const;
    double scaledTime() const;
    double realTime() const;

    World& world_;
    std::vector<std::unique_ptr<Routine>> routines_;
    uint64_t nextId_ = 1;
    uint64_t passSerial_ = 0;
    // Whether a routine in the list may be stopped: only then has a pass's compaction anything to
    // take out, and most passes stop none.
    bool anyStopped_ = false;
    std::vector<std::unique_ptr<Invoke>> invokes_;
};

}  // namespace Engine
