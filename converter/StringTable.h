// StringTable.h -- the strings of a conversion, each stored once, in first-use order.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The index of `text` (compared byte for byte), adding it at the end when new. Returns
// -1 when the table is full (every index a u16 can name, 0..65534, is taken); the
// caller drops the line.
int InternString(const std::string& text);

size_t StringCount();
const std::string& StringAt(size_t index);

// Prints "文字列テーブル:%d個\n", then writes N, 0xAAAA, the N offsets and the padded
// strings, printing "%3d%s\n" for each. False when a write fails.
bool WriteStringTable(FILE* file);

// Empties the table (end of the run, and for tests).
void ClearStringTable();
