// Lettering.h -- pictures of words: glyph lettering with an outline and a drop shadow,
// centred on its axis (for titles, announcements and storyboard captions).
#pragma once

#include "content/screens/ScreenArt.h"

#include <string>
#include <vector>

// `text` at `scale`, shaded from `from` to `to` of `ramp`, outlined, axis at its centre.
SffSprite LetteringSprite(int group, int image, const std::vector<Glyph>& glyphs, const std::string& text, int scale,
                          ScreenRamp ramp, int from, int to);
