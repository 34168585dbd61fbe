// BackgroundTestSupport.cpp -- fixtures for background set tests.
#include "tests/match/stage/BackgroundTestSupport.h"

#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/SpriteArchiveWriter.h"

// Turns lists of one-colour pictures into sprite archive bytes and opens a video screen whose
// pixels tests can read back. Each picture is encoded as a PCX and appended in input order, then
// the whole list is serialised. The screen's constructor stores the target surface that the
// clearing and reading methods share, so check ok() before reading pixels.
std::string SolidSpriteArchive(const std::vector<SolidSprite>& sprites) {
    SffArchive file;
    for (const SolidSprite& s : sprites) {
        PcxPicture p;
        p.width = s.w;
        p.height = s.h;
        p.pixels.assign(static_cast<size_t>(s.w * s.h), static_cast<uint8_t>(s.index));
        p.palette.resize(256);
        for (int i = 0; i < 256; ++i) {
            // The cast keeps the low 8 bits, so red repeats every 32 entries: 1 gives (8, 254,
            // 64), 32 gives (0, 223, 64).
            p.palette[i] = {static_cast<uint8_t>(8 * i), static_cast<uint8_t>(255 - i), 64};
        }
        SffSprite entry;
        entry.group = s.group;
        entry.image = s.image;
        entry.axisX = s.axisX;
        entry.axisY = s.axisY;
        entry.pcx = WritePcx(p);
        file.sprites.push_back(entry);
    }
    return WriteSpriteArchive(file);
}

ScreenFixture::ScreenFixture(int w, int h) {
    // An early return leaves target_ null, which ok() reports as failure.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    VideoSettings settings;
    settings.width = w;
    settings.height = h;
    settings.stretch = false;
    if (!InitVideo(settings)) return;
    target_ = GetTargetSurface();
    Clear();
}

ScreenFixture::~ScreenFixture() {
    ShutdownVideo();
    FreeRasterizer();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void ScreenFixture::Clear() {
    if (target_) SDL_FillRect(target_, nullptr, 0);
}

Uint16 ScreenFixture::Pixel(int x, int y) const {
    // The pitch counts bytes and a pixel takes two, hence the halving: with pitch 640, (3, 2) is
    // index 643. Coordinates aren't checked.
    return static_cast<const Uint16*>(target_->pixels)[y * target_->pitch / 2 + x];
}

std::string ScreenFixture::Row(int y, int fromX, int toX) const {
    std::string out;
    // Both ends are included, so 0 to 15 yields 16 characters; fromX above toX yields an empty
    // string.
    for (int x = fromX; x <= toX; ++x) out += Pixel(x, y) ? '#' : '.';
    return out;
}
