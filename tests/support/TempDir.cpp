// TempDir.cpp -- temporary fixture folders.
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <stdlib.h>

namespace fs = std::filesystem;

// Makes a uniquely named folder, fills it on request and deletes it when the object dies. An empty
// path_ means that no folder was made.
TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "qmtest-XXXXXX").string();
    // mkdtemp replaces the X characters inside pattern itself, so pattern then holds the real
    // name.
    if (mkdtemp(pattern.data())) path_ = pattern + "/";
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
    fs::path full = fs::path(path_) / relative;
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full.string();
}

std::string TempDir::MakeFolder(const std::string& relative) const {
    fs::path full = fs::path(path_) / relative;
    fs::create_directories(full);
    return full.string();
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields the end iterator at once, hence the empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
