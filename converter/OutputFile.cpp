// OutputFile.cpp -- byte order, the header and the final write of the compiled file.
#include "converter/OutputFile.h"

#include "converter/CodeEmitter.h"
#include "converter/ScriptFormat.h"
#include "converter/StringTable.h"

// Writes the compiled file's integers byte by byte, so their order does not depend on the host.
// WriteHeader reserves four bytes that WriteFinalOutput later overwrites with the file length, so
// the header must come first and the file must be seekable.
bool WriteU16(FILE* file, uint32_t value) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xFF),
                                    static_cast<unsigned char>((value >> 8) & 0xFF)};
    return std::fwrite(bytes, 1, 2, file) == 2;
}

// The low word goes first: 0x12345678 is written as 78 56 34 12.
bool WriteU32(FILE* file, uint32_t value) { return WriteU16(file, value & 0xFFFF) && WriteU16(file, value >> 16); }

bool WriteU16Words(FILE* file, const std::vector<uint16_t>& words) {
    std::vector<unsigned char> bytes(words.size() * 2);
    for (size_t i = 0; i < words.size(); ++i) {
        bytes[2 * i] = static_cast<unsigned char>(words[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(words[i] >> 8);
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool WriteBytes(FILE* file, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool WriteHeader(FILE* file) {
    if (std::fwrite(kScriptMagic, 1, kScriptMagicSize, file) != kScriptMagicSize) return false;
    std::fwrite(kLengthPlaceholder, 1, 4, file);
    return true;
}

bool WriteFinalOutput(FILE* file) {
    // Must precede WriteCodeWords, or the end word would miss the file.
    EmitMarker(kEndWord);
    std::printf("Code Size: %dbyte.\n", static_cast<int>(CodeOutputSize()));
    if (!WriteStringTable(file) || !WriteCodeWords(file)) return false;
    // Taken while the position is still at the end, so it equals the file's length.
    const long length = std::ftell(file);
    if (length < 0 || length > 0xFFFFFFFFL) return false;
    if (std::fseek(file, static_cast<long>(kLengthOffset), SEEK_SET) != 0) return false;
    if (!WriteU32(file, static_cast<uint32_t>(length))) return false;
    // Buffered bytes may fail to reach the file only at this point.
    return std::fflush(file) == 0;
}
