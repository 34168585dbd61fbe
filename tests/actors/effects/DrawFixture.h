// DrawFixture.h -- a small headless drawing setup for actor pictures.
//
// A 64x64 565 target filled with kBackground, the renderer reset, a rasterizer, and a
// 4x2 sprite whose texel (u, v) has palette index 1 + v * 4 + u (no transparent texel),
// axis (0, 0), shown by the one element of `action`. Shadows are off unless a test turns
// them on; engine settings and controls are put back after each test.
#pragma once

#include "engine/actors/characters/Character.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/EngineSettings.h"
#include "tests/support/Surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

inline constexpr uint16_t kBackground = 0xFFFF;

// The palette index of texel (u, v) of the fixture sprite.
inline int TexelIndex(int u, int v) { return 1 + v * 4 + u; }

class DrawFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineSettings();
        ResetEngineControls();
        GetEngineSettings().drawShadows = false;
        target = MakeTarget565(64, 64, kBackground);
        SetTargetSurface(target.get());
        ResetRenderer();
        CreateRasterizer();
        surface = MakeSprite8(4, 2);
        for (int v = 0; v < 2; ++v)
            for (int u = 0; u < 4; ++u) SetIndex(surface.get(), u, v, static_cast<uint8_t>(TexelIndex(u, v)));
        entry.surface = surface.get();
        entry.group = 7;
        entry.image = 1;
        entry.BuildQuad();
        auto element = std::make_unique<AnimElement>();
        element->group = 7;
        element->image = 1;
        element->endTick = 10;
        element->sprite = &entry;
        action.elements.push_back(std::move(element));
    }
    void TearDown() override {
        actors.clear();
        FreeRasterizer();
        SetTargetSurface(nullptr);
        ResetEngineSettings();
        ResetEngineControls();
    }

    AnimElement& Element() { return *action.elements[0]; }

    // A player at (x, y) showing the fixture action, owned by the fixture.
    Character& MakeActor(float x, float y) {
        actors.push_back(std::make_unique<Character>());
        Character& c = *actors.back();
        c.pos.Set(x, y, 0.0f);
        c.SetAnimPlayer(std::make_unique<AnimPlayer>());
        c.GetAnimPlayer()->SetAction(&action);
        return c;
    }

    void DrawLayer(Actor& actor) { actor.Draw(target.get(), actor.GetLayer()); }
    void DrawAllPasses(Actor& actor) {
        for (int pass = 0; pass < 4; ++pass) actor.Draw(target.get(), pass);
    }

    uint16_t At(int x, int y) const { return Pixel565(target.get(), x, y); }
    // Every pixel that is no longer the background.
    std::set<std::pair<int, int>> Covered() const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < target->h; ++y)
            for (int x = 0; x < target->w; ++x)
                if (At(x, y) != kBackground) out.insert({x, y});
        return out;
    }
    // The covered pixels are exactly the rectangle of columns x0..x1 and rows y0..y1.
    ::testing::AssertionResult CoversExactly(int x0, int x1, int y0, int y1) const {
        std::set<std::pair<int, int>> want;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) want.insert({x, y});
        const auto got = Covered();
        if (got == want) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << got.size() << " pixels covered:";
        for (const auto& p : got) failure << " (" << p.first << "," << p.second << ")";
        return failure;
    }
    void ClearTarget() { Fill565(target.get(), kBackground); }

    SurfacePtr target;
    SurfacePtr surface;
    SpriteEntry entry;
    AnimAction action;
    std::vector<std::unique_ptr<Character>> actors;
};

// 565 packing of 8-bit channels, as SDL_MapRGB packs them on the fixture target.
inline uint16_t Rgb565(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The packed blend of two 565 colours: each field min(max, (p a + q b) >> 8).
inline uint16_t PackedBlend(uint16_t p, int a, uint16_t q, int b) {
    const auto field = [&](int shift, int max) {
        const int pf = (p >> shift) & max, qf = (q >> shift) & max;
        return std::min(max, (pf * a + qf * b) >> 8) << shift;
    };
    return static_cast<uint16_t>(field(11, 31) | field(5, 63) | field(0, 31));
}

// The 8-bit channels of a 565 colour as the expanded blend modes read them.
struct Channels {
    int r, g, b;
};
inline Channels Expand565(uint16_t c) { return {((c >> 11) & 31) << 3, ((c >> 5) & 63) << 2, (c & 31) << 3}; }

// AddColor of the constant colour k over d with weight w: each channel
// min(255, (k x 256 + d x w) / 256).
inline uint16_t AddColorOver(uint16_t d, int w, Channels k) {
    const Channels e = Expand565(d);
    const auto ch = [w](int kc, int dc) { return std::min(255, (kc * 256 + dc * w) / 256); };
    return Rgb565(ch(k.r, e.r), ch(k.g, e.g), ch(k.b, e.b));
}
