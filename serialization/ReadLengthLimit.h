#pragma once
// The longest array or map that typed reads on this thread may meet. A decoder of outside input
// whose lists have a limit of their own (a wave asset's) sets it around its read, so that a list
// past the limit is refused at its header, before a single element of it is read or stored:
// a small input of many empty elements cannot drive memory up before the refusal. Without a
// scope there is no limit beyond the bytes that remain.
#include <cstdint>
#include <limits>
#include <string>

#include "serialization/MessagePackError.h"

namespace Ovani::MessagePack {

class ReadLengthLimit {
public:
    explicit ReadLengthLimit(uint64_t maxLength) : previous_(Max()) { Max() = maxLength < previous_ ? maxLength : previous_; }
    ~ReadLengthLimit() { Max() = previous_; }
    ReadLengthLimit(const ReadLengthLimit&) = delete;
    ReadLengthLimit& operator=(const ReadLengthLimit&) = delete;

    // Throws when `length` elements are more than the current limit allows.
    static void Check(uint64_t length, const char* what) {
        if (length > Max()) {
            throw InvalidDataError(std::string(what) + " of " + std::to_string(length) + " elements, more than the limit of " +
                                   std::to_string(Max()));
        }
    }

private:
    static uint64_t& Max() {
        thread_local uint64_t max = std::numeric_limits<uint64_t>::max();
        return max;
    }
    uint64_t previous_;
};

}  // namespace Ovani::MessagePack
