// BgElement.cpp -- the type words of elements and controllers, and controller timing.
#include "engine/match/stage/BgElement.h"

#include "engine/match/stage/BackgroundSet_local.h"

namespace {

// Maps type words to enum numbers and back through two constant tables, and decides whether a
// controller acts at a given tick. Element words are searched row by row, so their numbers may
// have gaps (dummy is 4). Controller names are fetched by number, so that table must stay in enum
// order, which a compile-time check enforces.
struct TypeWord {
    int type;
    const char* word;
};

constexpr TypeWord kElementTypes[] = {
    {kBgParallax, "parallax"},
    {kBgAnim, "anim"},
    {kBgDummy, "dummy"},
};

// One row per controller type, row i describing type i.
constexpr TypeWord kCtrlTypes[] = {
    {kBgCtrlNone, "none"},     {kBgCtrlVisible, "Visible"}, {kBgCtrlEnabled, "Enabled"},
    {kBgCtrlAnim, "Anim"},     {kBgCtrlVelSet, "VelSet"},   {kBgCtrlVelAdd, "VelAdd"},
    {kBgCtrlPosSet, "PosSet"}, {kBgCtrlPosAdd, "PosAdd"},   {kBgCtrlSinX, "SinX"},
    {kBgCtrlSinY, "SinY"},
};

constexpr bool CtrlTypesInOrder() {
    for (int i = 0; i < kBgCtrlTypeCount; ++i) {
        if (kCtrlTypes[i].type != i) return false;
    }
    return sizeof kCtrlTypes / sizeof kCtrlTypes[0] == kBgCtrlTypeCount;
}
static_assert(CtrlTypesInOrder(), "kCtrlTypes: row i must describe type i");

}  // namespace

int BgElementTypeOf(const char* word) {
    for (const TypeWord& row : kElementTypes) {
        if (bgtext::Equals(word, row.word)) return row.type;
    }
    return kBgNormal;
}

int BgCtrlTypeOf(const char* word) {
    // Row 0 is skipped because it is also the fallback: "none" and an unknown word both end as
    // kBgCtrlNone.
    for (int i = 1; i < kBgCtrlTypeCount; ++i) {
        if (bgtext::Equals(word, kCtrlTypes[i].word)) return i;
    }
    return kBgCtrlNone;
}

const char* BgCtrlTypeName(int type) {
    if (type < 0 || type >= kBgCtrlTypeCount) return kCtrlTypes[0].word;
    return kCtrlTypes[type].word;
}

bool BgCtrl::IsActive(int at) const {
    // With loopTime 60, startTime 5 and endTime 20, tick 130 wraps to 10 and is active.
    if (loopTime > 0) at %= loopTime;
    return startTime <= at && at <= endTime;
}
