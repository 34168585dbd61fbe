// FontRef.cpp -- drawing text through a font reference.
#include "engine/platform/sprites/FontRef.h"

// Draws text by selecting the reference's bank on the font itself, where it stays selected
// afterwards; a rejected alignment returns before touching the font.
int DrawFontRefText(const FontRef& ref, const char* text) {
    if (!ref.font || ref.alignment < -1 || ref.alignment > 1) return 0;
    ref.font->SelectBank(ref.bank);
    if (ref.alignment < 0) return ref.font->DrawRight(ref.x, ref.y, text);
    if (ref.alignment == 0) return ref.font->DrawCentered(ref.x, ref.y, text);
    return ref.font->DrawLeft(ref.x, ref.y, text);
}
