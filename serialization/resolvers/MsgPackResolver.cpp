/*
 * Finds formatters for saved records by walking a fixed chain of six resolvers and taking the
 * first non-null answer. The chain's head looks in a registry shared by the whole process before
 * it tries the game's own formatter families. RegisterMsgPackFormatter fills that registry and has
 * to run before the types are first resolved, because MsgPackResolver caches its answers.
 */
#include "serialization/resolvers/MsgPackResolver.h"

#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "serialization/resolvers/ReflectionResolvers.h"

namespace Framework::Serialize::Resolvers {
namespace {

// Written by the start-up registration, read when a type's answer is first computed. Several
// clients of one process register the same formatters, so a lock keeps their writes apart.
struct CoreRegistry {
    // Lookups take it shared and can run side by side; a registration takes it exclusively.
    std::shared_mutex mutex;
    std::unordered_map<std::type_index, MP::FormatterPtr> formatters;
};

CoreRegistry& Registry() {
    static CoreRegistry registry;
    return registry;
}

}  // namespace

void MsgPackResolverCore::RegisterFormatterObject(const MP::TypeInfo& type, MP::FormatterPtr formatter) {
    if (!formatter) return;
    CoreRegistry& r = Registry();
    std::unique_lock lock(r.mutex);
    r.formatters[type.index] = std::move(formatter);
}

MP::FormatterPtr MsgPackResolverCore::Create(const MP::TypeInfo& type) const {
    {
        // The enclosing block releases the shared lock before the families are tried, so type.make
        // runs unlocked. A factory that registered a formatter while this thread still held the
        // lock could deadlock.
        CoreRegistry& r = Registry();
        std::shared_lock lock(r.mutex);
        auto it = r.formatters.find(type.index);
        if (it != r.formatters.end()) {
            if (it->second->ServedType() != type.index) ThrowInvalidCast(type.name, it->second->ServedType());
            return it->second;
        }
    }
    for (MP::FormatterFamily family :
         {MP::FormatterFamily::GameArray, MP::FormatterFamily::GameEnum, MP::FormatterFamily::GameDateTime,
          MP::FormatterFamily::GameTimeSpan, MP::FormatterFamily::GameList, MP::FormatterFamily::GameDictionary}) {
        if (MP::FormatterPtr f = type.make(family)) return f;
    }
    return nullptr;
}

const MsgPackResolver& MsgPackResolver::Instance() {
    static const MsgPackResolver instance;
    return instance;
}

const std::array<const MP::IFormatterResolver*, 6>& MsgPackResolver::Resolvers() {
    static const MsgPackResolverCore core;
    // Order decides when several links could answer a type: a registered formatter in core wins
    // over the built-in one. The array holds bare addresses, so each element has to live as long
    // as the chain, as the static core does.
    static const std::array<const MP::IFormatterResolver*, 6> chain = {
        &core,
        &SlimMapResolver::Instance(),
        &MP::BuiltinResolver(),
        &ReflectionObjectResolver::Instance(),
        &ReflectionContractlessObjectResolver::Instance(),
        &MP::EngineValueResolver(),
    };
    return chain;
}

MP::FormatterPtr MsgPackResolver::Compute(const MP::TypeInfo& type) const {
    for (const MP::IFormatterResolver* r : Resolvers()) {
        if (MP::FormatterPtr f = r->Create(type)) return f;
    }
    return nullptr;
}

void MsgPackResolver::RegisterMsgPackFormatter() {
    Engine::Debug::Log("RegisterMsgPackFormatter");
    try {
        GenerateFormatter<bool>();
        GenerateFormatter<float>();
        GenerateFormatter<int32_t>();
        GenerateFormatter<int64_t>();
        GenerateFormatter<uint32_t>();
        GenerateFormatter<uint64_t>();
        GenerateFormatter<Engine::DateTime>();
        GenerateFormatter<Engine::DateTimeKind>();
        GenerateFormatter<Engine::TimeSpan>();

        GenerateArrayFormatter<uint8_t>();

        GenerateListFormatter<uint32_t>();
        GenerateListFormatter<uint64_t>();
        GenerateListFormatter<std::string>();
        GenerateListFormatter<MP::List<uint32_t>>();

        // Each call also registers the arrays of its key and value types. The three uint64_t calls
        // store that key array three times under one type, each replacing the last, so these five
        // calls leave five dictionary entries and five array entries.
        GenerateDictionaryFormatter<std::string, bool>();
        GenerateDictionaryFormatter<uint32_t, int32_t>();
        GenerateDictionaryFormatter<uint64_t, bool>();
        GenerateDictionaryFormatter<uint64_t, int32_t>();
        GenerateDictionaryFormatter<uint64_t, uint32_t>();
    } catch (const std::exception& e) {
        // Registrations made before the throw stay in the registry.
        Engine::Debug::LogException(e);
    }
}

const ReflectionObjectResolver& ReflectionObjectResolver::Instance() {
    static const ReflectionObjectResolver instance;
    return instance;
}

const ReflectionContractlessObjectResolver& ReflectionContractlessObjectResolver::Instance() {
    static const ReflectionContractlessObjectResolver instance;
    return instance;
}

const SlimMapResolver& SlimMapResolver::Instance() {
    static const SlimMapResolver instance;
    return instance;
}

}  // namespace Framework::Serialize::Resolvers
