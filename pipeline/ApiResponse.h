#pragma once
// The reply envelope: one MessagePack map with the text keys "status", "data", "notifies",
// "redirect_url" and "message". `data` stays undecoded here (the request's reply record reads
// it); everything else is checked strictly: a missing status, a value of the wrong type or bytes
// after the map make the reply unusable.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ovani::Network {

class ApiReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ApiResponse {
    int32_t status = 0;
    std::vector<uint8_t> data;  // the MessagePack item under "data"; empty when nil or absent
    std::vector<int32_t> notifies;
    std::string redirect_url;
    std::string message;

    // Throws ApiReplyError (with the reader's reason) for anything but a well-formed envelope.
    static ApiResponse Decode(std::span<const uint8_t> bytes);
    // The envelope as the server writes it (used by the stand-in and the tests).
    std::vector<uint8_t> Encode() const;
};

}  // namespace Ovani::Network
