// TitleScreenDraw.cpp -- drawing the title menu: the clipped, easing list with its box
// cursor, then the fader.
#include "engine/match/menu/TitleScreen.h"

#include "engine/platform/render/Math2D.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/sprites/Font.h"

#include <algorithm>
#include <climits>

namespace {

// With a row spacing of 13, one step of scroll moves the list by 5.2 on the first frame and by
// 3.12 on the second, slowing as it nears the target.
constexpr float kScrollEasing = 0.4f;  // share of the distance to the target per frame

// Sums of file values held to the int range.
int Sum(long long a, long long b, long long c = 0, long long d = 0) {
    return static_cast<int>(std::clamp<long long>(a + b + c + d, INT_MIN, INT_MAX));
}

}  // namespace

int TitleScreen::Draw(SDL_Surface* target, int pass) {
    if (pass == GetLayer()) DrawList();
    fader_->Draw(target, pass);
    return 0;
}

void TitleScreen::DrawItemText(const ItemFont& font, int y, int item) const {
    if (!font.font) return;
    font.font->SelectBank(font.bank);
    const char* text = names_[item].c_str();
    if (font.alignment == -1) font.font->DrawRight(menuX_, y, text);
    else if (font.alignment == 0) font.font->DrawCentered(menuX_, y, text);
    else font.font->DrawLeft(menuX_, y, text);
}

// Every named item is drawn each frame; the clip window is what hides the rows scrolled out of
// view.
void TitleScreen::DrawList() {
    RenderState saved;
    SaveRenderState(saved);
    const int w = GetScreenWidth(), h = GetScreenHeight();
    // The window in the 320x240 frame centred on the screen.
    SetClipRect(Sum(w / 2 - 160, windowX_), Sum(h / 2 - 120, windowY_, -1), windowW_, Sum(windowH_, -1));
    SetMaskMode(true);
    // Negative because scrolling down the list moves the rows up: scroll 2 with spacing 13 aims at
    // -26.
    const float targetOffset = -static_cast<float>(scroll_) * static_cast<float>(spacingY_);
    if (firstDraw_) scrollOffset_ = targetOffset;
    else scrollOffset_ += (targetOffset - scrollOffset_) * kScrollEasing;
    firstDraw_ = false;
    float y = static_cast<float>(menuY_) + scrollOffset_;
    for (int item = 0; item < kItemCount; ++item) {
        if (names_[item].empty()) continue;
        const int row = SaturatingTrunc(y);
        if (item == current_) {
            if (boxVisible_) {
                // The box is filled before the text so that the name lies on top of it. On a
                // 640x480 screen with menu.pos 160, 120, a box from -39, -13 to 40, 2 on row 120
                // starts at 281, 228 and measures 79 by 15.
                SetBlendMode(kBlendAddColor, 255, boxColour_);
                FillRect(Sum(box_.x1, w / 2, menuX_, -160), Sum(h / 2 - 120, box_.y1, row, 1),
                         Sum(box_.x2, -static_cast<long long>(box_.x1)), Sum(box_.y2, -static_cast<long long>(box_.y1)));
                SetMaskMode(true);
            }
            SetBlendMode(kBlendCopy, 0, 0);
            DrawItemText(activeFont_, row, item);
        } else {
            SetBlendMode(kBlendCopy, 0, 0);
            DrawItemText(itemFont_, row, item);
        }
        // Hidden items skip this line, so they leave no gap in the list.
        y += static_cast<float>(spacingY_);
    }
    // The clip is set after the restore, so later drawing gets the whole screen whatever clip was
    // in force before.
    RestoreRenderState(saved);
    SetClipRect(0, 0, w, h);
}
