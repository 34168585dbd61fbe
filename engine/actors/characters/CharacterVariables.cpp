// CharacterVariables.cpp -- a character's named variables and the global routing.
#include "engine/actors/characters/Character.h"

namespace {

// Reads and writes a character's named variables, kept in four separate maps. The plain accessors
// touch only those maps, while the sys ones first test the name with IsGlobalVarName and hand a
// match to the global store instead. A name missing from the character's own map reads as none, so
// `out` never keeps what the caller had in it.
void GetOwn(const NamedVarMap& map, std::string_view name, Value& out) {
    if (!map.Get(name, out)) out.SetNone();
}

}  // namespace

void Character::SetNamedVar(std::string_view name, const ::Value& value) { namedVars.Set(name, value); }
void Character::SetNamedFVar(std::string_view name, const ::Value& value) { namedFVars.Set(name, value); }
void Character::GetNamedVar(std::string_view name, ::Value& out) const { GetOwn(namedVars, name, out); }
void Character::GetNamedFVar(std::string_view name, ::Value& out) const { GetOwn(namedFVars, name, out); }

void Character::SetNamedSysVar(std::string_view name, const ::Value& value) {
    // GetNamedSysVar makes the same test, so both sides must agree on which names are global.
    if (IsGlobalVarName(name)) SetGlobalIntVar(name, value);
    else namedSysVars.Set(name, value);
}

void Character::SetNamedSysFVar(std::string_view name, const ::Value& value) {
    if (IsGlobalVarName(name)) SetGlobalFloatVar(name, value);
    else namedSysFVars.Set(name, value);
}

void Character::GetNamedSysVar(std::string_view name, ::Value& out) const {
    if (IsGlobalVarName(name)) GetGlobalIntVar(name, out);
    else GetOwn(namedSysVars, name, out);
}

void Character::GetNamedSysFVar(std::string_view name, ::Value& out) const {
    if (IsGlobalVarName(name)) GetGlobalFloatVar(name, out);
    else GetOwn(namedSysFVars, name, out);
}
