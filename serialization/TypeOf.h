/*
 * Turns a compile-time type into a run-time object that resolvers can question. TypeOf<T> pairs
 * the type's identity and name with a pointer to MakeFormatter<T>; a FamilyResolver calls that
 * pointer with its own family and gets a new formatter or null. A type can answer to several
 * families, so the order in which resolvers are asked settles its wire form.
 */
#pragma once
// The run-time description of a C++ type for the resolvers: its name, and the formatters of each
// family it can make of itself. The families a type belongs to follow from its C++ kind:
//   std::vector<E>                array (the game's form; bin for bytes in the package's)
//   List<E>, Dictionary<K,V>      the game's list and dictionary
//   DictionarySlim<K,V>           slim map
//   enums                         the game's fixed-width enum (the package's smallest form)
//   Engine::DateTime / TimeSpan   the game's date and duration (the package's standard forms)
//   records (Record.h)            keyed or contract-less record
//   std::optional<T>, shared_ptr  nullable value (the package's)
//   MsgObject                     the untyped value
//   engine vectors and colours    fixarray of float 32
// Include "serialization/MessagePack.h" rather than this header.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/text/DateTime.h"
#include "serialization/Collections.h"
#include "serialization/Formatter.h"
#include "serialization/Record.h"
#include "serialization/StandardFormatters.h"
#include "serialization/TypeName.h"
#include "serialization/formatters/MsgPackDateTimeFormatter.h"
#include "serialization/formatters/MsgPackDictionaryFormatter.h"
#include "serialization/formatters/MsgPackEnumFormatter.h"
#include "serialization/formatters/MsgPackListFormatter.h"
#include "serialization/formatters/ReflectionObjectFormatter.h"

