#include "MasterTestSupport.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "engine/core/Debug.h"

namespace master_test {

std::string Hex(const Bytes& b) {
    static const char* h = "0123456789abcdef";
    std::string s;
    for (uint8_t c : b) {
        s += h[c >> 4];
        s += h[c & 15];
    }
    return s;
}

Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int status = pclose(pipe);
    if (status != 0) throw std::runtime_error("command failed (" + command + "): " + output);
    return output;
}

std::string RunPython(const std::string& script) {
    char path[] = "/tmp/ovani-master-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) throw std::runtime_error("no temporary file");
    close(fd);
    {
        std::ofstream out(path);
        out << script;
    }
    std::string result;
    try {
        result = RunCommand(std::string("/usr/bin/python3 ") + path);
    } catch (...) {
        std::remove(path);
        throw;
    }
    std::remove(path);
    return result;
}

}  // namespace master_test

#include "MasterFakes.h"

namespace master_test {

TempFolder::TempFolder() {
    char pattern[] = "/tmp/ovani-master-data-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) throw std::runtime_error("no temporary folder");
    path_ = made;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace master_test

namespace master_test {

Bytes ReadBinary(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBinary(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ExpectMisses(const std::vector<MissCase>& cases) {
    for (const MissCase& c : cases) {
        Engine::LogCapture log;
        EXPECT_TRUE(c.missed()) << (c.line ? c.line : "");
        auto entries = log.Entries();
        if (!c.line) {
            EXPECT_TRUE(entries.empty()) << entries.front().message;
            continue;
        }
        ASSERT_EQ(entries.size(), 1u) << c.line;
        EXPECT_EQ(entries[0].type, Engine::LogType::Error);
        EXPECT_EQ(entries[0].message, c.line);
    }
}

}  // namespace master_test
