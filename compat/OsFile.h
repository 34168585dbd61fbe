// OsFile.h -- every open of the operating system's files goes through here.
//
// Paths are internal paths (see OsPath.h). A file opened for reading must be a regular
// file: a directory, FIFO or device is "not found", as it was on the original platform,
// and can never block the program or read for ever.
#pragma once

#include <cstdio>
#include <string>

// The largest file any reader takes whole into memory; network sizes use the same bound.
constexpr long long kMaxWholeFileBytes = 256LL * 1024 * 1024;

// True when the path names an existing regular file.
bool IsRegularFile(const std::string& path);

// Opens a file like fopen. A reading mode ("r" or "rb", without "+") opens regular
// files only. Returns null on failure.
FILE* OsOpenFile(const std::string& path, const char* mode);

// Opens a regular file for reading and returns its descriptor (for libraries that take
// one, such as the zip reader), or -1 on failure. The caller owns the descriptor.
int OsOpenReadDescriptor(const std::string& path);

// Reads a whole regular file into `out`. Returns false when it cannot be opened, is
// larger than kMaxWholeFileBytes, or cannot be read to its end.
bool ReadWholeFile(const std::string& path, std::string& out);

// Creates one directory (its parent must exist). True when it exists afterwards.
bool OsMakeDirectory(const std::string& path);

// Removes a file. True on success.
bool OsRemoveFile(const std::string& path);
