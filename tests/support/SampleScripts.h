// SampleScripts.h -- a bundled sample character's script sources, copied into a test's
// game folder so the converter can run there.
#pragma once

#include "tests/support/TempDir.h"

#include <string>

// Copies chars/<name>/<name>.def, .cns, .st and .cmd from the data folder `data` (ending
// in "/") into the same place in `dir`, and the shared core.cns and common.st into
// `dir`'s data/. A source that cannot be read is written empty.
void CopySampleScripts(const TempDir& dir, const std::string& data, const std::string& name);
