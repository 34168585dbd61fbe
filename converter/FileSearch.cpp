// FileSearch.cpp -- candidate paths, tried in order.
#include "converter/FileSearch.h"

#include "compat/OsFile.h"

#include <cstdio>

// Probes for files by opening them and closing them again. Both searches walk a fixed-order
// candidate list and stop at the first path that opens, so an earlier candidate hides the later
// ones.
bool FileExists(const std::string& path) {
    FILE* file = OsOpenFile(path, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

std::vector<std::string> DefinitionCandidates(const std::string& input) {
    // Input kfm gives kfm, chars\kfm and chars\kfm\kfm.def; the suffix is added in the last form
    // alone.
    return {input, "chars\\" + input, "chars\\" + input + "\\" + input + ".def"};
}

std::string FindDefinitionPath(const std::string& input) {
    for (const std::string& candidate : DefinitionCandidates(input))
        if (FileExists(candidate)) return candidate;
    return std::string();
}

std::vector<std::string> InputFileCandidates(const std::string& name, const std::string& input) {
    return {name, "chars\\" + name, "chars\\" + input + "\\" + name, "data\\" + name};
}

std::string SearchInputFile(const std::string& name, const std::string& input) {
    for (const std::string& candidate : InputFileCandidates(name, input))
        if (FileExists(candidate)) return candidate;
    return name;
}
