// ConstantsCompiler.h -- the character's constants file into the constants section.
//
// Only the [Data], [Size], [Velocity] and [Movement] sections are compiled; a key is
// accepted in whichever of them it stands. Each KEY = values line becomes one block
// [length][key][code of each value]: an empty place in the list pushes the omitted
// value, and an S or F before a value pushes 83 or 70 after it. The file knows no
// quotes: everything is upper-cased and a semicolon always starts a comment.
#pragma once

#include <string>

// Compiles the constants file at `path` and ends the section with 0xFFFF. Returns 0, or
// -1 when the file cannot be found or read ("file not found [path]" is printed) or a
// value's expression does not compile (no end word is written then); the program then
// exits with -2. An empty file gives the empty section.
int ConvertConstantsFile(const std::string& path);

// Compiles the text of a constants file. Returns 0, or -1 when an expression fails.
int SplitConstantLines(const std::string& text);

int DispatchConstantsLine(const std::string& line);
void SetConstantsSectionMode(int mode);

// 0 for a line that was written or dropped (with its message), -1 when a value's
// expression did not compile.
int CompileConstantLine(const std::string& line);

// Sets mode 0 (for tests).
void ResetConstantsCompiler();
