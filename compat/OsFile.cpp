// OsFile.cpp -- file opening with the original platform's rules.
#include "compat/OsFile.h"

#include "compat/OsPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// A plus sign, as in "r+" or "rb+", also permits writing, so such modes go to fopen without the
// regular-file check.
bool IsReadingMode(const char* mode) { return mode[0] == 'r' && std::strchr(mode, '+') == nullptr; }

// Opens for reading without blocking on a FIFO, and keeps the descriptor only when it
// names a regular file. Returns -1 otherwise.
int OpenRegularDescriptor(const std::string& osPath) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before its type could
    // be checked. fstat then examines the opened descriptor itself, so the path cannot change
    // between check and use.
    int fd = open(osPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

FILE* OpenRegularForReading(const std::string& osPath, const char* mode) {
    int fd = OpenRegularDescriptor(osPath);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, mode);
    // A failed fdopen leaves the descriptor open, and it is still owned here.
    if (!f) close(fd);
    return f;
}

}  // namespace

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return stat(OsPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FILE* OsOpenFile(const std::string& path, const char* mode) {
    if (!mode || !*mode) return nullptr;
    const std::string osPath = OsPath(path);
    if (IsReadingMode(mode)) return OpenRegularForReading(osPath, mode);
    return std::fopen(osPath.c_str(), mode);
}

int OsOpenReadDescriptor(const std::string& path) { return OpenRegularDescriptor(OsPath(path)); }

bool ReadWholeFile(const std::string& path, std::string& out) {
    FILE* f = OsOpenFile(path, "rb");
    if (!f) return false;
    out.clear();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, f);
        // Tested before appending, so `out` never grows past the limit; a file of exactly that
        // size is accepted.
        if (static_cast<long long>(out.size() + n) > kMaxWholeFileBytes) {
            ok = false;
            break;
        }
        out.append(buffer, n);
        // A short read means end of file or an error, and ferror tells which. A file of 131072
        // bytes takes two full reads and a third that returns 0.
        if (n < sizeof buffer) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

bool OsMakeDirectory(const std::string& path) {
    const std::string osPath = OsPath(path);
    if (mkdir(osPath.c_str(), 0777) == 0) return true;
    // mkdir also fails when the name is already there, which counts as success if it is a
    // directory.
    struct stat st;
    return stat(osPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool OsRemoveFile(const std::string& path) { return std::remove(OsPath(path).c_str()) == 0; }
