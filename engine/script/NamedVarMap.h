// NamedVarMap.h -- variables addressed by name, and the two program-wide maps.
//
// Names are byte strings compared exactly (case matters). A system-variable name whose
// first byte is '#', '$' or '@' lives in one of two global maps shared by every
// character for the whole run; every other name lives in the character's own maps.
// Reading an absent name creates nothing: it gives what a created entry would hold
// (none in a character's map, int 0 or float 0.0 in the global maps), so names that
// are only read never grow the maps.
#pragma once

#include "engine/script/Value.h"

#include <map>
#include <string>
#include <string_view>

class NamedVarMap {
public:
    // Stores a copy of `value` under `name`, replacing an earlier one.
    void Set(std::string_view name, const Value& value);
    // Copies the value stored under `name` into `out`; false (and `out` unchanged)
    // when the name is absent.
    bool Get(std::string_view name, Value& out) const;
    bool Contains(std::string_view name) const;
    size_t Size() const { return vars_.size(); }
    void Clear() { vars_.clear(); }

private:
    std::map<std::string, Value, std::less<>> vars_;
};

// True for names that go to the global maps: the first byte is '#', '$' or '@'.
bool IsGlobalVarName(std::string_view name);

NamedVarMap& GlobalIntVars();
NamedVarMap& GlobalFloatVars();
void SetGlobalIntVar(std::string_view name, const Value& value);
void SetGlobalFloatVar(std::string_view name, const Value& value);
// `out` becomes the stored value, or int 0 / float 0.0 for an absent name.
void GetGlobalIntVar(std::string_view name, Value& out);
void GetGlobalFloatVar(std::string_view name, Value& out);
// Empties both global maps (tests).
void ResetGlobalNamedVars();
