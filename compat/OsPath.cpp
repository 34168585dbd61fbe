// OsPath.cpp -- separator conversion and case-insensitive path resolution.
#include "compat/OsPath.h"

#include "compat/ShiftJis.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

std::string SlashSeparated(const std::string& path) { return ReplaceAsciiByte(path, '\\', '/'); }

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of directory `dir` that equals `name` without regard to ASCII case; the
// first in byte order when several do, so the choice never depends on the directory's
// own order. Empty when none does.
std::string FindCaseless(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    const std::string wanted = FoldAsciiCase(name);
    std::vector<std::string> matches;
    while (dirent* e = readdir(d)) {
        if (FoldAsciiCase(e->d_name) == wanted) matches.push_back(e->d_name);
    }
    closedir(d);
    if (matches.empty()) return {};
    return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::string OsPath(const std::string& path) {
    const std::string slashed = SlashSeparated(path);
    std::string out;
    size_t pos = 0;
    if (!slashed.empty() && slashed[0] == '/') {
        out = "/";
        pos = 1;
    }
    bool resolving = true;  // off once a component matched nothing
    while (pos <= slashed.size()) {
        size_t end = slashed.find('/', pos);
        if (end == std::string::npos) end = slashed.size();
        std::string component = slashed.substr(pos, end - pos);
        if (!component.empty()) {
            std::string exact = out + component;
            if (resolving && component != "." && component != ".." && !Exists(exact)) {
                std::string found = FindCaseless(out, component);
                if (found.empty()) {
                    resolving = false;
                } else {
                    component = found;
                }
            }
            out += component;
        }
        if (end < slashed.size() && !out.empty() && out.back() != '/') out += '/';
        pos = end + 1;
    }
    return out;
}
