// ScreenColorOverlay.cpp -- the full-screen colour fill.
#include "engine/match/screen/ScreenColorOverlay.h"

#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"

// Fills the whole screen with one colour while its time is not 0. Apply sets colour, time and
// layer, Update counts a positive time down, and Draw paints only in the pass equal to the layer.
ScreenColorOverlay::ScreenColorOverlay() { SetKind(kKindColorOverlay); }

int ScreenColorOverlay::Update(int) {
    if (time > 0) --time;
    return 0;
}

int ScreenColorOverlay::Draw(SDL_Surface*, int pass) {
    if (!IsActive() || pass != GetLayer()) return 0;
    RenderState saved;
    // The fill changes the blend mode and clip rectangle, so the render state is saved first and
    // put back for whatever draws next.
    SaveRenderState(saved);
    SetBlendMode(kBlendFill, 255, colour);
    SetClipRect(0, 0, GetScreenWidth(), GetScreenHeight());
    FillRect(0, 0, GetScreenWidth(), GetScreenHeight());
    RestoreRenderState(saved);
    return 0;
}

void ScreenColorOverlay::Apply(uint32_t newColour, int newTime, bool newUnder) {
    colour = newColour;
    time = newTime;
    under = newUnder;
    SetLayer(under ? 2 : 3);
    SetPriority(under ? 65 : 31);
}
