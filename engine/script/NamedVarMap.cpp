// NamedVarMap.cpp -- named variables and the global maps.
#include "engine/script/NamedVarMap.h"

void NamedVarMap::Set(std::string_view name, const Value& value) {
    // The map's transparent comparison lets find take the string_view directly, so a std::string
    // is built only when a new name is inserted.
    auto it = vars_.find(name);
    if (it == vars_.end()) vars_.emplace(std::string(name), value);
    else it->second = value;
}

bool NamedVarMap::Get(std::string_view name, Value& out) const {
    auto it = vars_.find(name);
    if (it == vars_.end()) return false;
    out = it->second;
    return true;
}

bool NamedVarMap::Contains(std::string_view name) const { return vars_.find(name) != vars_.end(); }

bool IsGlobalVarName(std::string_view name) {
    // The empty test must come first, since name[0] of an empty view is out of bounds.
    return !name.empty() && (name[0] == '#' || name[0] == '$' || name[0] == '@');
}

NamedVarMap& GlobalIntVars() {
    // Built on the first call, so code running during static initialisation can use it too.
    static NamedVarMap vars;
    return vars;
}

NamedVarMap& GlobalFloatVars() {
    static NamedVarMap vars;
    return vars;
}

void SetGlobalIntVar(std::string_view name, const Value& value) { GlobalIntVars().Set(name, value); }
void SetGlobalFloatVar(std::string_view name, const Value& value) { GlobalFloatVars().Set(name, value); }

void GetGlobalIntVar(std::string_view name, Value& out) {
    // Get leaves `out` alone for an absent name, so the default must be written here; it is not
    // stored in the map.
    if (!GlobalIntVars().Get(name, out)) out.SetInt(0);
}

void GetGlobalFloatVar(std::string_view name, Value& out) {
    if (!GlobalFloatVars().Get(name, out)) out.SetFloat(0.0f);
}

void ResetGlobalNamedVars() {
    GlobalIntVars().Clear();
    GlobalFloatVars().Clear();
}
