// FileSearch.h -- where the converter looks for the definition and the files it names.
//
// Paths are internal (backslash-separated) and relative to the working directory; only
// regular files count as found.
#pragma once

#include <string>
#include <vector>

// True when `path` opens for reading in binary mode (a regular file).
bool FileExists(const std::string& path);

// The definition candidates for the first argument, in order: the argument, chars\arg,
// chars\arg\arg.def.
std::vector<std::string> DefinitionCandidates(const std::string& input);

// The first definition candidate that exists, or empty when none does.
std::string FindDefinitionPath(const std::string& input);

// The candidates for a file named in the definition, in order: the name as written,
// chars\name, chars\input\name, data\name.
std::vector<std::string> InputFileCandidates(const std::string& name, const std::string& input);

// The first candidate that exists, or the name as written when none does (its
// conversion then reports the failure).
std::string SearchInputFile(const std::string& name, const std::string& input);
