/*
 * Translates between the MessagePack envelope of a server reply and its fields. Decode walks a map
 * whose keys may come in any order and copies the data item out undecoded, for a later reader;
 * Encode writes the same five keys back. Errors of the MessagePack reader leave Decode as
 * ApiReplyError.
 */
#include "net/pipeline/ApiResponse.h"

#include "net/pipeline/ApiProtocol.h"
#include "serialization/MessagePackError.h"
#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"

namespace Ovani::Network {

ApiResponse ApiResponse::Decode(std::span<const uint8_t> bytes) {
    using namespace Protocol;
    ApiResponse out;
    try {
        Framework::MsgPackReader r(bytes);
        const int count = r.ReadMapHeader();
        bool haveStatus = false;
        for (int i = 0; i < count; ++i) {
            // Refused here because value_or below would turn a missing string into an empty key,
            // which would pass as an unknown one.
            if (r.IsNil()) throw ApiReplyError("nil key in the reply envelope");
            const std::string key = r.ReadString().value_or(std::string());
            if (key == kKeyStatus) {
                out.status = r.ReadInt32();
                haveStatus = true;
            } else if (key == kKeyData) {
                if (r.IsNil()) {
                    r.SkipNil();
                    out.data.clear();
                } else {
                    // ReadNextBlock steps over one whole item, so the offsets before and after it
                    // bound its bytes: an item from offset 10 to 15 gives the 5 bytes at 10 to 14.
                    const int start = r.offset();
                    r.ReadNextBlock();
                    out.data.assign(bytes.begin() + start, bytes.begin() + r.offset());
                }
            } else if (key == kKeyNotifies) {
                out.notifies.clear();
                if (r.IsNil()) {
                    r.SkipNil();
                } else {
                    const int n = r.ReadArrayHeader();
                    for (int k = 0; k < n; ++k) out.notifies.push_back(r.ReadInt32());
                }
            } else if (key == kKeyRedirectUrl) {
                out.redirect_url = r.ReadString().value_or(std::string());
            } else if (key == kKeyMessage) {
                out.message = r.ReadString().value_or(std::string());
            } else {
                // The value of an unknown key still has to be consumed, or the next key would be
                // read from it.
                r.ReadNextBlock();
            }
        }
        // Without this, a reply lacking a status would pass with the field's initial value.
        if (!haveStatus) throw ApiReplyError("the reply envelope has no status");
        if (!r.AtEnd()) throw ApiReplyError("bytes after the reply envelope");
    } catch (const Ovani::MessagePack::MessagePackError& e) {
        throw ApiReplyError(std::string("malformed reply envelope: ") + e.what());
    }
    return out;
}

std::vector<uint8_t> ApiResponse::Encode() const {
    using namespace Protocol;
    Framework::MsgPackWriter w;
    // Must equal the number of key and value pairs written below.
    w.WriteMapHeader(5);
    w.Write(kKeyStatus);
    w.Write(status);
    w.Write(kKeyData);
    // Mirrors Decode, which turns a nil data item into an empty vector.
    if (data.empty()) {
        w.WriteNil();
    } else {
        // The data item goes in as it is: read it back as a value tree and write that.
        Framework::MsgPackReader r(data);
        w.Write(r.Unpack());
    }
    w.Write(kKeyNotifies);
    w.WriteArrayHeader(static_cast<int>(notifies.size()));
    for (int32_t n : notifies) w.Write(n);
    w.Write(kKeyRedirectUrl);
    w.Write(std::string_view(redirect_url));
    w.Write(kKeyMessage);
    w.Write(std::string_view(message));
    return w.ToArray();
}

}  // namespace Ovani::Network
