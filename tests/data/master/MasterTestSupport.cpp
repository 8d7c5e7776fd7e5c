#include "MasterTestSupport.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace master_test {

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
