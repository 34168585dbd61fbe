// DataFiles.cpp -- base directory, data-file lookup and path functions.
#include "engine/platform/files/DataFiles.h"

#include "compat/OsFile.h"
#include "compat/ShiftJis.h"

#include <cstdio>
#include <cstring>

namespace {

// Finds data files relative to a referring file or to the program-wide base directory.
// FindDataFile builds its candidate paths with the path helpers and takes the first that opens.
// The helpers rely on FindLastSeparator, which steps over two-byte characters.
std::string baseDirectory;

bool OpensForReading(const std::string& path) {
    FILE* f = OsOpenFile(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

const std::string& BaseDirectory() { return baseDirectory; }

void SetBaseDirectory(const std::string& programPath) { baseDirectory = DirectoryPart(programPath); }

void ResetBaseDirectory() { baseDirectory.clear(); }

size_t FindLastSeparator(const std::string& path, const char* separators) {
    size_t last = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (IsShiftJisLead(c)) {
            // The second byte of a Shift-JIS character can equal a backslash, so it is skipped and
            // not taken for a separator.
            ++i;
        } else if (c != 0 && std::strchr(separators, c)) {
            last = i;
        }
    }
    return last;
}

std::string DirectoryPart(const std::string& path) {
    size_t last = FindLastSeparator(path, "\\");
    // The trailing backslash is kept so that a name can be appended directly.
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string BackslashSeparated(const std::string& path) { return ReplaceAsciiByte(path, '/', '\\'); }

bool FindDataFile(std::string& out, std::string reference, std::string name) {
    name = BackslashSeparated(name);
    const std::string dir = DirectoryPart(BackslashSeparated(reference));
    const std::string& base = BaseDirectory();
    // Order matters: for chars\a.def and b.air, chars\b.air is tried first, then the same under
    // the base, then data\b.air and b.air there.
    const std::string candidates[] = {dir + name, base + dir + name, base + "data\\" + name,
                                      base + name};
    for (const std::string& candidate : candidates) {
        if (OpensForReading(candidate)) {
            out = candidate;
            return true;
        }
    }
    // On failure the caller still gets a path, the one directly under the base directory.
    out = candidates[3];
    return false;
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
    size_t dot = FindLastSeparator(path, ".");
    return (dot == std::string::npos ? path : path.substr(0, dot)) + extension;
}

std::string FileNamePart(const std::string& path) {
    size_t last = FindLastSeparator(path, "/\\");
    return last == std::string::npos ? path : path.substr(last + 1);
}
