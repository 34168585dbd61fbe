// DataFiles.h -- data-file names: the program's base directory, lookup against a
// reference file, and small path functions.
//
// Internal paths are backslash-separated; every scan steps over both bytes of a
// Shift-JIS character, so a trail byte equal to a backslash or slash is never a
// separator. None of these functions changes its arguments.
#pragma once

#include <string>

// The program's folder with its trailing backslash; empty until SetBaseDirectory.
const std::string& BaseDirectory();

// BaseDirectory := the directory part of `programPath` (see DirectoryPart).
void SetBaseDirectory(const std::string& programPath);

// Empties BaseDirectory (for tests).
void ResetBaseDirectory();

// The text up to and including the last backslash; empty when there is none.
std::string DirectoryPart(const std::string& path);

// `path` with every slash turned into a backslash.
std::string BackslashSeparated(const std::string& path);

// Finds `name` for a file that `reference` names (either may use slashes). With D the
// directory part of `reference`, tries D + name, BaseDirectory + D + name,
// BaseDirectory + "data\" + name and BaseDirectory + name, each as a regular file that
// opens for reading (the file system only; mounted archives are not consulted). True at
// the first that opens, with `out` set to it; false when none does, with `out` set to
// the last candidate, which callers may still hand to OpenArchiveFile.
bool FindDataFile(std::string& out, std::string reference, std::string name);

// `path` with the extension after its last dot (anywhere in the path) replaced by
// `extension` (which carries its own dot; empty removes the extension). Without a dot,
// `path` + `extension`.
std::string ReplaceExtension(const std::string& path, const std::string& extension);

// The part after the last slash or backslash: the whole path without one, empty when
// the path ends with one.
std::string FileNamePart(const std::string& path);

// The position of the last byte of `path` that is one of `separators` outside a Shift-
// JIS pair, or std::string::npos.
size_t FindLastSeparator(const std::string& path, const char* separators);
