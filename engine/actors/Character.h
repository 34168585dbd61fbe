// Character.h -- a player, helper or stage script that runs compiled states.
//
// Holds what the script machine reads and writes: variables, state letters, body
// values, drawing priority and layer, and the embedded ScriptContext.
#pragma once

#include "engine/actors/CombatState.h"
#include "engine/platform/GameObject.h"
#include "engine/script/NamedVarMap.h"
#include "engine/script/ScriptContext.h"
#include "engine/script/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CommandFile;
class CompiledScript;

inline constexpr int kCharacterVarCount = 128;

// Three floats of a position or velocity.
struct CharacterVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class Character : public GameObject {
public:
    Character();
    ~Character() override;

    int Update(int arg) override;
    int Draw(SDL_Surface* target, int pass) override;

    // Named variables; the system forms route '#', '$' and '@' names to the global
    // maps. A read of an absent name gives none (own maps) or 0 / 0.0 (global maps).
    void SetNamedVar(std::string_view name, const Value& value);
    void SetNamedFVar(std::string_view name, const Value& value);
    void GetNamedVar(std::string_view name, Value& out) const;
    void GetNamedFVar(std::string_view name, Value& out) const;
    void SetNamedSysVar(std::string_view name, const Value& value);
    void SetNamedSysFVar(std::string_view name, const Value& value);
    void GetNamedSysVar(std::string_view name, Value& out) const;
    void GetNamedSysFVar(std::string_view name, Value& out) const;

    // Starts an action of the character's animations (nothing while it has none).
    void ChangeAnim(int32_t action, int32_t element);
    // Integer constant `slot` of the character's script; 0 without one.
    int32_t GetConstInt(int slot) const;
    // The opponent in the player table (null outside a match).
    Character* GetEnemy() const;

    // `name` is one of this tick's active commands (compared byte for byte); false
    // without a command file.
    bool IsCommandActive(const std::string& name) const;
    // Appends `name` to the active commands; with a null name, the name of a command
    // picked by GameRandom modulo the number of commands (file order), drawing only
    // when there is one. Nothing without a command file.
    void AddCommand(const char* name);
    // The command step of the tick: with key control, not for a helper, and with a
    // command file, matches the commands against the input of `inputIndex` at this
    // facing; with `aiFlag` set it empties the active commands instead.
    void UpdateCommands();

    Value sysVars[kCharacterVarCount];
    Value sysFVars[kCharacterVarCount];
    Value vars[kCharacterVarCount];
    Value fvars[kCharacterVarCount];
    NamedVarMap namedSysVars;
    NamedVarMap namedSysFVars;
    NamedVarMap namedVars;
    NamedVarMap namedFVars;

    CharacterVector pos;
    CharacterVector vel;
    int32_t facing = 1;
    int32_t life = 1000;
    int32_t lifeMax = 1000;
    int32_t power = 0;
    int32_t powerMax = 3000;
    int32_t physics = 'S';  // letter codes
    int32_t stateType = 'S';
    int32_t moveType = 'I';
    uint8_t ctrl = 1;
    int32_t hitCount = 0;
    int32_t uniqueHitCount = 0;
    int32_t teamSide = 1;
    Character* customStateOwner = nullptr;
    uint8_t keyControl = 1;
    uint8_t aiFlag = 0;     // computer-controlled: commands are not read from input
    int32_t inputIndex = 0;  // input slot whose history the commands read
    std::unique_ptr<CommandFile> ownedCommands;  // the loader's; empty for helpers
    CommandFile* commands = nullptr;  // ownedCommands, or the creator's for a helper
    CompiledScript* script = nullptr;  // the script whose states this character runs
    CombatState combat;
    ScriptContext context;
};
