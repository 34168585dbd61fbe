// NetStageTransferTest.cpp -- framing and bounds of received stage files.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/net/NetStageTransfer.h"

namespace {

// Bytes from memory; fails once they run out.
class MemorySource : public NetByteSource {
public:
    explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
    int ReceiveExact(void* buffer, int n) override {
        // A request is met whole or refused with nothing consumed. at_ never passes the size, so
        // the subtraction cannot wrap, and the test for a negative n has to come before the cast,
        // which would turn it into a huge count.
        if (n < 0 || static_cast<size_t>(n) > bytes_.size() - at_) return -1;
        std::memcpy(buffer, bytes_.data() + at_, static_cast<size_t>(n));
        at_ += static_cast<size_t>(n);
        return 0;
    }

private:
    std::string bytes_;
    size_t at_ = 0;
};

std::string Le32(uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

// The marker keeps a file that is missing apart from one that is present but empty.
std::string Text(const StageFile& f) { return f.present ? std::string(f.bytes.begin(), f.bytes.end()) : "<missing>"; }

}  // namespace

TEST(NetStageTransfer, EachFileArrivesWholeOrIsMissing) {
    // A size over the bound loses that file only: no bytes are skipped for it, so the next four
    // are taken as the sprite size and "s" still arrives. With 5 bytes announced and 2 sent, too
    // little is left for another size and both files are missing.
    const struct {
        const char* name;
        std::string wire;
        std::string definition, sprites;
    } cases[] = {
        {"both", Le32(3) + "abc" + Le32(2) + "yz", "abc", "yz"},
        {"definition not sent", Le32(0) + Le32(1) + "s", "<missing>", "s"},
        {"sprites not sent", Le32(1) + "d" + Le32(0), "d", "<missing>"},
        {"nothing", "", "<missing>", "<missing>"},
        {"size cut short", std::string("\x03\0", 2), "<missing>", "<missing>"},
        {"bytes cut short", Le32(5) + "ab", "<missing>", "<missing>"},
        {"size 0x10000000", Le32(0x10000000) + Le32(1) + "s", "<missing>", "s"},
        {"one byte past the bound", Le32(kNetMaxFileBytes + 1) + Le32(1) + "s", "<missing>", "s"},
        {"size 0xFFFFFFFF", Le32(0xFFFFFFFF) + Le32(1) + "s", "<missing>", "s"},
        {"largest size, few bytes", Le32(kNetMaxFileBytes) + std::string(70000, 'x'), "<missing>", "<missing>"},
    };
    for (const auto& c : cases) {
        MemorySource source(c.wire);
        const ReceivedStage stage = ReceiveStageFiles(source);
        EXPECT_EQ(Text(stage.definition), c.definition) << c.name;
        EXPECT_EQ(Text(stage.sprites), c.sprites) << c.name;
        // A missing file must hold no memory either; the case that announces the largest size and
        // sends 70000 bytes checks that nothing received so far is kept.
        EXPECT_TRUE(stage.definition.present || stage.definition.bytes.capacity() == 0) << c.name;
    }
}
