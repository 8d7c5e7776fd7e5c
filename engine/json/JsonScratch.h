#pragma once
// Parsing into a document that is kept and reused: for text read often and thrown away at once
// (a peer's parameters on every creation event), so that each read does not build its node list
// and string store anew.
#include <string_view>

#include "engine/json/JsonUtility.h"

namespace Engine::Json {

// As Document::Parse, into `doc`, whose earlier contents are replaced (its storage is kept).
// Throws JsonException as Parse does; `doc` then holds nothing of use.
void ParseInto(std::string_view text, const JsonLimits& limits, Document& doc);

// The document of a text, read into this thread's kept document. The last text read so is kept
// with it: the same text read again, within limits its document meets, is handed back without
// reading it anew, so a creation event's parameters checked by its handler are read once though
// the object's manager reads them again into its record. Throws JsonException as Parse does.
// While one lives, the kept document is its own: a read inside it (a record's hook reading
// another text) reads into a document of its own, as Parse would.
class KeptRead {
public:
    KeptRead(std::string_view text, const JsonLimits& limits);
    ~KeptRead();
    KeptRead(const KeptRead&) = delete;
    KeptRead& operator=(const KeptRead&) = delete;
    const Document& document() const { return *doc_; }

private:
    const Document* doc_ = nullptr;
    Document own_;
    bool holdsKept_ = false;
};

}  // namespace Engine::Json

namespace Engine::JsonUtility {

// FromJsonOverwrite through the kept document.
template <class T>
    requires Json::ObjectValue<T>
void FromJsonOverwriteKept(std::string_view text, T& target, const JsonLimits& limits) {
    const Json::KeptRead read(text, limits);
    Json::ValueCodec<T>::Check(read.document(), 0, nullptr);
    Json::ValueCodec<T>::Apply(read.document(), 0, target);
}

// FromJson through the kept document.
template <class T>
    requires Json::ObjectValue<T>
T FromJsonKept(std::string_view text, const JsonLimits& limits) {
    T value{};
    FromJsonOverwriteKept(text, value, limits);
    return value;
}

}  // namespace Engine::JsonUtility
