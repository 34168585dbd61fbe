// fuzz_stage_transfer.cpp -- the receiving side of the stage transfer fed arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/platform/net/NetStageTransfer.h"

namespace {

class BytesSource final : public NetByteSource {
public:
    BytesSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int ReceiveExact(void* buffer, int n) override {
        // at_ never passes size_, so the subtraction cannot wrap. With 10 bytes and at_ at 8, a
        // request for 3 returns -1 and consumes nothing, while one for 2 succeeds.
        if (n < 0 || static_cast<size_t>(n) > size_ - at_) return -1;
        if (n > 0) std::memcpy(buffer, data_ + at_, static_cast<size_t>(n));
        at_ += static_cast<size_t>(n);
        return 0;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BytesSource source(data, size);
    const ReceivedStage stage = ReceiveStageFiles(source);
    // Both files are opened without looking at how the transfer ended, so input that stops short
    // reaches OpenStream too; a null stream is skipped.
    for (const StageFile* file : {&stage.definition, &stage.sprites}) {
        SDL_RWops* rw = file->OpenStream();
        if (rw) SDL_RWclose(rw);
    }
    return 0;
}
