#pragma once
// An untyped MessagePack value that remembers the integer width it was read as or made from,
// so that writing it back chooses the same fixed-width form (the package's untyped-object
// formatter: int as int 32, byte as uint 8, ...). Maps keep their pairs in order.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "serialization/MessagePackBinary.h"

namespace Ovani::MessagePack {

class MsgObject;
struct MsgMapEntry;
using MsgArray = std::vector<MsgObject>;
using MsgMap = std::vector<MsgMapEntry>;

class MsgObject {
public:
    enum class Kind {
        Nil, Boolean, SByte, Byte, Int16, UInt16, Int32, UInt32, Int64, UInt64, Char, Single, Double,
        String, Binary, Timestamp, Array, Map
    };

    MsgObject();
    MsgObject(std::nullptr_t);
    MsgObject(bool v);
    MsgObject(int8_t v);
    MsgObject(uint8_t v);
    MsgObject(int16_t v);
    MsgObject(uint16_t v);
    MsgObject(int32_t v);
    MsgObject(uint32_t v);
    MsgObject(long v);
    MsgObject(unsigned long v);
    MsgObject(long long v);
    MsgObject(unsigned long long v);
    MsgObject(char16_t v);
    MsgObject(float v);
    MsgObject(double v);
    MsgObject(const char* v);
    MsgObject(std::string v);
    MsgObject(std::string_view v);
    MsgObject(ByteBuffer v);
    MsgObject(Timestamp v);
    MsgObject(MsgArray v);
    MsgObject(MsgMap v);
    MsgObject(const MsgObject&);
    MsgObject(MsgObject&&) noexcept;
    MsgObject& operator=(const MsgObject&);
    MsgObject& operator=(MsgObject&&) noexcept;
    ~MsgObject();

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool IsNil() const { return kind() == Kind::Nil; }
    bool IsInteger() const { return kind() >= Kind::SByte && kind() <= Kind::UInt64; }

    // Typed access; throws InvalidOperationError when the kind differs.
    template <class T>
    const T& Get() const {
        if (const T* p = std::get_if<T>(&value_)) return *p;
        ThrowKind();
    }
    template <class T>
    const T* TryGet() const { return std::get_if<T>(&value_); }

    // Any integer kind as a 64-bit value (throws when out of range or not an integer).
    int64_t AsInt64() const;
    uint64_t AsUInt64() const;
    // Any number as a double.
    double AsDouble() const;
    const std::string& AsString() const { return Get<std::string>(); }
    const MsgArray& AsArray() const { return Get<MsgArray>(); }
    const MsgMap& AsMap() const { return Get<MsgMap>(); }
    // The value under a string key of a map, or nullptr.
    const MsgObject* Find(std::string_view key) const;

    friend bool operator==(const MsgObject& a, const MsgObject& b);

    // A canonical text of the value, for logs and tests: kinds are visible (e.g. "i32:5").
    std::string ToDebugString() const;

    // Writes the value in the untyped-object forms; returns the bytes written.
    static int Serialize(ByteBuffer& bytes, int offset, const MsgObject& value);
    // Reads any item (extension other than the timestamp: InvalidOperationError "Invalid primitive bytes.").
    static MsgObject Deserialize(ByteView bytes, int offset, int& readSize);

private:
    [[noreturn]] void ThrowKind() const;
    std::variant<std::monostate, bool, int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t, char16_t,
                 float, double, std::string, ByteBuffer, Timestamp, MsgArray, MsgMap>
        value_;
};

struct MsgMapEntry {
    MsgObject key;
    MsgObject value;
    friend bool operator==(const MsgMapEntry&, const MsgMapEntry&) = default;
};

}  // namespace Ovani::MessagePack
