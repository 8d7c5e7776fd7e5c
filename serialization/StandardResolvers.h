#pragma once
// The serializer package's resolvers: each answers the formatters of one family (see TypeOf.h).
// A composite asks its members in order and keeps the first answer per type.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "serialization/Formatter.h"

namespace Ovani::MessagePack {

// Answers the formatters of one family, a new object per call.
class FamilyResolver : public IFormatterResolver {
public:
    FamilyResolver(FormatterFamily family, std::string name) : family_(family), name_(std::move(name)) {}
    FormatterPtr Create(const TypeInfo& type) const override { return type.make(family_); }
    std::string_view Name() const override { return name_; }

private:
    FormatterFamily family_;
    std::string name_;
};

// Primitives, strings, byte arrays (bin), nullable values, dates (timestamp) and durations.
const IFormatterResolver& BuiltinResolver();
// Vectors, quaternions and colours as fixarrays of float 32.
const IFormatterResolver& EngineValueResolver();
// The untyped value (MsgObject).
const IFormatterResolver& PrimitiveObjectResolver();
// Arrays, lists and dictionaries in their plain forms, over element types the caller's resolver serves.
const IFormatterResolver& DynamicGenericResolver();
// Enums as their underlying value in the smallest integer form.
const IFormatterResolver& DynamicEnumResolver();
// The package's fallback chain: built-in, enums, plain collections, the untyped value.
const IFormatterResolver& StandardResolver();

class CompositeResolver : public IFormatterResolver {
public:
    CompositeResolver(std::vector<const IFormatterResolver*> members, std::string name = "CompositeResolver")
        : members_(std::move(members)), name_(std::move(name)) {}
    FormatterPtr Create(const TypeInfo& type) const override {
        for (const IFormatterResolver* m : members_) {
            if (FormatterPtr f = m->Create(type)) return f;
        }
        return nullptr;
    }
    std::string_view Name() const override { return name_; }

private:
    std::vector<const IFormatterResolver*> members_;
    std::string name_;
};

}  // namespace Ovani::MessagePack
