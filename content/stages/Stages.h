// Stages.h -- the generated files of the bundled stages.
#pragma once

#include <string>
#include <utility>
#include <vector>

// (path under data/, bytes) of every file: each stage's sprite archive
// (stages/<name>.sff) and its music loop (sound/<name>.wav).
std::vector<std::pair<std::string, std::string>> BuildStageFiles();
