// CompiledScript.cpp -- validating load of a compiled script image.
#include "engine/script/CompiledScript.h"

#include "converter/ScriptFormat.h"

#include <cstring>

// Builds the script in image order: header checks, then strings, info, constants and states, with
// one word position handed from parser to parser. A failed check leaves every part as Reset sets
// it.
void CompiledScript::Reset() {
    stringPool.Clear();
    info = ScriptInfo();
    constants.Reset();
    states.Clear();
    code = ScriptCode();
}

const uint8_t* CompiledScript::Load(const uint8_t* image, size_t size) {
    Reset();
    if (!image || size < kStringOffsetsOffset || size > 0xFFFFFFFFu) return nullptr;
    if (std::memcmp(image, kScriptMagic, kScriptMagicSize) != 0) return nullptr;
    const ScriptImageReader reader(image, size);
    uint32_t length = 0;
    if (!reader.U32(kLengthOffset, length) || length != size) return nullptr;

    size_t codeStart = 0;
    ScriptCode view{image, static_cast<uint32_t>(size / 2)};
    uint32_t pos = 0;
    bool ok = stringPool.Load(reader, codeStart) && codeStart % 2 == 0 && size % 2 == 0;
    // The pool reports bytes while the parsers count 16-bit words: byte 64 is word 32.
    pos = static_cast<uint32_t>(codeStart / 2);
    ok = ok && info.Parse(view, stringPool, pos) && constants.Parse(view, pos) && states.Parse(view, pos);
    if (!ok || pos != view.words) {  // the states' 0xFFFF is the file's last word
        Reset();
        return nullptr;
    }
    // Set only after every section has parsed, because IsLoaded tests code.bytes.
    code = view;
    constants.Evaluate(code, stringPool);
    return image + size;
}
