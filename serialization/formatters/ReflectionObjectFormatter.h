#pragma once
// The record formatters driven by a record's member table (Record.h). A record becomes a map
// with one pair per member: the keyed formatter keys the members that carry a string member key
// by that key (fields first, then properties); the contract-less formatter keys every instance
// field by its name (or by its string member key). Reading matches the raw key bytes, skips
// keys it does not know (with all they hold) and leaves absent members at their defaults.
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "serialization/Formatter.h"
#include "serialization/Record.h"
#include "serialization/StandardFormatters.h"

namespace Framework::Serialize::Formatters {

namespace MP = Ovani::MessagePack;

// The table name of a field: the hidden field of an automatically implemented property,
// "<Name>k__BackingField", is known by the property's name.
inline std::string_view ReflectionFieldName(std::string_view name) {
    if (!name.empty() && name[0] == '<') {
        size_t close = name.find('>');
        if (close != std::string_view::npos && close >= 2) return name.substr(1, close - 1);
    }
    return name;
}

// Whether a map key is a decimal number, the key form of the OVANI_PACKABLE records.
inline bool IsDecimalKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

[[noreturn]] inline void ThrowDecimalKeyMap(const std::string& recordName) {
    throw MP::InvalidDataError("record " + recordName +
                               " is read by field names, but the map's keys are all decimal numbers: a record of the "
                               "decimal-key form (OVANI_PACKABLE) read as one of the field-name form (OVANI_RECORD)");
}

template <class T>
class MemberCodec {
public:
    virtual ~MemberCodec() = default;
    virtual int Write(MP::ByteBuffer& bytes, int offset, const T& object, const MP::IFormatterResolver& r) const = 0;
    virtual int Read(MP::ByteView bytes, int offset, T& object, const MP::IFormatterResolver& r) const = 0;
};

template <class T, class Member>
class MemberCodecOf final : public MemberCodec<T> {
    using M = typename Member::Type;

public:
    explicit MemberCodecOf(Member m) : m_(m) {}
    int Write(MP::ByteBuffer& bytes, int offset, const T& object, const MP::IFormatterResolver& r) const override {
        if (!m_.HasGetter()) throw MP::InvalidOperationError("property " + std::string(m_.name) + " has no get operation");
        return r.GetFormatterWithVerify<M>().Serialize(bytes, offset, m_.Get(object), r);
    }
    int Read(MP::ByteView bytes, int offset, T& object, const MP::IFormatterResolver& r) const override {
        if (!m_.HasSetter()) throw MP::InvalidOperationError("property " + std::string(m_.name) + " has no set operation");
        int size = 0;
        M value = r.GetFormatterWithVerify<M>().Deserialize(bytes, offset, r, size);
        m_.Set(object, std::move(value));
        return size;
    }

private:
    Member m_;
};

// Key bytes to member codec, in insertion order; a repeated key replaces the entry in place.
template <class T>
class MemberTable {
public:
    struct Entry {
        std::string key;
        std::unique_ptr<MemberCodec<T>> codec;
    };
    void Put(std::string_view key, std::unique_ptr<MemberCodec<T>> codec) {
        for (Entry& e : entries_) {
            if (e.key == key) {
                e.codec = std::move(codec);
                return;
            }
        }
        entries_.push_back({std::string(key), std::move(codec)});
    }
    const MemberCodec<T>* Find(std::string_view key) const {
        for (const Entry& e : entries_) {
            if (e.key.size() == key.size() && e.key == key) return e.codec.get();
        }
        return nullptr;
    }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

namespace detail {

template <class Tuple, class Fn>
void ForEachMember(const Tuple& members, Fn&& fn) {
    std::apply([&](const auto&... m) { (fn(m), ...); }, members);
}

// Visits the members of R and then those inherited from its bases (without the ones private
// to a base), calling fn(member) for field and property entries.
template <class R, class Fn>
void VisitMembers(Fn& fn, bool inherited) {
    auto members = R::OvaniRecordMembers();
    ForEachMember(members, [&](const auto& m) {
        using E = std::decay_t<decltype(m)>;
        if constexpr (!E::kIsBase) {
            if (!(inherited && m.visibility == MP::RecordDecl::Visibility::Private)) fn(m);
        }
    });
    ForEachMember(members, [&](const auto& m) {
        using E = std::decay_t<decltype(m)>;
        if constexpr (E::kIsBase) VisitMembers<typename E::Class>(fn, true);
    });
}

}  // namespace detail

// The keyed formatter's table: fields with a member key, then properties with one.
template <class T>
const MemberTable<T>& KeyedMemberTable() {
    static const MemberTable<T> table = [] {
        MemberTable<T> t;
        auto add = [&](const auto& m) {
            if (m.key.kind == MP::MemberKey::Kind::None) return;
            if (m.key.kind == MP::MemberKey::Kind::Int) {
                throw MP::InvalidOperationError("member " + std::string(m.name) + " of " + MP::TypeOf<T>().name +
                                                " has an integer key; a keyed record needs string keys");
            }
            t.Put(m.key.stringKey, std::make_unique<MemberCodecOf<T, std::decay_t<decltype(m)>>>(m));
        };
        auto fields = [&](const auto& m) {
            using E = std::decay_t<decltype(m)>;
            if constexpr (!E::kIsProperty) {
                if (!m.autoProperty) add(m);
            }
        };
        auto properties = [&](const auto& m) {
            using E = std::decay_t<decltype(m)>;
            if constexpr (E::kIsProperty) add(m);
            else if (m.autoProperty) add(m);
        };
        detail::VisitMembers<T>(fields, false);
        detail::VisitMembers<T>(properties, false);
        return t;
    }();
    return table;
}

// The contract-less formatter's table: every instance field, by name or by its string key.
template <class T>
const MemberTable<T>& ContractlessMemberTable() {
    static const MemberTable<T> table = [] {
        MemberTable<T> t;
        auto fields = [&](const auto& m) {
            using E = std::decay_t<decltype(m)>;
            if constexpr (!E::kIsProperty) {
                std::string_view key = ReflectionFieldName(m.name);
                // A key written on an automatically implemented property belongs to the property,
                // not to its hidden field.
                if (!m.autoProperty && m.key.kind == MP::MemberKey::Kind::String) key = m.key.stringKey;
                t.Put(key, std::make_unique<MemberCodecOf<T, E>>(m));
            }
        };
        detail::VisitMembers<T>(fields, false);
        return t;
    }();
    return table;
}

template <class T>
int WriteRecord(const MemberTable<T>& table, MP::ByteBuffer& bytes, int offset, const T& value,
                const MP::IFormatterResolver& r) {
    using B = MP::MessagePackBinary;
    int pos = offset + B::WriteMapHeader(bytes, offset, static_cast<uint32_t>(table.entries().size()));
    for (const auto& e : table.entries()) {
        pos += B::WriteString(bytes, pos, e.key);
        pos += e.codec->Write(bytes, pos, value, r);
    }
    return pos - offset;
}

template <class T>
T ReadRecord(const MemberTable<T>& table, MP::ByteView bytes, int offset, const MP::IFormatterResolver& r, int& readSize) {
    using B = MP::MessagePackBinary;
    if (B::IsNil(bytes, offset)) {
        readSize = 1;
        return T();
    }
    MP::ReadDepthGuard guard;
    int size = 0;
    uint32_t pairs = B::ReadMapHeader(bytes, offset, size);
    int pos = offset + size;
    T object{};
    uint32_t known = 0, decimal = 0;
    for (uint32_t i = 0; i < pairs; ++i) {
        const MemberCodec<T>* codec = nullptr;
        if (B::IsNil(bytes, pos)) {
            pos += 1;  // a nil key matches no member
        } else {
            MP::ByteSegment key = B::ReadStringSegment(bytes, pos, size);
            pos += size;
            codec = table.Find(key.view());
            if (IsDecimalKey(key.view())) ++decimal;
        }
        if (codec) {
            pos += codec->Read(bytes, pos, object, r);
            ++known;
        } else {
            pos += B::ReadNextBlock(bytes, pos);
        }
    }
    // Unknown keys are skipped, but a map keyed only "1", "2", ... is a record of the decimal-key
    // form (API, master data, room events) read by field names: every member would silently stay
    // at its default. No member name is a number, so this never meets a record of this form.
    if (pairs > 0 && known == 0 && decimal == pairs) ThrowDecimalKeyMap(MP::TypeOf<T>().name);
    readSize = pos - offset;
    return object;
}

template <class T>
class ReflectionObjectFormatter final : public MP::IMessagePackFormatter<T> {
    static_assert(MP::IsKeyedContract<T>(), "the keyed record formatter serves KeyedContract records only");
    static_assert(!MP::HasPackableMembers<T>, "an OVANI_PACKABLE record is written by its own Pack, not by field names");

public:
    // Builds the type's member table on first use (an integer member key fails here).
    ReflectionObjectFormatter() : table_(KeyedMemberTable<T>()) {}
    int Serialize(MP::ByteBuffer& bytes, int offset, const T& value, const MP::IFormatterResolver& r) const override {
        return WriteRecord(table_, bytes, offset, value, r);
    }
    T Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver& r, int& readSize) const override {
        return ReadRecord(table_, bytes, offset, r, readSize);
    }

private:
    const MemberTable<T>& table_;
};

template <class T>
class ReflectionContractlessObjectFormatterAllowPrivate final : public MP::IMessagePackFormatter<T> {
    static_assert(!MP::HasPackableMembers<T>, "an OVANI_PACKABLE record is written by its own Pack, not by field names");

public:
    ReflectionContractlessObjectFormatterAllowPrivate() : table_(ContractlessMemberTable<T>()) {}
    int Serialize(MP::ByteBuffer& bytes, int offset, const T& value, const MP::IFormatterResolver& r) const override {
        return WriteRecord(table_, bytes, offset, value, r);
    }
    T Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver& r, int& readSize) const override {
        return ReadRecord(table_, bytes, offset, r, readSize);
    }

private:
    const MemberTable<T>& table_;
};

}  // namespace Framework::Serialize::Formatters
