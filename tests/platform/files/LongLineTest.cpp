// One long line: text files hand each line on once, and the line readers move token
// texts out instead of copying them. Measured as bytes allocated through operator new
// while a file is read (the library's own buffers and zlib's are not counted).
#include "engine/platform/files/Archives.h"
#include "engine/platform/files/TextParser.h"
#include "engine/platform/system/ConfigFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> allocated{0};

void* Allocate(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocated.fetch_add(static_cast<long long>(n));
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

// Counts what `read` allocates.
template <typename Read>
long long AllocatedBy(Read read) {
    allocated = 0;
    counting = true;
    read();
    counting = false;
    return allocated.load();
}

class LengthRecorder : public TextParser {
public:
    int ParseLine(const std::string& line) override {
        lengths.push_back(line.size());
        if (!line.empty()) last = line.back();
        return 0;
    }
    std::vector<size_t> lengths;
    char last = 0;
};

constexpr size_t kLineBytes = 4 << 20;

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The no-throw forms too, so memory from either form is freed by the matching one.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST(LongLine, AZipMemberLineIsReadIntoMemoryOnceAndCopiedOnce) {
    std::string text(kLineBytes, 'x');
    text += ";comment\nend";
    TempDir dir;
    ZipWriter zip;
    zip.Add("long.def", text, ZipWriter::Method::kDeflated);
    const std::string path = dir.Write("c.zip", zip.Bytes());
    text.clear();
    text.shrink_to_fit();
    ResetArchives();
    ASSERT_EQ(MountArchive("ARC:", path.c_str()), 0);
    LengthRecorder parser;
    parser.lengths.reserve(4);
    const long long bytes = AllocatedBy([&] { parser.Load("chars\\c\\long.def"); });
    FreeArchives();
    ASSERT_EQ(parser.lengths, (std::vector<size_t>{kLineBytes, 3}));
    // The member read in blocks of 1 MiB and joined once, then the line once: about
    // three times its size (a string grown by doubling comes to about four times on its
    // own, so growing both the text and the line would pass the bound).
    EXPECT_LT(bytes, static_cast<long long>(kLineBytes) * 4) << bytes;
}

TEST(LongLine, AConfigurationValueIsMovedFromTheTokenIntoTheStore) {
    TempDir dir;
    const std::string path = dir.Write("long.cfg", "[S]\nk = " + std::string(kLineBytes, 'v') + "\n");
    ConfigFile config;
    const long long bytes = AllocatedBy([&] { config.Load(path); });
    ASSERT_EQ(std::string(config.GetString("S", "k", 0, "")).size(), kLineBytes);
    // The line and the token's text, each grown by doubling as the file is read byte by
    // byte (about four times its size each); the store keeps the token's text itself.
    // One more copy of the value would pass the bound.
    EXPECT_LT(bytes, static_cast<long long>(kLineBytes) * 8) << bytes;
}
