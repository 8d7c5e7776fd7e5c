/*
 * Writes each trace event as one line to a stdio stream, as padded columns or as a JSON object.
 * Event picks the form: text prints the caller's text and ignores the fields, JSON does the
 * reverse. JsonValue renders a field's value and leaves strings to JsonString, which also escapes
 * the keys.
 */
#include "RunTrace.h"

#include <cmath>

namespace OvaniClient {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be negative
        // and get escaped as control characters below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;  // UTF-8 passes as it is
                }
        }
    }
    return out + "\"";
}

namespace {

std::string JsonValue(const TraceField& field) {
    if (const auto* n = std::get_if<long long>(&field.value)) return std::to_string(*n);
    if (const auto* b = std::get_if<bool>(&field.value)) return *b ? "true" : "false";
    if (const auto* d = std::get_if<double>(&field.value)) {
        // JSON has no literal for NaN or infinity.
        if (!std::isfinite(*d)) return "null";
        char buf[32];
        // Keeps six significant digits: 1234567.0 is written as 1.23457e+06.
        std::snprintf(buf, sizeof buf, "%.6g", *d);
        return buf;
    }
    return JsonString(std::get<std::string>(field.value));
}

}  // namespace

void RunTrace::Event(long long frame, const std::string& scene, const std::string& kind, const std::string& text,
                     const std::vector<TraceField>& fields) {
    if (format_ == Format::Text) {
        // A multi-line text (a dialog's message) stays on its line.
        std::string flat = text;
        for (char& c : flat) {
            if (c == '\n') c = ' ';
        }
        std::fprintf(out_, "  frame %6lld  %-20s %-9s %s\n", frame, scene.c_str(), kind.c_str(), flat.c_str());
        return;
    }
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"scene\":" + JsonString(scene) +
                       ",\"event\":" + JsonString(kind);
    for (const TraceField& f : fields) line += "," + JsonString(f.key) + ":" + JsonValue(f);
    line += "}\n";
    std::fputs(line.c_str(), out_);
}

void RunTrace::Note(const std::string& text) {
    // Dropped in the JSON form, where each line must parse as an object.
    if (format_ == Format::Text) std::fprintf(out_, "%s\n", text.c_str());
}

}  // namespace OvaniClient
