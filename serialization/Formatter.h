#pragma once
// The formatter and resolver contracts of the serializer. A formatter writes values of one type
// at an offset of a growable buffer and reads them back; a resolver answers, for a type, the
// formatter it serves or none. C++ has no virtual member templates, so a resolver answers for a
// run-time type description (TypeInfo) and the typed GetFormatter<T> checks what comes back.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "serialization/MessagePackBinary.h"

namespace Ovani::MessagePack {

class IFormatterResolver;
class IFormatterBase;
struct TypeInfo;

using FormatterPtr = std::shared_ptr<const IFormatterBase>;

// Which family of formatter a resolver asks the type to make of itself. Each type answers only
// for the families it belongs to (see TypeOf.h).
enum class FormatterFamily {
    GameArray,          // the game's array formatter (older map form too)
    GameEnum,           // the game's fixed-width enum formatter
    GameDateTime,       // the game's date formatter (older map form too)
    GameTimeSpan,       // the game's duration formatter (older map form too)
    GameList,           // the game's list formatter (older map form too)
    GameDictionary,     // the game's dictionary formatter (older slot record too)
    SlimMap,            // the slim map formatter
    KeyedRecord,        // records marked KeyedContract
    ContractlessRecord, // every other record, keyed by field name
    Builtin,            // the package's primitives, strings, nullables and standard value types
    EngineValue,        // vectors, quaternions, colours as fixarrays of float 32
    UntypedObject,      // the untyped value (MsgObject)
    DynamicGeneric,     // the package's standard collection formatters (arrays, lists, dictionaries)
    StandardEnum,       // the package's enum formatter (smallest integer form)
};

// One per C++ type that goes through the serializer; made by TypeOf<T>().
struct TypeInfo {
    TypeInfo(std::type_index index_, std::string name_, FormatterPtr (*make_)(FormatterFamily))
        : index(index_), name(std::move(name_)), make(make_) {}
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    std::type_index index;
    std::string name;
    // Makes a new formatter of the given family for this type, or none when the type is not of it.
    FormatterPtr (*make)(FormatterFamily) = nullptr;

    // Per-type answer slots, one for each of the first kSlotCount resolvers made, filled once.
    struct Slot {
        std::once_flag once;
        FormatterPtr formatter;
    };
    static constexpr int kSlotCount = 32;
    mutable Slot slots[kSlotCount];
};

template <class T>
const TypeInfo& TypeOf();

class IFormatterBase {
public:
    virtual ~IFormatterBase() = default;
    // The type this formatter serves.
    virtual std::type_index ServedType() const = 0;
};

template <class T>
class IMessagePackFormatter : public IFormatterBase {
public:
    std::type_index ServedType() const final { return typeid(T); }
    // Writes `value` at `offset` (growing `bytes` as needed); returns the number of bytes written.
    virtual int Serialize(ByteBuffer& bytes, int offset, const T& value, const IFormatterResolver& resolver) const = 0;
    // Reads a value at `offset`; `readSize` receives the number of bytes consumed.
    virtual T Deserialize(ByteView bytes, int offset, const IFormatterResolver& resolver, int& readSize) const = 0;
};

class IFormatterResolver {
public:
    IFormatterResolver();
    virtual ~IFormatterResolver() = default;
    IFormatterResolver(const IFormatterResolver&) = delete;
    IFormatterResolver& operator=(const IFormatterResolver&) = delete;

    // The resolver's answer for a type: the formatter or none. A resolver that does not cache
    // makes a new formatter on every call.
    virtual FormatterPtr Create(const TypeInfo& type) const = 0;
    // The name used in error messages.
    virtual std::string_view Name() const = 0;

    // The formatter to use for a type: the resolver's first answer for it, kept for the life of
    // the resolver and afterwards read without a lock.
    const IFormatterBase* Lookup(const TypeInfo& type) const { return Remembered(type).get(); }

    template <class T>
    const IMessagePackFormatter<T>* GetFormatter() const {
        return Checked<T>(Lookup(TypeOf<T>()));
    }
    // As GetFormatter, but a missing formatter is the not-registered error.
    template <class T>
    const IMessagePackFormatter<T>& GetFormatterWithVerify() const {
        const IMessagePackFormatter<T>* f = GetFormatter<T>();
        if (!f) throw FormatterNotRegisteredError(TypeOf<T>().name, Name());
        return *f;
    }

    // The formatter as a formatter of T; an object serving another type is the invalid-cast error.
    template <class T>
    static const IMessagePackFormatter<T>* Checked(const IFormatterBase* f) {
        if (!f) return nullptr;
        if (f->ServedType() != std::type_index(typeid(T))) ThrowInvalidCast(TypeOf<T>().name, f->ServedType());
        return static_cast<const IMessagePackFormatter<T>*>(f);
    }
    [[noreturn]] static void ThrowInvalidCast(std::string_view typeName, std::type_index served);

protected:
    // The first answer for a type, computed once by Answer. Concurrent first requests wait for
    // the one computation; a computation that throws leaves nothing behind, and the next request
    // computes again.
    const FormatterPtr& Remembered(const TypeInfo& type) const;

private:
    // What Remembered keeps: by default the answer of Create.
    virtual FormatterPtr Answer(const TypeInfo& type) const { return Create(type); }

    int slot_;  // this resolver's slot in every TypeInfo, or -1 when they are all taken
    mutable std::mutex memoMutex_;
    mutable std::unordered_map<std::type_index, FormatterPtr> memo_;
};

// A resolver whose every answer, also through Create, is the one computed first for the type.
class CachingResolver : public IFormatterResolver {
public:
    FormatterPtr Create(const TypeInfo& type) const final { return Remembered(type); }

protected:
    // Computes the answer for a type (runs once per type).
    virtual FormatterPtr Compute(const TypeInfo& type) const = 0;

private:
    FormatterPtr Answer(const TypeInfo& type) const final { return Compute(type); }
};

}  // namespace Ovani::MessagePack
