// ScriptInfo.h -- the character's name strings and palette list from its script.
#pragma once

#include "engine/script/ScriptCode.h"

#include <cstdint>
#include <string_view>

class StringPool;

class ScriptInfo {
public:
    std::string_view name;         // "" until set; views into the image
    std::string_view displayName;
    std::string_view author;
    uint32_t palDefaults = 0;      // word index of the PAL.DEFAULTS list; 0: none (empty)

    // Reads the info section from word `pos`. Returns true and moves `pos` past its
    // 0xFFFF; false for a key other than 0 to 3 or a record that passes the image end.
    bool Parse(const ScriptCode& code, const StringPool& strings, uint32_t& pos);
};
