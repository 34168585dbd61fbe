// Fuzz target: drawing commands with arbitrary clips, modes, weights, coordinates (NaN,
// infinities, huge values) and source sprites, into a target framed by guard memory
// that must stay untouched.
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Decodes the input into at most 64 drawing commands and checks afterwards that none wrote outside
// the target. The 40x24 target lies inside a 48x28 pixel buffer filled with kGuard, leaving two
// guard rows above and below and eight guard pixels to the right of each row. Reader supplies the
// sprite, the commands and their arguments, and CheckGuard aborts on a changed guard pixel.
constexpr int kW = 40, kH = 24, kPitchPixels = 48, kGuardRows = 2;
constexpr uint16_t kGuard = 0xA5A5;

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    // Gives 0 once the input has run out, so a command cut short still gets all its arguments.
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t Int() {
        uint32_t v = 0;
        // Lowest byte first: 01 02 00 00 gives 0x0201, which is 513.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    // Mostly small coordinates, sometimes any float bit pattern.
    float Coordinate() {
        const uint8_t kind = Byte();
        // A kind below 200 gives multiples of 0.75 from -96 to 95.25; the others take four raw
        // bytes as a float, which is where NaN and infinities come from.
        if (kind < 200) return static_cast<float>(static_cast<int8_t>(Byte())) * 0.75f;
        const uint32_t bits = static_cast<uint32_t>(Int());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void CheckGuard(const std::vector<uint16_t>& buffer) {
    for (int y = 0; y < kH + 2 * kGuardRows; ++y) {
        for (int x = 0; x < kPitchPixels; ++x) {
            // With row 2 as the first target row, x = 39 there is inside and x = 40 is already
            // guard.
            const bool inside = y >= kGuardRows && y < kGuardRows + kH && x < kW;
            if (!inside && buffer[y * kPitchPixels + x] != kGuard) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    std::vector<uint16_t> buffer((kH + 2 * kGuardRows) * kPitchPixels, kGuard);
    // The surface draws straight into buffer from its third row on and does not own that memory,
    // so buffer must outlive it.
    SDL_Surface* target = SDL_CreateRGBSurfaceFrom(buffer.data() + kGuardRows * kPitchPixels, kW, kH, 16,
                                                   kPitchPixels * 2, 0xF800, 0x07E0, 0x001F, 0);
    const int sw = 1 + in.Byte() % 9, sh = 1 + in.Byte() % 9;
    SDL_Surface* sprite = SDL_CreateRGBSurface(SDL_SWSURFACE, sw, sh, 8, 0, 0, 0, 0);
    if (!target || !sprite) std::abort();
    for (int v = 0; v < sh; ++v) {
        // Rows are stepped by pitch because SDL may pad them beyond sw bytes.
        for (int u = 0; u < sw; ++u) static_cast<uint8_t*>(sprite->pixels)[v * sprite->pitch + u] = in.Byte();
    }
    SetTargetSurface(target);
    ResetRenderer();
    CreateRasterizer();
    for (int step = 0; step < 64 && in.More(); ++step) {
        // Byte 17 gives 8, the textured quad.
        switch (in.Byte() % 9) {
        case 0: SetClipRect(in.Int(), in.Int(), in.Int(), in.Int()); break;
        case 1: SetBlendMode(in.Int(), in.Int(), static_cast<uint32_t>(in.Int())); break;
        case 2: SetMaskMode(in.Byte() & 1); break;
        case 3: SetTintWeights(in.Int(), in.Int()); break;
        case 4: SetSourceSprite(in.Byte() & 1 ? sprite : nullptr); break;
        case 5: FillRect(in.Int(), in.Int(), in.Int(), in.Int()); break;
        case 6: DrawLine(in.Int(), in.Int(), in.Int(), in.Int()); break;
        case 7: DrawPoint(in.Int(), in.Int(), in.Int(), in.Int()); break;
        default: {
            float p[16];
            for (float& value : p) value = in.Coordinate();
            DrawTexturedQuad(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13],
                             p[14], p[15]);
        }
        }
    }
    CheckGuard(buffer);
    // The rasterizer and the target setting are dropped before the surfaces they could refer to
    // are freed.
    FreeRasterizer();
    SetTargetSurface(nullptr);
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(target);
    return 0;
}
