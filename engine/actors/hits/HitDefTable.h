// HitDefTable.h -- the rows of the hit definition parameter table (HitDefParams.cpp),
// for the code that checks the table against the controllers' parameter lists.
#pragma once

#include "engine/actors/hits/HitDef.h"

#include <cstddef>
#include <cstdint>

// How a row reads its value.
enum class HitDefRead : uint8_t {
    Int,         // the value as an integer
    Float,       // the value as a float
    IntAsFloat,  // the value as an integer, stored as a float
    Flag,        // 1 when the value is non-zero, else 0
    Present,     // 1 when the line gives a value, else 0 (never a default)
};

// What a given value is limited to (defaults are never limited).
enum class HitDefLimit : uint8_t {
    None,
    NotNegative,   // below 0 becomes 0
    ZeroBelowOne,  // below 1 becomes 0
    Priority,      // clamped to 1..7
    Period,        // 0 or less becomes 1.0
};

// A default computed from earlier fields or from the setting.
using HitDefDefaultFn = double (*)(const HitDef&, const HitDefSetting&);

// One field: element `element` of parameter `param` fills it. Exactly one of the three
// accessors is set. The default is `fallback` when set, else `fixed`.
struct HitDefParamRow {
    uint16_t param;
    uint8_t element;
    HitDefRead read;
    HitDefLimit limit;
    int32_t& (*intField)(HitDef&);
    float& (*floatField)(HitDef&);
    uint8_t& (*byteField)(HitDef&);
    double fixed;
    HitDefDefaultFn fallback;
};

// The rows in reading order; `count` receives their number.
const HitDefParamRow* HitDefParamRows(size_t& count);
