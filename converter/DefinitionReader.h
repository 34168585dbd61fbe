// DefinitionReader.h -- the character definition (.def) as the converter reads it.
//
// [Info] becomes the info section of the compiled file (name, display name, author,
// default palettes); [Files] fills the CharacterFileTable with the names of the files
// the later steps convert. Every other section is read over.
#pragma once

#include <array>
#include <string>

// Entries of the CharacterFileTable.
enum CharacterFile : int {
    kFileSprite = 0,
    kFileAnim = 1,
    kFileSound = 2,
    kFilePal1 = 3,      // PAL1..PAL12 are 3..14
    kFileCns = 15,
    kFileStCommon = 16,
    kFileSt = 17,
    kFileSt0 = 18,      // ST0..ST15 are 18..33
    kFileCmd = 34,
    kCharacterFileCount = 35,
};

// The file names of the [Files] section, each empty until a line sets it.
using CharacterFileTable = std::array<std::string, kCharacterFileCount>;

const CharacterFileTable& GetCharacterFileTable();

// Section modes of the definition; only Info, Files and Arcade have line handlers.
enum DefSection : int {
    kDefNone = 0,
    kDefStatedef = 1,
    kDefState = 2,
    kDefData = 3,
    kDefSize = 4,
    kDefVelocity = 5,
    kDefMovement = 6,
    kDefCommand = 7,
    kDefRemap = 8,
    kDefDefaults = 9,
    kDefInfo = 10,
    kDefFiles = 11,
    kDefArcade = 12,
};

// Reads the definition at `path`: empties the CharacterFileTable, writes the info
// section into the code and fills the table. Returns 0, or -1 when the file cannot be
// opened ("file can't open.\n"), is empty, cannot be read whole, or has a bad NAME,
// DISPLAYNAME, AUTHOR or PAL.DEFAULTS line (no message); then no info end word is
// written.
int LoadDefFile(const std::string& path);

// Splits the definition text and dispatches its lines; writes the info end word after
// the last line. Returns the first non-zero line result, or 0.
int SplitDefLines(const std::string& text);

int DispatchDefLine(const std::string& line);
void SetDefSectionMode(int mode);
int ParseInfoLine(const std::string& line);
int ParseFilesLine(const std::string& line);
int ParseArcadeLine(const std::string& line);

// Empties the table and sets mode 0 (for tests).
void ResetDefinitionReader();
