#pragma once
// The chain's record resolvers. Between them they answer every record with a member table:
// the keyed one those marked KeyedContract on their own declaration, the contract-less one the
// rest. Neither caches; each call makes a new formatter over the type's one member table.
#include "serialization/MessagePack.h"

namespace Framework::Serialize::Resolvers {

namespace MP = Ovani::MessagePack;

class ReflectionObjectResolver final : public MP::IFormatterResolver {
public:
    static const ReflectionObjectResolver& Instance();
    MP::FormatterPtr Create(const MP::TypeInfo& type) const override { return type.make(MP::FormatterFamily::KeyedRecord); }
    std::string_view Name() const override { return "Framework.Serialize.Resolvers.ReflectionObjectResolver"; }
};

class ReflectionContractlessObjectResolver final : public MP::IFormatterResolver {
public:
    static const ReflectionContractlessObjectResolver& Instance();
    MP::FormatterPtr Create(const MP::TypeInfo& type) const override {
        return type.make(MP::FormatterFamily::ContractlessRecord);
    }
    std::string_view Name() const override { return "Framework.Serialize.Resolvers.ReflectionContractlessObjectResolver"; }
};

// The slim map resolver (also known as the dictionary-slim resolver): a slim map formatter for
// each slim map type, none for everything else; each answer is kept for the run.
class SlimMapResolver final : public MP::CachingResolver {
public:
    static const SlimMapResolver& Instance();
    std::string_view Name() const override { return "Framework.Serialize.Resolvers.SlimMapResolver"; }

private:
    MP::FormatterPtr Compute(const MP::TypeInfo& type) const override { return type.make(MP::FormatterFamily::SlimMap); }
};
using DictionarySlimResolver = SlimMapResolver;

}  // namespace Framework::Serialize::Resolvers
