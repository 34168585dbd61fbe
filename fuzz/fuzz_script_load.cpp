// Fuzz target: loading arbitrary bytes as a compiled script, then running every
// statedef and every controller of a loaded image on a context with no match, each
// controller on its own and the lists as states run them.
#include "converter/ScriptFormat.h"
#include "engine/actors/characters/Character.h"
#include "engine/script/CompiledScript.h"
#include "engine/script/ScriptContext.h"
#include "fuzz/FuzzSupport.h"

#include <cstdint>
#include <vector>

namespace {

// Walks a controller list as a special state does (no controller limit, no exit).
void RunControllerList(ScriptContext& context, uint32_t at) {
    context.cur = at;
    context.stateNo = -1;
    context.ctrlIndex = 0;
    while (context.cur < context.code.words) {
        const uint16_t number = context.code.Word(context.cur++);
        if (number == kEndWord) return;
        context.ctrlNumber = number;
        context.ResetRedirect();
        if (!context.RunController()) return;
        ++context.ctrlIndex;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceStandardOutput();
    const std::vector<uint8_t> image(data, data + size);
    CompiledScript script;
    if (!script.Load(image.data(), image.size())) return 0;

    Character self;
    self.script = &script;
    Value stack[256];
    ScriptContext& context = self.context;
    context.stack = stack;
    context.stackCapacity = 256;
    for (const auto& entry : script.states.statedefs) script.RunStatedef(context, entry.first, true);
    context.code = script.code;
    context.strings = &script.stringPool;
    for (const auto& entry : script.states.controllerLists) {
        context.inHitPause = static_cast<uint8_t>(entry.first & 1);
        RunControllerList(context, entry.second);
    }
    // The same lists as a state runs them, walked as the loader checked them (the states
    // below 0 only: 0 and above end the process past 512 controllers).
    for (const auto& entry : script.states.controllerLists) {
        context.inHitPause = static_cast<uint8_t>(entry.first & 1);
        if (entry.first < 0) script.RunStateControllers(context, entry.first);
    }
    return 0;
}
