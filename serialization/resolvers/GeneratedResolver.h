#pragma once
// The resolver of the generated record formatters (room event payloads, stage tables and the
// enums and arrays they use): a type table that the records' own code fills at start-up, before
// the first serialization. Records declared with OVANI_PACKABLE enter it through RegisterPackable,
// called from the one .cpp of their family. It answers, once per type, the formatter the table holds for the type
// and nothing for any other type.
#include <memory>

#include "serialization/MessagePack.h"
#include "serialization/formatters/MapRecordFormatter.h"
#include "serialization/formatters/PackableFormatter.h"

namespace Ovani {

namespace MP = Ovani::MessagePack;

class GeneratedResolver final : public MP::CachingResolver {
public:
    static const GeneratedResolver& Instance();
    std::string_view Name() const override { return "Ovani.GeneratedResolver"; }

    template <class T>
    static void Register(std::shared_ptr<const MP::IMessagePackFormatter<T>> formatter) {
        if (formatter) RegisterObject(MP::TypeOf<T>(), std::move(formatter));
    }
    // The formatters of records declared with OVANI_PACKABLE (room event payloads and what they
    // carry): the record's own Pack and Unpack, from its one member list.
    template <class... T>
    static void RegisterPackable() {
        (Register<T>(std::make_shared<Framework::Serialize::Formatters::PackableFormatter<T>>()), ...);
    }
    // The formatters of name-keyed records (OVANI_MAP_RECORD), of lists of them and of the
    // 32-bit enums they carry.
    template <class... T>
    static void RegisterMapRecord() {
        (Register<T>(std::make_shared<Framework::Serialize::Formatters::MapRecordFormatter<T>>()), ...);
    }
    template <class... L>
    static void RegisterMapList() {
        (Register<L>(std::make_shared<Framework::Serialize::Formatters::MapListFormatter<L>>()), ...);
    }
    template <class... E>
    static void RegisterMapEnum() {
        (Register<E>(std::make_shared<Framework::Serialize::Formatters::MapEnumFormatter<E>>()), ...);
    }
    static void RegisterObject(const MP::TypeInfo& type, MP::FormatterPtr formatter);
    // How many types the table holds.
    static size_t Count();

private:
    MP::FormatterPtr Compute(const MP::TypeInfo& type) const override;
};

// Sets the package's default resolver, once, when the engine loads the game: the generated
// resolver first, then the built-in, engine value and standard resolvers.
class MessagePackResolverSetup {
public:
    // The engine's start-up hook, after the first scene has loaded.
    static void OnEngineLoaded() { RegisterResolver(); }
    // Declares OnEngineLoaded as a load hook that runs after the first scene load. The client
    // calls it once at start-up, before it makes its worlds (a world takes the declared hooks
    // when it is made); further calls change nothing. A declaration object inside this library
    // would be dropped by the linker, as nothing refers to it, hence the explicit call.
    static void InstallLoadHook();
    // Builds the composite and makes it the default; an error is logged and the package's own
    // default stays.
    static void RegisterResolver();
    static const MP::IFormatterResolver& Composite();
};

}  // namespace Ovani
