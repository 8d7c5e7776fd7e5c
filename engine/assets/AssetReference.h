#pragma once
// An editor-made reference to one asset: its runtime key is a catalogue key (a GUID string in
// the shipped data). A reference whose key is empty is "not set"; one whose key is not a plain
// key (a path separator run, a parent step) can never name a catalogue entry and is invalid.
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string runtimeKey) : runtimeKey_(std::move(runtimeKey)) {}

    const std::string& RuntimeKey() const { return runtimeKey_; }
    bool RuntimeKeyIsValid() const { return IsValidRuntimeKey(runtimeKey_); }
    // Not empty, and no NUL or line break.
    static bool IsValidRuntimeKey(std::string_view key);

    bool operator==(const AssetReference& other) const = default;

private:
    std::string runtimeKey_;
};

}  // namespace Engine
