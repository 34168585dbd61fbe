// ScreenPackNames.cpp -- the screen pack's name and author.
#include "engine/platform/system/ScreenPackNames.h"

namespace {

// Holds both strings for the whole program; the getters return references to them, so a kept
// reference shows later sets and resets.
std::string motifName;
std::string motifAuthor;

}  // namespace

const std::string& GetMotifName() { return motifName; }
const std::string& GetMotifAuthor() { return motifAuthor; }

void SetScreenPackNames(const std::string& name, const std::string& author) {
    motifName = name;
    motifAuthor = author;
}

void ResetScreenPackNames() {
    motifName.clear();
    motifAuthor.clear();
}
