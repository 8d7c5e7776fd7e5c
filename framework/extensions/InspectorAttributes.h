#pragma once
// Marks for the editor's drawing of settings; nothing here changes behaviour at run time.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"

// Shows a text field as a pull-down of `names`.
struct PulldownAttribute {
    explicit PulldownAttribute(std::vector<std::string> names_) : names(std::move(names_)) {}
    // The static text-array field `fieldName` of the class `className`: looked up first under the
    // game's module ("Ovani.<class>"), then by the plain name, among the registered sources.
    PulldownAttribute(const std::string& className, const std::string& fieldName);

    // The static text arrays the editor may name, keyed "Class.Field".
    static std::map<std::string, std::vector<std::string>>& Sources();

    std::vector<std::string> names;
};

// A header in the given colour (alpha 1; black when not given).
struct ColoredHeaderAttribute {
    explicit ColoredHeaderAttribute(std::string header_) : header(std::move(header_)) {}
    ColoredHeaderAttribute(float r, float g, float b, std::string header_)
        : color(r, g, b, 1.0f), header(std::move(header_)) {}
    Engine::Color color = Engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    std::string header;
};

// Edits an enumeration field as a bit set.
struct EnumFlagsAttribute {};

namespace Framework::Utility {

struct MinMaxAttribute {
    explicit MinMaxAttribute(int min, int max = 1)
        : MinLimit(static_cast<float>(min)), MaxLimit(static_cast<float>(max)) {}
    float MinLimit = 0.0f;
    float MaxLimit = 1.0f;
    // Uniform between the limits, both ends included, from the world's random source.
    float RandomValue() const;
};

// Shows a field read-only.
struct NonEditableAttribute {};

}  // namespace Framework::Utility
