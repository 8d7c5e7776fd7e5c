#pragma once
// Runs the machine's own tools (python3 with python3-lz4, the openssl command) as independent
// checkers of the envelope and of the LZ4 wrap. Inputs and outputs go through temporary files.
#include <cstdint>
#include <string>
#include <vector>

namespace OvaniTest {

// A temporary file that is removed when this goes out of scope.
class TempFile {
public:
    explicit TempFile(const std::string& suffix = "");
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }
    void Write(const std::vector<uint8_t>& bytes) const;
    void WriteText(const std::string& text) const;
    std::vector<uint8_t> Read() const;

private:
    std::string path_;
};

// Runs `command` through the shell and returns its standard output; throws with the output when
// it exits with a non-zero status.
std::string RunCommand(const std::string& command);

// Runs `script` with /usr/bin/python3 and returns its standard output.
std::string RunPython(const std::string& script);

std::vector<uint8_t> ReadFile(const std::string& path);

}  // namespace OvaniTest
