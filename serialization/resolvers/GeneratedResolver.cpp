/*
 * Holds one process-wide map from type to formatter behind a mutex and answers lookups from it.
 * Records register at start-up, and Compute reads the same map later through the caching base
 * class. The setup half puts this resolver at the head of a composite of four and makes that the
 * serializer's default once the first scene has loaded.
 */
#include "serialization/resolvers/GeneratedResolver.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"

namespace Ovani {
namespace {

struct GeneratedTable {
    std::mutex mutex;
    std::unordered_map<std::type_index, MP::FormatterPtr> formatters;
};

// A function-local static is built on first use, so a registration that runs during another file's
// static initialisation still finds a constructed map.
GeneratedTable& Table() {
    static GeneratedTable table;
    return table;
}

}  // namespace

const GeneratedResolver& GeneratedResolver::Instance() {
    static const GeneratedResolver instance;
    return instance;
}

void GeneratedResolver::RegisterObject(const MP::TypeInfo& type, MP::FormatterPtr formatter) {
    if (!formatter) return;
    GeneratedTable& t = Table();
    std::lock_guard lock(t.mutex);
    // Assigning replaces an earlier formatter for the type, so Count does not grow on a repeat.
    t.formatters[type.index] = std::move(formatter);
}

size_t GeneratedResolver::Count() {
    GeneratedTable& t = Table();
    std::lock_guard lock(t.mutex);
    return t.formatters.size();
}

MP::FormatterPtr GeneratedResolver::Compute(const MP::TypeInfo& type) const {
    GeneratedTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.formatters.find(type.index);
    if (it == t.formatters.end()) return nullptr;
    // RegisterObject stores any formatter under any type, so a mismatched pair surfaces here, when
    // the type is looked up, and not when it is registered.
    if (it->second->ServedType() != type.index) ThrowInvalidCast(type.name, it->second->ServedType());
    return it->second;
}

const MP::IFormatterResolver& MessagePackResolverSetup::Composite() {
    // The package's block-copy resolver for arrays of engine value types would stand between the
    // built-in and the engine value resolvers; no record holds such an array, so it is left out.
    static const MP::CompositeResolver composite(
        {&GeneratedResolver::Instance(), &MP::BuiltinResolver(), &MP::EngineValueResolver(), &MP::StandardResolver()},
        "Ovani.MessagePackResolverSetup.Composite");
    return composite;
}

void MessagePackResolverSetup::InstallLoadHook() {
    static const Engine::RuntimeInitializeOnLoad hook(Engine::LoadHookTiming::AfterSceneLoad, &OnEngineLoaded);
}

void MessagePackResolverSetup::RegisterResolver() {
    try {
        MP::MessagePackSerializer::SetDefaultResolver(Composite());
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

}  // namespace Ovani
