// OutputFile.h -- little-endian writes to the compiled file, and its final step.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Write the low 2 or 4 bytes of `value`, little-endian. False when the write fails.
bool WriteU16(FILE* file, uint32_t value);
bool WriteU32(FILE* file, uint32_t value);

// Writes every word of `words` as u16 little-endian, gathered into one write. False
// when fewer bytes were written.
bool WriteU16Words(FILE* file, const std::vector<uint16_t>& words);

// Writes `bytes` whole. False when fewer bytes were written.
bool WriteBytes(FILE* file, const std::string& bytes);

// Writes the 12-byte header: the magic, then the length placeholder "----". Returns
// false when the magic could not be written whole; the placeholder is not checked
// (the final step replaces it, and a failed final step is reported then).
bool WriteHeader(FILE* file);

// The final step of a successful run: appends the end word of the states section,
// prints "Code Size: %dbyte.\n", writes the string table and the code words, writes the
// file's length at offset 8, and flushes. False when any write, seek or flush fails.
// The caller still closes the file and checks that too.
bool WriteFinalOutput(FILE* file);
