// ZipWriter.h -- builds zip archives for fixtures: stored and deflated members.
#pragma once

#include <string>
#include <vector>

class ZipWriter {
public:
    enum class Method { kStored, kDeflated };

    // Adds a member named `name` (slash-separated, as zip names are) holding `bytes`.
    void Add(const std::string& name, const std::string& bytes, Method method = Method::kStored);

    // Adds a deflated member of `size` bytes: `head` followed by zero bytes. It is
    // compressed piece by piece, so a member of hundreds of megabytes is never held
    // whole and takes a few hundred kilobytes in the archive.
    void AddZeroPadded(const std::string& name, const std::string& head, size_t size);

    // The archive's bytes: local headers and data, central directory, end record.
    std::string Bytes() const;

private:
    struct Member {
        std::string name;
        std::string data;     // as stored in the archive
        unsigned long crc;    // of the uncompressed bytes
        size_t size;          // uncompressed
        unsigned short method;
    };
    std::vector<Member> members_;
};

// Raw deflate (no zlib header) of `bytes` at the best compression.
std::string RawDeflate(const std::string& bytes);
