// ProcessStart.cpp -- program path, executable folder and output redirection.
#include "compat/ProcessStart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

std::string ProgramPathFromArgs(int argc, char** argv) {
    if (argc < 1 || !argv || !argv[0]) return {};
    std::string path = argv[0];
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string ExecutableFolder() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "./";
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

namespace {

std::string redirectedOut;  // file paths, empty when that stream was not redirected
std::string redirectedErr;

void RemoveIfEmpty(const std::string& path) {
    struct stat st;
    if (!path.empty() && stat(path.c_str(), &st) == 0 && st.st_size == 0) std::remove(path.c_str());
}

void RemoveEmptyLogs() {
    std::fflush(stdout);
    std::fflush(stderr);
    RemoveIfEmpty(redirectedOut);
    RemoveIfEmpty(redirectedErr);
}

// Reopens `stream` onto `path` only when the file can be created, so a folder that
// cannot be written leaves the stream where it was.
bool Reopen(FILE* stream, const std::string& path) {
    FILE* probe = std::fopen(path.c_str(), "w");
    if (!probe) return false;
    std::fclose(probe);
    return std::freopen(path.c_str(), "w", stream) != nullptr;
}

}  // namespace

bool RedirectStandardOutput(const std::string& folder) {
    if (Reopen(stdout, folder + "stdout.txt")) redirectedOut = folder + "stdout.txt";
    if (Reopen(stderr, folder + "stderr.txt")) redirectedErr = folder + "stderr.txt";
    std::atexit(RemoveEmptyLogs);
    return !redirectedOut.empty() && !redirectedErr.empty();
}
