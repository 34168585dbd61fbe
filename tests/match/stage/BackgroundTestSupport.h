// BackgroundTestSupport.h -- fixtures for background set tests: solid-colour sprite
// archives, stage folders on disk, the dummy video, and a match stand-in.
#pragma once

#include "engine/match/stage/BackgroundMatch.h"
#include "tests/support/TempDir.h"

#include <SDL.h>

#include <string>
#include <vector>

struct SolidSprite {
    int group, image, w, h, axisX, axisY;
    int index;  // palette index of every pixel; palette entry i is (8 i, 255 - i, 64)
};

// The bytes of a sprite archive holding the pictures.
std::string SolidSpriteArchive(const std::vector<SolidSprite>& sprites);

// A 16-bit logical screen of w x h on the dummy driver, cleared to 0.
class ScreenFixture {
public:
    ScreenFixture(int w, int h);
    ~ScreenFixture();
    ScreenFixture(const ScreenFixture&) = delete;
    ScreenFixture& operator=(const ScreenFixture&) = delete;
    bool ok() const { return target_ != nullptr; }
    Uint16 Pixel(int x, int y) const;
    void Clear();
    // For each x of row y, '#' when the pixel is not 0, else '.'.
    std::string Row(int y, int fromX, int toX) const;

private:
    SDL_Surface* target_ = nullptr;
};

class FakeMatch : public BackgroundMatch {
public:
    bool IsBackgroundPaused() const override { return paused; }
    uint32_t AssertFlags() const override { return flags; }
    bool HasNegativeColorOverlay() const override { return negativeOverlay; }
    void CollectSidePlayers(std::vector<CameraSubject>& out) const override {
        out.insert(out.end(), players.begin(), players.end());
    }

    bool paused = false;
    uint32_t flags = 0;
    bool negativeOverlay = false;
    std::vector<CameraSubject> players;
};
