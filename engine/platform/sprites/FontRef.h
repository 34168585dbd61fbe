// FontRef.h -- a reference to one font, bank and alignment, as screens hold them.
#pragma once

#include "engine/platform/sprites/Font.h"

struct FontRef {
    Font* font = nullptr;  // null: nothing is drawn
    int x = 0;
    int y = 0;
    int fontNumber = 0;
    int bank = 0;
    int alignment = 1;  // -1 right, 0 centre, 1 left
};

// Selects the reference's bank and draws `text` at the reference's position in its
// alignment. Returns the sum of the advances; 0 without a font or for an alignment
// other than -1, 0 and 1.
int DrawFontRefText(const FontRef& ref, const char* text);
