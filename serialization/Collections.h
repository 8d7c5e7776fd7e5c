#pragma once
// The collection kinds the serializer tells apart. An array is a std::vector; a growable list,
// a dictionary and a slim map are distinct class templates, so that each takes its own
// formatter and a class derived from one of them is not taken for it. A value that may be
// absent is a std::optional (or a std::shared_ptr for records that refer to each other).
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

namespace Ovani::MessagePack {

// A growable list (written as a MessagePack array like an array, but its own kind).
template <class T>
class List : public std::vector<T> {
public:
    using std::vector<T>::vector;
    List() = default;
    explicit List(std::vector<T> items) : std::vector<T>(std::move(items)) {}
};

// A dictionary that enumerates its entries in the order they were added.
template <class K, class V>
class Dictionary : public tsl::ordered_map<K, V> {
public:
    using tsl::ordered_map<K, V>::ordered_map;
    Dictionary() = default;
};

// The compact hash map of the collections package. It enumerates its entries in the order they
// were added (as read), so that writing it again gives the same bytes and nothing computed over
// a re-written record can vary with the hash.
template <class K, class V>
class DictionarySlim : public tsl::ordered_map<K, V> {
public:
    using tsl::ordered_map<K, V>::ordered_map;
    DictionarySlim() = default;
    explicit DictionarySlim(size_t capacity) { this->reserve(capacity); }
    // The value slot of a key, added with the default value when the key is new.
    V& GetOrAddValueRef(const K& key) { return (*this)[key]; }
};

template <class T, template <class...> class Template>
struct IsSpecialization : std::false_type {};
template <template <class...> class Template, class... Args>
struct IsSpecialization<Template<Args...>, Template> : std::true_type {};
template <class T, template <class...> class Template>
inline constexpr bool IsSpecializationV = IsSpecialization<std::remove_cv_t<T>, Template>::value;

}  // namespace Ovani::MessagePack
