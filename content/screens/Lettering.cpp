// Lettering.cpp -- outlined, shadowed word pictures.
#include "content/screens/Lettering.h"

// Draws a word twice into a picture sized to fit it, the shadow first so that the letters cover
// it, then outlines the finished pixels and centres the axis.
SffSprite LetteringSprite(int group, int image, const std::vector<Glyph>& glyphs, const std::string& text, int scale,
                          ScreenRamp ramp, int from, int to) {
    const int pad = 2, shadow = scale > 1 ? scale / 2 + 1 : 1;
    // "K.O." at scale 7 has a shadow of 4 and is 161 + 4 + 4 = 169 wide.
    const int w = LettersWidth(text, scale) + 2 * pad + shadow, h = 7 * scale + 2 * pad + shadow;
    ScreenArt art(w, h);
    art.Letters(glyphs, pad + shadow, pad + shadow, scale, text, kNight, 1, 1);  // the shadow
    art.Letters(glyphs, pad, pad, scale, text, ramp, from, to);
    art.Outline();
    return ScreenSprite(group, image, art, w / 2, h / 2);
}
