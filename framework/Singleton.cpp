/*
 * Turns a type's runtime name into a readable one with dots between scopes, or uses the raw name
 * when demangling fails.
 */
#include "framework/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace Framework::detail {

std::string DottedTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    // The demangler allocates its result with malloc, so it is freed here, after the copy.
    std::free(demangled);
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

}  // namespace Framework::detail
