// StateFileReader.cpp -- state files. The reader and its compilers are not part of this
// build yet, so every state file reports that it could not be converted.
#include "converter/StateFileReader.h"

int ConvertStateFile(const std::string&) { return -1; }

void ResetStateReader() {}
