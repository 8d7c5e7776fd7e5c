#pragma once
// A formatted log line written from a buffer on the stack: for lines logged often on the
// battle's paths, so that each does not build a string (a line too long for the buffer still
// goes whole, through the heap).
#include <fmt/format.h>

#include <iterator>
#include <string_view>
#include <utility>

#include "engine/core/Debug.h"

namespace Engine {

// As Debug::Log(fmt::format(format, args...)): the same line, at the Log level.
template <class... Args>
void LogFormatted(fmt::format_string<Args...> format, Args&&... args) {
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), format, std::forward<Args>(args)...);
    Debug::Log(std::string_view(line.data(), line.size()));
}

}  // namespace Engine
