// CompiledScript.h -- a loaded compiled script file: strings, info, constants, states.
//
// The script reads the caller's file image in place and never writes to it; the image
// must stay alive and unmoved while the script exists. A load either succeeds whole
// or leaves the script as constructed.
#pragma once

#include "engine/script/ScriptCode.h"
#include "engine/script/ScriptConstants.h"
#include "engine/script/ScriptInfo.h"
#include "engine/script/StateTable.h"
#include "engine/script/StringPool.h"

#include <cstddef>
#include <cstdint>

class Character;
class ScriptContext;

class CompiledScript {
public:
    CompiledScript() = default;
    CompiledScript(const CompiledScript&) = delete;
    CompiledScript& operator=(const CompiledScript&) = delete;

    // Loads the file image of `size` bytes. Returns the address just past the states
    // section (image + size), or null when the image is absent or breaks any rule of
    // the format; after a failure nothing of the image is reachable.
    const uint8_t* Load(const uint8_t* image, size_t size);
    bool IsLoaded() const { return code.bytes != nullptr; }

    // Evaluates the statedef of `stateNo` into context.params and, when `apply` is set,
    // applies it to context.self. False when there is no such statedef or a parameter's
    // code fails (then nothing is applied).
    bool RunStatedef(ScriptContext& context, int32_t stateNo, bool apply);
    // Runs the controller list of `stateNo`. False when there is no such list or a
    // controller's code or handler failed (the rest of the list did not run).
    bool RunStateControllers(ScriptContext& context, int32_t stateNo);

    StringPool stringPool;
    ScriptInfo info;
    ScriptConstants constants;
    StateTable states;
    ScriptCode code;

private:
    void Reset();
    // The script whose code runs `stateNo` for the context's character: for states 0
    // and above, its custom-state owner's while the running match holds that owner and
    // its script is loaded; else this one.
    CompiledScript& ScriptFor(const ScriptContext& context, int32_t stateNo);
};
