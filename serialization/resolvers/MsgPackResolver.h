#pragma once
// The resolver of the locally stored records (save data and backup, through the envelope).
// It asks a chain of six resolvers and keeps, per type, the first answer for the rest of the run:
//   1. MsgPackResolverCore: registered formatters, then the game's array, enum, date, duration,
//      list and dictionary formatters;
//   2. SlimMapResolver;  3. the package's built-in resolver;
//   4. ReflectionObjectResolver;  5. ReflectionContractlessObjectResolver;
//   6. the package's engine value resolver.
// A formatter registered after its type was first asked for is never seen for that type.
#include <array>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "serialization/MessagePack.h"

namespace Framework::Serialize::Resolvers {

namespace MP = Ovani::MessagePack;

class MsgPackResolverCore final : public MP::IFormatterResolver {
public:
    MP::FormatterPtr Create(const MP::TypeInfo& type) const override;
    std::string_view Name() const override { return "MsgPackResolverCore"; }

    // Stores `formatter` under exactly T, replacing an earlier one; none is ignored.
    template <class T>
    static void RegisterFormatter(std::shared_ptr<const MP::IMessagePackFormatter<T>> formatter) {
        if (formatter) RegisterFormatterObject(MP::TypeOf<T>(), std::move(formatter));
    }
    // Stores any formatter object under a type; whether it serves that type is checked when it
    // is handed out.
    static void RegisterFormatterObject(const MP::TypeInfo& type, MP::FormatterPtr formatter);
};

class MsgPackResolver final : public MP::CachingResolver {
public:
    static const MsgPackResolver& Instance();
    // The chain, in the order it is asked.
    static const std::array<const MP::IFormatterResolver*, 6>& Resolvers();
    std::string_view Name() const override { return "Framework.Serialize.Resolvers.MsgPackResolver"; }

    // Pre-registers the formatters of the save records' common types. Called once by the root
    // scene's start-up; an error is logged and ends the registration, and the game goes on.
    static void RegisterMsgPackFormatter();

    // The member codecs of the record formatters need no per-type helper here.
    template <class T>
    static void GenerateFormatter() {}
    template <class T>
    static void GenerateArrayFormatter() {
        MsgPackResolverCore::RegisterFormatter<std::vector<T>>(std::make_shared<Formatters::MsgPackArrayFormatter<T>>());
    }
    template <class T>
    static void GenerateListFormatter() {
        MsgPackResolverCore::RegisterFormatter<MP::List<T>>(std::make_shared<Formatters::MsgPackListFormatter<T>>());
    }
    template <class K, class V>
    static void GenerateDictionaryFormatter() {
        MsgPackResolverCore::RegisterFormatter<MP::Dictionary<K, V>>(
            std::make_shared<Formatters::MsgPackDictionaryFormatter<K, V>>());
        // The older slot record holds keys and values as two arrays.
        GenerateArrayFormatter<K>();
        GenerateArrayFormatter<V>();
    }
    template <class K, class V>
    static void GenerateSlimMapFormatter() {
        MsgPackResolverCore::RegisterFormatter<MP::DictionarySlim<K, V>>(std::make_shared<Formatters::SlimMapFormatter<K, V>>());
    }

private:
    MP::FormatterPtr Compute(const MP::TypeInfo& type) const override;
};

}  // namespace Framework::Serialize::Resolvers
