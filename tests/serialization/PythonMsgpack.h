#pragma once
// Runs Debian's python3-msgpack as the independent decoder and encoder of the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace OvaniTest {

using Bytes = std::vector<uint8_t>;

std::string ToHex(const Bytes& bytes);
Bytes FromHex(const std::string& hex);

// Decodes each item with msgpack.unpackb and returns one canonical text per item:
// nil, true/false, int:N, f64:repr, str:<text>, bin:<hex>, ts:<sec>.<ns>, [a,b], {k:v}.
// An item python rejects gives "error:<exception name>".
std::vector<std::string> PythonDecode(const std::vector<Bytes>& items);

// Evaluates `listExpression` (a python list of (value, use_single_float) pairs) and packs each
// value with msgpack.packb(use_bin_type=True); returns the bytes of each.
std::vector<Bytes> PythonEncode(const std::string& listExpression);

}  // namespace OvaniTest
