/*
 * Gives tests temporary files and a way to run shell commands and collect their output. RunPython
 * joins the two: it stores the script in a TempFile, hands the path to RunCommand, and the file
 * goes away on return. Failing to create a file, open one for reading or run a command throws
 * std::runtime_error.
 */
#include "ExternalTool.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace OvaniTest {

TempFile::TempFile(const std::string& suffix) {
    std::string pattern = "/tmp/ovani-tool-XXXXXX" + suffix;
    // mkstemps writes the chosen name over the six X's, so it needs a writable buffer ending in a
    // null character.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) throw std::runtime_error("mkstemps failed");
    // The file now exists and holds its name; later reads and writes open it by path.
    close(fd);
    path_ = name.data();
}

TempFile::~TempFile() { std::remove(path_.c_str()); }

void TempFile::Write(const std::vector<uint8_t>& bytes) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempFile::WriteText(const std::string& text) const {
    std::ofstream out(path_, std::ios::trunc);
    out << text;
}

std::vector<uint8_t> TempFile::Read() const { return ReadFile(path_); }

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string RunCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run: " + command);
    std::string output;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    // The output has been read to its end by now, so the command cannot be stuck on a full pipe
    // while pclose waits for it.
    int status = pclose(pipe);
    if (status != 0) throw std::runtime_error("command failed: " + command + "\n" + output);
    return output;
}

std::string RunPython(const std::string& script) {
    TempFile file(".py");
    file.WriteText(script);
    return RunCommand("/usr/bin/python3 " + file.path());
}

}  // namespace OvaniTest
