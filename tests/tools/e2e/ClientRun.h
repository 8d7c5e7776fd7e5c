#pragma once
// The main job as a subprocess, for the tests that run it more than once on one device folder:
// its stdout's lines (read as a person reads them), its stderr and its exit code.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace e2e_test {

struct ClientRun {
    int exitCode = -1;
    std::vector<std::string> out;  // stdout's lines
    std::string err;

    const std::string& Last() const {
        static const std::string none;
        return out.empty() ? none : out.back();
    }
    bool Has(const std::string& fragment) const {
        return std::any_of(out.begin(), out.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }
    // The index of the first line holding the fragment (out.size() when none does).
    size_t Find(const std::string& fragment) const {
        for (size_t i = 0; i < out.size(); ++i) {
            if (out[i].find(fragment) != std::string::npos) return i;
        }
        return out.size();
    }
    // The battle's states and game API requests, in order.
    std::vector<std::string> Matches(const std::regex& line) const {
        std::vector<std::string> found;
        std::smatch m;
        for (const auto& l : out) {
            if (std::regex_match(l, m, line)) found.push_back(m[1]);
        }
        return found;
    }
    std::vector<std::string> States() const { return Matches(std::regex(R"(  battle frame +\d+  state  (\w+))")); }
    std::vector<std::string> Requests() const {
        return Matches(std::regex(R"(  battle frame +\d+  request api POST (/game/\w+) -> answered)"));
    }
    // The battle frame of the first line matching `pattern` (the frame its first group), or -1.
    long long FrameOf(const std::string& pattern) const {
        const std::regex line(pattern);
        std::smatch m;
        for (const auto& l : out) {
            if (std::regex_match(l, m, line)) return std::stoll(m[1]);
        }
        return -1;
    }
    std::string Explain() const {
        std::string all;
        for (const auto& l : out) all += l + "\n";
        return all + err;
    }
};

// The client with these arguments (stdout read through a pipe, stderr into a file).
inline ClientRun RunClient(const std::vector<std::string>& args, const std::filesystem::path& work) {
    const std::filesystem::path errFile = work / "stderr.txt";
    std::string command = std::string(OVANI_CLIENT_BINARY) + " --headless";
    for (const auto& a : args) command += " '" + a + "'";
    command += " 2>'" + errFile.string() + "'";
    ClientRun r;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) r.out.push_back(line);
    std::ifstream err(errFile);
    r.err.assign(std::istreambuf_iterator<char>(err), {});
    return r;
}

}  // namespace e2e_test
