/*
 * MakeArgv walks the line with one index and hands each argument to EscapeStringUntil, which
 * unescapes it and reports the position of the separator that ended it.
 */
#include "framework/utility/StringUtils.h"

namespace Framework::Utility {

std::string StringUtils::EscapeStringUntil(std::string_view str, size_t& start, std::string_view separators) {
    std::string out;
    size_t i = start;
    while (i < str.size()) {
        const char c = str[i];
        if (c == '\\') {
            if (i + 1 >= str.size()) {
                // A backslash as the last character escapes nothing and is dropped.
                ++i;
                break;
            }
            const char next = str[i + 1];
            switch (next) {
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                // Escaped quotes, blanks and backslashes land here, as do unknown escapes: \x
                // gives a plain x.
                default: out.push_back(next); break;
            }
            i += 2;
            continue;
        }
        if (separators.find(c) != std::string_view::npos) break;
        out.push_back(c);
        ++i;
    }
    start = i < str.size() ? i : str.size();
    return out;
}

void StringUtils::MakeArgv(std::vector<std::string>& argv, std::string_view cmdline) {
    size_t i = 0;
    while (i < cmdline.size()) {
        if (cmdline[i] == '"') {
            size_t at = i + 1;
            argv.push_back(EscapeStringUntil(cmdline, at, "\""));
            i = at + 1;  // past the closing quote; a missing one ends the line
        } else {
            // A quote groups only at the start of an argument: a"b c" gives a"b and c".
            size_t at = i;
            argv.push_back(EscapeStringUntil(cmdline, at, " \t"));
            i = at;
        }
        while (i < cmdline.size() && (cmdline[i] == ' ' || cmdline[i] == '\t')) ++i;
    }
}

}  // namespace Framework::Utility
