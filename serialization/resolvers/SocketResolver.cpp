/*
 * Resolves a type by asking three package resolvers in a fixed order and returning the first
 * non-null formatter, or nullptr when none of them answers. The chain stores only their addresses,
 * so those resolvers have to outlive it.
 */
#include "serialization/resolvers/SocketResolver.h"

namespace Framework::Serialize::Resolvers {

const SocketResolver& SocketResolver::Instance() {
    static const SocketResolver instance;
    return instance;
}

const std::array<const MP::IFormatterResolver*, 3>& SocketResolver::Resolvers() {
    static const std::array<const MP::IFormatterResolver*, 3> chain = {
        &MP::PrimitiveObjectResolver(), &MP::BuiltinResolver(), &MP::DynamicGenericResolver()};
    return chain;
}

MP::FormatterPtr SocketResolver::Compute(const MP::TypeInfo& type) const {
    for (const MP::IFormatterResolver* r : Resolvers()) {
        if (MP::FormatterPtr f = r->Create(type)) return f;
    }
    return nullptr;
}

}  // namespace Framework::Serialize::Resolvers
