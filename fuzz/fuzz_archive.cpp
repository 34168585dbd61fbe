// Fuzz target: arbitrary bytes mounted as a zip archive, every member read and parsed.
#include "compat/OsFile.h"
#include "engine/platform/files/Archives.h"
#include "engine/platform/files/TextParser.h"

#include <SDL.h>
#include <zzip/zzip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One scratch file name per process for the archive bytes; the file is removed again
// once the archive is open (the open descriptor keeps it readable).
const std::string& ScratchPath() {
    static const std::string path = [] {
        char pattern[] = "/tmp/qm-fuzz-archive-XXXXXX";
        int fd = mkstemp(pattern);
        if (fd >= 0) close(fd);
        return std::string(pattern);
    }();
    return path;
}

std::vector<std::string> MemberNames(const ArchiveMount& mount) {
    std::vector<std::string> names;
    zzip_rewinddir(mount.dir);
    ZZIP_DIRENT entry;
    while (names.size() < 64 && zzip_dir_read(mount.dir, &entry) && entry.d_name) {
        names.push_back(entry.d_name);
    }
    return names;
}

void ReadMember(const std::string& name) {
    SDL_RWops* stream = OpenArchiveFile("ARC:", name.c_str(), "rb");
    if (!stream) return;
    char buffer[4096];
    long total = 0;
    for (int n; total < (1 << 22) && (n = SDL_RWread(stream, buffer, 3, sizeof buffer / 3)) > 0;) total += n;
    SDL_RWseek(stream, 1, RW_SEEK_SET);
    SDL_RWread(stream, buffer, 1, 16);
    SDL_RWseek(stream, 0, RW_SEEK_END);
    SDL_RWclose(stream);
    TextParser parser;
    parser.Load(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = OsOpenFile(ScratchPath(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    ResetArchives();
    int mounted = MountArchive("ARC:", ScratchPath().c_str());
    unlink(ScratchPath().c_str());
    if (mounted != 0) return 0;
    if (const ArchiveMount* mount = ArchiveRegistryFind("ARC:")) {
        for (const std::string& name : MemberNames(*mount)) ReadMember(name);
        ReadMember("missing-member.def");
    }
    UnmountArchive("ARC:");
    FreeArchives();
    return 0;
}
