// StateFileReader.h -- state files (core.cns, .st, .cmd) into records of the states section.
#pragma once

#include <string>

// Converts one state file into state records in the code. Returns 0, or -1 when the
// file cannot be opened, is empty, or does not compile; the program reports it.
int ConvertStateFile(const std::string& path);

// Empties the pending controller lines and the token stream.
void ResetStateReader();
