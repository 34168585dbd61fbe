// ScriptInfo.cpp -- reader of the info section.
#include "engine/script/ScriptInfo.h"

#include "converter/ScriptFormat.h"
#include "engine/script/ScriptLoad_local.h"
#include "engine/script/StringPool.h"

// Reads key and string-index pairs up to the end word and stores views of the pooled strings
// straight in the members, so a failure part way keeps what was already set while `pos` stays
// unmoved. An index outside the pool gives "" rather than a failure.
bool ScriptInfo::Parse(const ScriptCode& code, const StringPool& strings, uint32_t& pos) {
    SectionCursor cursor{code, pos};
    uint16_t key = 0, word = 0;
    for (;;) {
        if (!cursor.Next(key)) return false;
        if (key == kEndWord) break;
        if (key == kInfoPalDefaults) {
            // Taken after the key is read, so an empty list points at its own end word.
            palDefaults = cursor.pos;
            do {
                if (!cursor.Next(word)) return false;
            } while (word != kEndWord);
            continue;
        }
        if (key > kInfoAuthor || !cursor.Next(word)) return false;
        const std::string_view text = strings.GetString(word);
        if (key == kInfoName) name = text;
        else if (key == kInfoDisplayName) displayName = text;
        else author = text;
    }
    pos = cursor.pos;
    return true;
}
