/*
 * Holds one shared instance of each resolver, built on the first call and handed out by reference
 * afterwards, so callers never own or free them.
 */
#include "serialization/StandardResolvers.h"

namespace Ovani::MessagePack {

const IFormatterResolver& BuiltinResolver() {
    static const FamilyResolver r(FormatterFamily::Builtin, "BuiltinResolver");
    return r;
}
const IFormatterResolver& EngineValueResolver() {
    static const FamilyResolver r(FormatterFamily::EngineValue, "EngineValueResolver");
    return r;
}
const IFormatterResolver& PrimitiveObjectResolver() {
    static const FamilyResolver r(FormatterFamily::UntypedObject, "PrimitiveObjectResolver");
    return r;
}
const IFormatterResolver& DynamicGenericResolver() {
    static const FamilyResolver r(FormatterFamily::DynamicGeneric, "DynamicGenericResolver");
    return r;
}
const IFormatterResolver& DynamicEnumResolver() {
    static const FamilyResolver r(FormatterFamily::StandardEnum, "DynamicEnumResolver");
    return r;
}
const IFormatterResolver& StandardResolver() {
    // Order decides: std::vector<uint8_t> is answered as bin by the built-in member before the
    // generic one could make it an array. EngineValueResolver isn't in this chain.
    static const CompositeResolver r(
        {&BuiltinResolver(), &DynamicEnumResolver(), &DynamicGenericResolver(), &PrimitiveObjectResolver()}, "StandardResolver");
    return r;
}

}  // namespace Ovani::MessagePack
