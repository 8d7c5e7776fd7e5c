/*
 * Hands MessagePack bytes to a python3 child process and brings its answers back as text, so tests
 * can compare two independent implementations. Both directions build a script from the shared
 * canonical prelude, run it to completion and split its standard output into lines. Binary data
 * crosses the process boundary as hex, one item per line, which keeps newlines and zero bytes out
 * of the line format.
 */
#include "PythonMsgpack.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace OvaniTest {
namespace {

// Order of the tests matters: Python's bool is a subclass of int, so True must be caught first,
// and msgpack.ExtType is a named tuple, so it must be caught before the list and tuple case.
const char* kCanonical = R"PY(
import sys, msgpack, binascii
def canon(v):
    if v is None: return 'nil'
    if v is True: return 'true'
    if v is False: return 'false'
    if isinstance(v, int): return 'int:%d' % v
    if isinstance(v, float): return 'f64:' + repr(v)
    if isinstance(v, str): return 'str:' + v
    if isinstance(v, (bytes, bytearray)): return 'bin:' + binascii.hexlify(v).decode()
    if isinstance(v, msgpack.Timestamp): return 'ts:%d.%d' % (v.seconds, v.nanoseconds)
    if isinstance(v, msgpack.ExtType): return 'ext:%d:%s' % (v.code, binascii.hexlify(v.data).decode())
    if isinstance(v, (list, tuple)): return '[' + ','.join(canon(e) for e in v) + ']'
    if isinstance(v, dict): return '{' + ','.join(canon(k) + ':' + canon(x) for k, x in v.items()) + '}'
    return 'unknown:' + repr(v)
)PY";

std::string TempPath(const char* tag) {
    char name[] = "/tmp/ovani-msgpack-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    return std::string(name) + tag;
}

std::string Run(const std::string& script) {
    std::string scriptPath = TempPath(".py");
    {
        // The inner block closes the stream, flushing the script to disk before python opens it.
        std::ofstream out(scriptPath);
        out << script;
    }
    std::string command = "/usr/bin/python3 " + scriptPath;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run python3");
    std::string output;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    // Reached once fread has drained the pipe. The status covers a non-zero exit as well as a
    // child ended by a signal.
    int status = pclose(pipe);
    std::remove(scriptPath.c_str());
    if (status != 0) throw std::runtime_error("python3 failed: " + output);
    return output;
}

// A final newline adds no extra entry: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

}  // namespace

std::string ToHex(const Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High half first: 0xca gives digits[12] and digits[10], so "ca".
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

Bytes FromHex(const std::string& hex) {
    Bytes out;
    // Testing i + 1 avoids unsigned underflow on empty input and ignores a lone last digit. stoi
    // throws on a pair that doesn't start with a hex digit.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<std::string> PythonDecode(const std::vector<Bytes>& items) {
    std::string dataPath = TempPath(".hex");
    {
        std::ofstream out(dataPath);
        for (const Bytes& b : items) out << ToHex(b) << "\n";
    }
    // Appended piece by piece: GCC 12 reports a false array-bounds overflow on a chain of + that
    // starts from a temporary string.
    std::string script = kCanonical;
    script += "for line in open('";
    script += dataPath;
    // Each item ended in a newline, so split leaves one empty tail, which [:-1] drops. The try
    // sits inside the loop, so a rejected item yields its own error line and later items keep
    // their positions.
    script += R"PY(').read().split('\n')[:-1]:
    try:
        print(canon(msgpack.unpackb(binascii.unhexlify(line), raw=False, strict_map_key=False, timestamp=0)))
    except Exception as e:
        print('error:' + type(e).__name__)
)PY";
    std::string output = Run(script);
    std::remove(dataPath.c_str());
    return Lines(output);
}

std::vector<Bytes> PythonEncode(const std::string& listExpression) {
    std::string script = kCanonical;
    script += "for v, single in (";
    script += listExpression;
    // There is no try here: a value python cannot pack ends the script with a failure status, and
    // Run throws.
    script += R"PY():
    print(binascii.hexlify(msgpack.packb(v, use_bin_type=True, use_single_float=single)).decode())
)PY";
    std::vector<Bytes> out;
    for (const std::string& line : Lines(Run(script))) out.push_back(FromHex(line));
    return out;
}

}  // namespace OvaniTest
