#pragma once
// A Guid's "D" text written into storage the caller keeps: an object that takes a new Guid each
// time it is handed out again reuses its text's storage instead of making a new string.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Guid.h"

namespace Engine {

// The "D" text of one Guid held in place (36 characters, no heap block), or empty before the
// first is written: for an object made in a frame, whose first text would otherwise be its
// first heap block of the frame.
class GuidText {
public:
    static constexpr size_t kLength = 36;

    std::string_view view() const { return {chars_.data(), size_}; }
    operator std::string_view() const { return view(); }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    std::string str() const { return std::string(view()); }
    void clear() { size_ = 0; }

    friend bool operator==(const GuidText& a, std::string_view b) { return a.view() == b; }

private:
    friend void AssignGuidText(const Guid& guid, GuidText& out);
    std::array<char, kLength> chars_{};
    size_t size_ = 0;
};

// `out` becomes guid.ToString() ("D": 8-4-4-4-12, lower case); its storage is reused when it
// holds 36 characters already.
void AssignGuidText(const Guid& guid, std::string& out);
void AssignGuidText(const Guid& guid, GuidText& out);

}  // namespace Engine
