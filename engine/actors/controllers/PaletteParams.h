// PaletteParams.h -- reading the palette effect and after-image blocks of controllers.
//
// PALFX, ALLPALFX and BGPALFX give a palette effect the same way; AFTERIMAGE and
// PROJECTILE give an after-image block the same way under their own parameter names.
#pragma once

#include "converter/ScriptKeywordValues.h"
#include "converter/ScriptParams.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/effects/AfterImage.h"
#include "engine/actors/effects/PalFX.h"

#include <cstdint>

// The value the converter writes for a TRANS word (kTransWords); -1 for no such word.
constexpr int32_t TransWordValue(const char* word) {
    for (const KeywordValue& k : kTransWords) {
        const char* a = k.word;
        const char* b = word;
        while (*a && *a == *b) ++a, ++b;
        if (*a == *b) return k.value;
    }
    return -1;
}
inline constexpr int32_t kTransNone = TransWordValue("NONE");
inline constexpr int32_t kTransAdd = TransWordValue("ADD");
inline constexpr int32_t kTransAddAlpha = TransWordValue("ADDALPHA");
inline constexpr int32_t kTransAdd1 = TransWordValue("ADD1");
inline constexpr int32_t kTransSub = TransWordValue("SUB");

// The record of TIME (1 when absent or none), ADD (three ints, 0 each), MUL (three ints,
// 256 each), SINADD (three floats, 0 each, then the period: 1.0 when absent or not
// above 0), INVERTALL (0) and COLOR (256 when absent or none); elapsed 0.
PalFX ReadPalFXParams(const ControllerParams& p);

// The parameter ids an after-image block is read from.
struct AfterImageParamIds {
    int32_t time, length, palColor, palInvertAll, palBright, palContrast, palPostBright, palAdd, palMul, timeGap,
        frameGap, trans, alpha;
};

// AFTERIMAGE's own names.
inline constexpr AfterImageParamIds kAfterImageControllerIds = {
    scPARAM_TIME,      scPARAM_LENGTH,  scPARAM_PALCOLOR, scPARAM_PALINVERTALL, scPARAM_PALBRIGHT,
    scPARAM_PALCONTRAST, scPARAM_PALPOSTBRIGHT, scPARAM_PALADD, scPARAM_PALMUL, scPARAM_TIMEGAP,
    scPARAM_FRAMEGAP,  scPARAM_TRANS,   scPARAM_ALPHA,
};

// Reads an after-image block into `out`: TIME 1 (a negative value gives -1), LENGTH 20,
// PALCOLOR 256, PALINVERTALL 0, PALBRIGHT 30,30,30, PALCONTRAST 120,120,220,
// PALPOSTBRIGHT 0,0,0, PALADD 10,10,25, PALMUL .65,.65,.75, TIMEGAP 1 and FRAMEGAP 4
// (values below 2 give 1), and TRANS: absent, type 1 without blending; 2 ADD (Add 255,
// 255), 3 ADDALPHA (Add with ALPHA's two values limited to 0..255, else 128, 128), 4
// ADD1 (Add 255, 128), 5 SUB (Sub 255, 255), any other value no blending. Colour values
// are limited to their ranges. The length becomes FRAMEGAP x min(LENGTH / FRAMEGAP, afterImageMax).
// Returns false, leaving `out` alone, for a LENGTH of type none or outside 0..60.
bool ReadAfterImageParams(const ControllerParams& p, const AfterImageParamIds& ids, int afterImageMax,
                          AfterImageParams& out);
