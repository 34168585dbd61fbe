// TempDir.h -- a temporary folder for a test's fixtures, removed with everything in it.
#pragma once

#include <string>

class TempDir {
public:
    // Creates a new empty folder under the system's temporary folder.
    TempDir();
    // Removes the folder and everything in it.
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's operating-system path, ending in "/".
    const std::string& Path() const { return path_; }

    // Writes `bytes` into the file at `relative` (slash-separated), creating folders.
    // Returns the file's full path.
    std::string Write(const std::string& relative, const std::string& bytes) const;

    // Creates the folder at `relative`, with its parents; returns its full path.
    std::string MakeFolder(const std::string& relative) const;

private:
    std::string path_;
};

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
