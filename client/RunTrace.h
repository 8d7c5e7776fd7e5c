#pragma once
// The main job's trace: one line per event in the order the events happened, each with the
// frame and the scene it happened in, as text for a person or as JSON lines for a script (one
// object per event; the keys are listed in the README and stay as they are).
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

namespace OvaniClient {

struct TraceField {
    std::string key;
    std::variant<long long, double, bool, std::string> value;
};

class RunTrace {
public:
    enum class Format { Text, Json };
    RunTrace(std::FILE* out, Format format) : out_(out), format_(format) {}

    // `text` is the line a person reads after the frame, scene and kind; `fields` the JSON keys
    // beside "frame", "scene" and "event".
    void Event(long long frame, const std::string& scene, const std::string& kind, const std::string& text,
               const std::vector<TraceField>& fields);
    // A line of the text form only (headings and the closing summary).
    void Note(const std::string& text);

    Format format() const { return format_; }

private:
    std::FILE* out_;
    Format format_;
};

// JSON string literal of UTF-8 text (quotes included).
std::string JsonString(const std::string& text);

}  // namespace OvaniClient
