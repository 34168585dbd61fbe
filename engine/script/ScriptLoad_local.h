// ScriptLoad_local.h -- the bounded word cursor the section readers share.
#pragma once

#include "engine/script/ScriptCode.h"

#include <cstdint>

// Reads the words of a section one at a time; every read says whether it fit.
struct SectionCursor {
    const ScriptCode& code;
    uint32_t pos;  // word index of the next word

    bool Next(uint16_t& out) {
        if (pos >= code.words) return false;
        out = code.Word(pos++);
        return true;
    }
    // Skips the block whose len word is `len` (already read); false when len is 0 or
    // the block passes the end of the image.
    bool SkipBlock(uint16_t len) {
        if (len == 0 || len > code.words - pos) return false;
        pos += len;
        return true;
    }
    // Skips blocks up to and including the 0xFFFF that ends their list.
    bool SkipBlockList() {
        uint16_t len = 0;
        while (Next(len)) {
            if (len == 0xFFFF) return true;
            if (!SkipBlock(len)) return false;
        }
        return false;
    }
};
