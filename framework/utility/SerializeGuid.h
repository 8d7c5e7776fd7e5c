#pragma once
// A GUID held as its text, so that scene and asset data can store it. Equality, hashing and
// comparison work on the text as stored: two texts that name the same GUID in different letter
// case are different values.
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Guid.h"

namespace Framework::Utility {

class SerializeGuid {
public:
    SerializeGuid() = default;
    explicit SerializeGuid(std::string value) : Value(std::move(value)) {}
    // The standard 36-character lower-case form.
    SerializeGuid(const Engine::Guid& guid) : Value(guid.ToString()) {}  // NOLINT: implicit by design

    // Parses the text; throws on an absent or malformed one.
    operator Engine::Guid() const;  // NOLINT: implicit by design

    // An equality test, not an ordering: 0 when the texts are equal, 1 otherwise.
    int CompareTo(const SerializeGuid& other) const { return Value == other.Value ? 0 : 1; }
    // 1 for an absent object.
    int CompareTo(const SerializeGuid* other) const { return other ? CompareTo(*other) : 1; }
    int CompareTo(std::nullptr_t) const { return 1; }
    template <class T>
        requires(!std::is_convertible_v<const T&, const SerializeGuid&>)
    int CompareTo(const T&) const {
        throw std::invalid_argument("Must be SerializableGuid");
    }

    bool Equals(const SerializeGuid& other) const { return Value == other.Value; }
    bool operator==(const SerializeGuid& other) const { return Equals(other); }
    size_t GetHashCode() const { return Value ? std::hash<std::string>()(*Value) : 0; }
    // Empty for an absent text; otherwise the text parsed and printed in the standard form.
    std::string ToString() const;

    std::optional<std::string> Value;
};

}  // namespace Framework::Utility

template <>
struct std::hash<Framework::Utility::SerializeGuid> {
    size_t operator()(const Framework::Utility::SerializeGuid& g) const noexcept { return g.GetHashCode(); }
};
