#pragma once
// Splits a command line into arguments: double quotes group, a backslash escapes the next
// character (\n, \r and \t give the control characters).
#include <string>
#include <string_view>
#include <vector>

namespace Framework::Utility {

class StringUtils {
public:
    // Appends the arguments of `cmdline` to `argv` (which is not cleared).
    static void MakeArgv(std::vector<std::string>& argv, std::string_view cmdline);
    // The unescaped text from `start` up to the first unescaped character of `separators` (or
    // the end); `start` is left at that separator (or the length).
    static std::string EscapeStringUntil(std::string_view str, size_t& start, std::string_view separators);
};

}  // namespace Framework::Utility
