// ConstantsCompiler.h -- the character's constants file into the constants section.
#pragma once

#include <string>

// Compiles the [Data], [Size], [Velocity] and [Movement] lines of the constants file
// into constants blocks and ends the section. Returns 0, or -1 when the file could not
// be converted (the program then exits with -2).
int ConvertConstantsFile(const std::string& path);
