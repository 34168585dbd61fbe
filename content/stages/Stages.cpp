// Stages.cpp -- the files makecontent writes for the bundled stages.
#include "content/stages/Stages.h"

#include "content/stages/StageMusic.h"
#include "content/stages/StageSprites.h"

std::vector<std::pair<std::string, std::string>> BuildStageFiles() {
    return {
        {"stages/dune.sff", WriteSpriteArchive(BuildDuneSprites())},
        {"sound/dune.wav", BuildDuneMusic()},
        {"stages/quay.sff", WriteSpriteArchive(BuildQuaySprites())},
        {"sound/quay.wav", BuildQuayMusic()},
    };
}
