// SampleScripts.cpp -- copies the sample scripts file by file.
#include "tests/support/SampleScripts.h"

// Copies a character's four script files under their unchanged relative paths, then the two shared
// files, which sit directly in the source folder but go under data/ in dir.
void CopySampleScripts(const TempDir& dir, const std::string& data, const std::string& name) {
    const std::string folder = "chars/" + name + "/";
    for (const char* ending : {".def", ".cns", ".st", ".cmd"}) {
        const std::string file = folder + name + ending;
        dir.Write(file, ReadFileBytes(data + file));
    }
    for (const char* shared : {"core.cns", "common.st"}) dir.Write(std::string("data/") + shared, ReadFileBytes(data + shared));
}
