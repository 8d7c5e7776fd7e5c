/*
 * Converts between the reply envelope's bytes and an ApiResponse. The payload under the data key
 * is carried as raw MessagePack in both directions, so its record type need not be known here.
 * Decode accepts keys in any order and reports malformed MessagePack as ApiReplyError; Encode
 * writes all five keys in a fixed order.
 */
#include "pipeline/ApiResponse.h"

#include "pipeline/ApiProtocol.h"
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
            // Tested before reading, because the fallback below would turn a nil key into an empty
            // string and pass it off as an unknown key.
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
                    // The offsets around the skipped item mark its extent: an item of 5 bytes
                    // starting at 20 is copied as bytes 20 to 24.
                    const int start = r.offset();
                    r.ReadNextBlock();
                    out.data.assign(bytes.begin() + start, bytes.begin() + r.offset());
                }
            } else if (key == kKeyNotifies) {
                // Cleared first, so a repeated key replaces the earlier list instead of extending
                // it.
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
                // The value of an unknown key must still be consumed, or the next pass would read
                // it as a key.
                r.ReadNextBlock();
            }
        }
        if (!haveStatus) throw ApiReplyError("the reply envelope has no status");
        if (!r.AtEnd()) throw ApiReplyError("bytes after the reply envelope");
    } catch (const Ovani::MessagePack::MessagePackError& e) {
        throw ApiReplyError(std::string("malformed reply envelope: ") + e.what());
    }
    return out;
}

std::vector<uint8_t> ApiResponse::Encode() const {
    using namespace Protocol;
    Framework::MsgPackWriter head;
    // Must equal the number of key and value pairs written below.
    head.WriteMapHeader(5);
    head.Write(kKeyStatus);
    head.Write(status);
    head.Write(kKeyData);
    // The writer's bytes are taken out here so that the payload can be spliced in. It has to be
    // exactly one complete item, or the keys after it would be misread. Empty data becomes nil,
    // which Decode turns back into empty data.
    std::vector<uint8_t> out = head.ToArray();
    // The data item goes in byte for byte, whatever it holds.
    if (data.empty()) out.push_back(0xc0);
    else out.insert(out.end(), data.begin(), data.end());
    Framework::MsgPackWriter tail;
    tail.Write(kKeyNotifies);
    tail.WriteArrayHeader(static_cast<int>(notifies.size()));
    for (int32_t n : notifies) tail.Write(n);
    tail.Write(kKeyRedirectUrl);
    tail.Write(std::string_view(redirect_url));
    tail.Write(kKeyMessage);
    tail.Write(std::string_view(message));
    const std::vector<uint8_t> rest = tail.ToArray();
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

}  // namespace Ovani::Network
