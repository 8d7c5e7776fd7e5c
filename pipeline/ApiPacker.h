#pragma once
// Typed readers and the list codec of the API records. Readers turn a nil into the caller's
// default; `required` is accepted for the callers' sake and changes nothing. Enums are read as
// 32-bit numbers without a membership check (see SharedEnums.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"
#include "serialization/Packer.h"
#include "serialization/RecordCodec.h"

namespace Ovani::Network {

class ApiPacker {
public:
    using Reader = Framework::MsgPackReader;
    using Writer = Framework::MsgPackWriter;
    using Bytes = std::vector<uint8_t>;

    static int32_t GetMapLength(Reader& r) { return r.ReadMapHeader(); }
    // Nil gives none; "1".."60" come back as the shared strings.
    static std::optional<std::string> ReadMapKey(Reader& r) {
        Framework::Serialize::RecordKey key = Framework::Serialize::RecordKeys::Read(r);
        if (key.nil) return std::nullopt;
        return std::string(key.text());
    }
    static uint32_t ReadUint32(Reader& r, bool /*required*/ = false, uint32_t def = 0) { return Nil(r) ? def : r.ReadUInt32(); }
    static int32_t ReadInt32(Reader& r, bool /*required*/ = false, int32_t def = 0) { return Nil(r) ? def : r.ReadInt32(); }
    static uint64_t ReadUint64(Reader& r, bool /*required*/ = false, uint64_t def = 0) { return Nil(r) ? def : r.ReadUInt64(); }
    static bool ReadBoolean(Reader& r, bool /*required*/ = false, bool def = false) { return Nil(r) ? def : r.ReadBoolean(); }
    static std::string ReadString(Reader& r, bool /*required*/ = false, std::string def = {}) {
        return Nil(r) ? def : r.ReadString().value_or(std::string());
    }
    template <class T>
    static T ReadEnum(Reader& r, bool /*required*/ = false, T def = T{}) {
        return Nil(r) ? def : static_cast<T>(r.ReadInt32());
    }
    static void Skip(Reader& r) { r.ReadNextBlock(); }
    static void LogError() {}

    // Nil gives null; otherwise a new record reads its own map.
    template <class T>
    static std::shared_ptr<T> ReadUnpackable(Reader& r, bool /*required*/ = false) {
        if (Nil(r)) return nullptr;
        auto record = std::make_shared<T>();
        record->Unpack(r);
        return record;
    }
    // Nil leaves the list as it is; otherwise the list is refilled, nil elements dropped.
    template <class T>
    static void ReadUnpackableList(Reader& r, std::vector<T>& list, bool required = false) {
        if (Nil(r)) return;
        list.clear();
        const int n = r.ReadArrayHeader();
        for (int i = 0; i < n; ++i) {
            if (auto item = ReadUnpackable<T>(r, required)) list.push_back(std::move(*item));
        }
    }
    template <class T>
    static std::vector<T> UnpackList(std::span<const uint8_t> bytes) {
        Reader r(bytes);
        std::vector<T> list;
        ReadUnpackableList(r, list);
        return list;
    }
    template <class T>
    static std::vector<T> DeserializeList(const Bytes& bytes) {
        return UnpackList<T>(Framework::Packer::Instance().ExtractBuffer(bytes));
    }
    template <class T>
    static std::vector<T> DeserializeList(const Bytes& bytes, const Bytes& key, const Bytes& iv) {
        return DeserializeList<T>(Framework::Packer::Instance().DecryptBuffer(bytes, key, iv));
    }
    template <class T>
    static Bytes PackList(const std::vector<T>& list) {
        Writer w;
        w.WriteArrayHeader(static_cast<int>(list.size()));
        for (const T& item : list) item.Pack(w);
        return w.ToArray();
    }
    template <class T>
    static Bytes SerializeList(const std::vector<T>& list) {
        return Framework::Packer::Instance().CommpressBuffer(PackList(list));
    }
    template <class T>
    static Bytes SerializeList(const std::vector<T>& list, const Bytes& key, const Bytes& iv) {
        return Framework::Packer::Instance().EncryptBuffer(SerializeList(list), key, iv);
    }
    static Bytes Pack(const Framework::IPackable& record) {
        Writer w;
        record.Pack(w);
        return w.ToArray();
    }
    // None for empty bytes or a nil; a reply that does not decode throws.
    template <class T>
    static std::optional<T> Unpack(std::span<const uint8_t> bytes) {
        if (bytes.empty()) return std::nullopt;
        Reader r(bytes);
        if (Nil(r)) return std::nullopt;
        T record{};
        record.Unpack(r);
        return record;
    }

private:
    static bool Nil(Reader& r) {
        if (!r.IsNil()) return false;
        r.SkipNil();
        return true;
    }
};

}  // namespace Ovani::Network
