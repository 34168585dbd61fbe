// ConstantsCompiler.cpp -- constants files. The compiler is not part of this build yet,
// so every constants file reports that it could not be converted.
#include "converter/ConstantsCompiler.h"

int ConvertConstantsFile(const std::string&) { return -1; }
