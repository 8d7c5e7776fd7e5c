#pragma once
// Counts how deep typed reads have descended into nested items: a record that holds itself, an
// older list whose items are again an older list, a nullable that wraps a record of its own
// kind. Each of those reads recurses once per level of the input, so outside input could
// otherwise nest deep enough to exhaust the stack; beyond kMaxDepth the input is rejected.
#include <string>

#include "serialization/MessagePackError.h"

namespace Ovani::MessagePack {

class ReadDepthGuard {
public:
    ReadDepthGuard() {
        if (++Depth() > kMaxDepth) {
            --Depth();
            throw InvalidDataError("MessagePack data nests deeper than " + std::to_string(kMaxDepth) + " levels");
        }
    }
    ~ReadDepthGuard() { --Depth(); }
    ReadDepthGuard(const ReadDepthGuard&) = delete;
    ReadDepthGuard& operator=(const ReadDepthGuard&) = delete;

private:
    // Per thread: a read runs on one thread from start to end, and worker threads read too.
    static int& Depth() {
        thread_local int depth = 0;
        return depth;
    }
};

}  // namespace Ovani::MessagePack