namespace Ovani::MessagePack {

namespace detail {

// Left empty so that naming Type for anything but a vector fails to compile; MakeFormatter names
// it only behind IsVectorV.
template <class T>
struct VectorElement {};
template <class E, class A>
struct VectorElement<std::vector<E, A>> { using Type = E; };
template <class T>
struct Args {};
// Matches templates whose parameters are all types, and exposes the arguments by position: for
// Dictionary<K, V>, At<0> is K and At<1> is V. Arguments after those are simply not asked for.
template <template <class...> class Tm, class... A>
struct Args<Tm<A...>> {
    template <size_t I>
    using At = std::tuple_element_t<I, std::tuple<A...>>;
};

template <class T>
inline constexpr bool IsVectorV = IsSpecializationV<T, std::vector>;

// The family is known only at run time but T at compile time, so each case tests T with `if
// constexpr`. The branch that doesn't fit is discarded uninstantiated; with a plain `if`, T = int
// would have to compile a list formatter's element type. A new family needs its own case here, or
// it falls through to null for every type.
template <class T>
FormatterPtr MakeFormatter(FormatterFamily family) {
    namespace F = Framework::Serialize::Formatters;
    switch (family) {
        case FormatterFamily::GameArray:
            // Takes every vector, bytes included. std::vector<uint8_t> therefore has three
            // possible formatters: this one, the built-in bin form and the plain array of
            // DynamicGeneric.
            if constexpr (IsVectorV<T>) return std::make_shared<F::MsgPackArrayFormatter<typename VectorElement<T>::Type>>();
            break;
        case FormatterFamily::GameEnum:
            if constexpr (std::is_enum_v<T>) return std::make_shared<F::MsgPackEnumFormatter<T>>();
            break;
        case FormatterFamily::GameDateTime:
            if constexpr (std::is_same_v<T, Engine::DateTime>) return std::make_shared<F::MsgPackDateTimeFormatter>();
            break;
        case FormatterFamily::GameTimeSpan:
            if constexpr (std::is_same_v<T, Engine::TimeSpan>) return std::make_shared<F::MsgPackTimeSpanFormatter>();
            break;
        case FormatterFamily::GameList:
            if constexpr (IsSpecializationV<T, List>) {
                return std::make_shared<F::MsgPackListFormatter<typename Args<T>::template At<0>>>();
            }
            break;
        case FormatterFamily::GameDictionary:
            if constexpr (IsSpecializationV<T, Dictionary>) {
                return std::make_shared<
                    F::MsgPackDictionaryFormatter<typename Args<T>::template At<0>, typename Args<T>::template At<1>>>();
            }
            break;
        case FormatterFamily::SlimMap:
            // The only family that serves DictionarySlim; DynamicGeneric below has no branch for
            // it, so a chain without this family finds no formatter for a slim map.
            if constexpr (IsSpecializationV<T, DictionarySlim>) {
                return std::make_shared<F::SlimMapFormatter<typename Args<T>::template At<0>, typename Args<T>::template At<1>>>();
            }
            break;
        case FormatterFamily::KeyedRecord:
            // Tested on its own first, so that IsKeyedContract is instantiated only for types that
            // have record members.
            if constexpr (HasRecordMembers<T>) {
                if constexpr (IsKeyedContract<T>()) return std::make_shared<F::ReflectionObjectFormatter<T>>();
            }
            break;
        case FormatterFamily::ContractlessRecord:
            if constexpr (HasRecordMembers<T>) {
                // The exact opposite of the KeyedRecord test, so a record type answers to one of
                // the two families and never to both.
                if constexpr (!IsKeyedContract<T>()) {
                    return std::make_shared<F::ReflectionContractlessObjectFormatterAllowPrivate<T>>();
                }
            }
            break;
        case FormatterFamily::Builtin:
            // The tests in this chain exclude one another, so their order carries no meaning.
            // IsPrimitiveV leaves out char and long double, which get null here.
            if constexpr (IsPrimitiveV<T>) return std::make_shared<PrimitiveFormatter<T>>();
            else if constexpr (std::is_same_v<T, std::string>) return std::make_shared<StringFormatter>();
            else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) return std::make_shared<ByteArrayFormatter>();
            else if constexpr (IsSpecializationV<T, std::optional>) {
                // Creation succeeds whether or not the inner type can be served: the inner
                // formatter is looked up through the resolver only when a present value is written
                // or read. The same holds for shared_ptr below.
                return std::make_shared<NullableFormatter<typename T::value_type>>();
            } else if constexpr (IsSpecializationV<T, std::shared_ptr>) {
                return std::make_shared<SharedFormatter<typename T::element_type>>();
            } else if constexpr (std::is_same_v<T, Engine::DateTime>) return std::make_shared<StandardDateTimeFormatter>();
            else if constexpr (std::is_same_v<T, Engine::TimeSpan>) return std::make_shared<StandardTimeSpanFormatter>();
            else if constexpr (std::is_same_v<T, Engine::Guid>) return std::make_shared<GuidFormatter>();
            break;
        case FormatterFamily::EngineValue:
            // A type that also has record members is left to the record families, so it isn't
            // written as a bare array of floats by this one.
            if constexpr (EngineValueType<T> && !HasRecordMembers<T>) return std::make_shared<EngineValueFormatter<T>>();
            break;
        case FormatterFamily::UntypedObject:
            if constexpr (std::is_same_v<T, MsgObject>) return std::make_shared<UntypedObjectFormatter>();
            break;
        case FormatterFamily::DynamicGeneric:
            // Element types aren't checked here either; their formatters are fetched from the
            // resolver passed to each Serialize or Deserialize call.
            if constexpr (IsVectorV<T>) return std::make_shared<StandardArrayFormatter<typename VectorElement<T>::Type>>();
            else if constexpr (IsSpecializationV<T, List>) {
                return std::make_shared<StandardListFormatter<typename Args<T>::template At<0>>>();
            } else if constexpr (IsSpecializationV<T, Dictionary>) {
                return std::make_shared<
                    StandardDictionaryFormatter<typename Args<T>::template At<0>, typename Args<T>::template At<1>>>();
            }
            break;
        case FormatterFamily::StandardEnum:
            // Enums also answer to GameEnum, so a chain holding both families uses whichever it
            // asks first.
            if constexpr (std::is_enum_v<T>) return std::make_shared<StandardEnumFormatter<T>>();
            break;
    }
    // Null means that this family doesn't serve T and isn't an error: CompositeResolver takes it
    // as the signal to ask its next member.
    return nullptr;
}

}  // namespace detail

// Each T gets one TypeInfo, built on first use and kept for the rest of the program, so the
// reference may be stored. Ask with the plain type: const Engine::DateTime would be a separate
// instantiation that fails the is_same tests above.
template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo info(typeid(T), std::string(detail::RawTypeName<T>()), &detail::MakeFormatter<T>);
    return info;
}

}  // namespace Ovani::MessagePack
