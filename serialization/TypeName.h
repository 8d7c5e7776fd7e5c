#pragma once
// The readable name of a C++ type (as the compiler spells it), for error messages.
#include <string_view>

namespace Ovani::MessagePack::detail {

template <class T>
std::string_view RawTypeName() {
    std::string_view p = __PRETTY_FUNCTION__;
    size_t start = p.find("T = ");
    if (start == std::string_view::npos) return p;
    start += 4;
    size_t end = p.find_first_of(";]", start);
    return p.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace Ovani::MessagePack::detail
