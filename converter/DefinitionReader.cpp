// DefinitionReader.cpp -- the [Info] and [Files] sections of a character definition.
#include "converter/DefinitionReader.h"

#include "compat/OsFile.h"
#include "compat/ShiftJis.h"
#include "converter/CodeEmitter.h"
#include "converter/ConverterMessages.h"
#include "converter/ScriptFormat.h"
#include "converter/ScriptLexer.h"
#include "converter/SourceLines.h"
#include "converter/StringTable.h"

#include <strings.h>

#include <cstdio>

namespace {

CharacterFileTable fileTable;
int sectionMode = kDefNone;

struct SectionName {
    const char* header;
    int mode;
};

// Whole-line section headers; "[Statedef " and "[State " are prefixes.
constexpr SectionName kWholeSections[] = {
    {"[Data]", kDefData},         {"[Size]", kDefSize},         {"[Velocity]", kDefVelocity},
    {"[Movement]", kDefMovement}, {"[Command]", kDefCommand},   {"[Remap]", kDefRemap},
    {"[Defaults]", kDefDefaults}, {"[Info]", kDefInfo},         {"[Files]", kDefFiles},
    {"[Arcade]", kDefArcade},     {"[EOF]", kDefNone},
};

bool HasPrefixNoCase(const std::string& line, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return line.size() >= n && strncasecmp(line.c_str(), prefix, n) == 0;
}

// The section mode of a header line, or -1 for a section the converter does not know.
int SectionModeOf(const std::string& line) {
    if (HasPrefixNoCase(line, "[Statedef ")) return kDefStatedef;
    if (HasPrefixNoCase(line, "[State ")) return kDefState;
    for (const SectionName& s : kWholeSections)
        if (strcasecmp(line.c_str(), s.header) == 0) return s.mode;
    return -1;
}

// NAME, DISPLAYNAME, AUTHOR: "=" and a quoted string, written as [key][string index].
int ParseInfoString(ScriptLexer& lexer, InfoKey key) {
    if (!lexer.NextToken().IsKind(kLexEqual)) return -1;
    const ScriptToken& value = lexer.NextToken();
    if (!value.IsKind(kLexString)) return -1;
    const int index = InternString(value.text);
    if (index < 0) return -1;
    BeginBlock();
    EmitWord(key);
    EmitWord(index);
    CommitBlock();
    return 0;
}

// PAL.DEFAULTS: "=" and a comma-separated list of integers up to 16, written as
// [3][each][0xFFFF]. The list ends at the first token after an item that is no comma.
int ParsePalDefaults(ScriptLexer& lexer) {
    if (!lexer.NextToken().IsKind(kLexEqual)) return -1;
    BeginBlock();
    EmitWord(kInfoPalDefaults);
    for (;;) {
        const ScriptToken& item = lexer.NextToken();
        if (!item.IsKind(kLexInteger) || item.ToInt() > kMaxPalDefault) return -1;
        EmitWord(item.ToInt());
        if (!lexer.NextToken().IsKind(kLexComma)) break;
    }
    EmitWord(kEndWord);
    CommitBlock();
    return 0;
}

// The value of a [Files] line: after its first "=" (never half of a Shift-JIS pair),
// from the first byte that is no blank or line feed, to the end of the line.
std::string FilesLineValue(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && line[i] != '=') i += IsShiftJisLead(static_cast<unsigned char>(line[i])) ? 2 : 1;
    if (i >= line.size()) return std::string();
    ++i;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\n')) ++i;
    return line.substr(i);
}

struct SingleFileKey {
    const char* key;
    int entry;
    Msg duplicate;
};

// Keys whose first definition wins; a later one is reported and ignored.
constexpr SingleFileKey kSingleFileKeys[] = {
    {"CMD", kFileCmd, Msg::DuplicateCmd},
    {"CNS", kFileCns, Msg::DuplicateCns},
    {"STCOMMON", kFileStCommon, Msg::DuplicateStCommon},
    {"ST", kFileSt, Msg::DuplicateSt},
};

// The table entry of a key whose last definition wins, or -1.
int ReplaceableFileEntry(const std::string& key) {
    if (key == "SPRITE") return kFileSprite;
    if (key == "ANIM") return kFileAnim;
    if (key == "SOUND") return kFileSound;
    for (int n = 0; n < 16; ++n)
        if (key == "ST" + std::to_string(n)) return kFileSt0 + n;
    for (int n = 1; n <= 12; ++n)
        if (key == "PAL" + std::to_string(n)) return kFilePal1 + n - 1;
    return -1;
}

}  // namespace

const CharacterFileTable& GetCharacterFileTable() { return fileTable; }

void ResetDefinitionReader() {
    for (std::string& name : fileTable) name.clear();
    sectionMode = kDefNone;
}

void SetDefSectionMode(int mode) { sectionMode = mode; }

int ParseInfoLine(const std::string& line) {
    ScriptLexer lexer = CreateLexer(line);
    const std::string key = lexer.NextToken().text;
    if (key == "NAME") return ParseInfoString(lexer, kInfoName);
    if (key == "DISPLAYNAME") return ParseInfoString(lexer, kInfoDisplayName);
    if (key == "AUTHOR") return ParseInfoString(lexer, kInfoAuthor);
    if (key == "PAL.DEFAULTS") return ParsePalDefaults(lexer);
    if (key == "VERSIONDATE" || key == "KELTOVERSION") return 0;
    PrintMessage(Msg::UnknownInfoProperty);
    return 0;
}

int ParseFilesLine(const std::string& line) {
    const std::string value = FilesLineValue(line);
    ScriptLexer lexer = CreateLexer(line);
    const std::string key = lexer.NextToken().text;
    for (const SingleFileKey& single : kSingleFileKeys) {
        if (key != single.key) continue;
        if (value.empty()) return 0;
        if (!fileTable[single.entry].empty())
            PrintMessage(single.duplicate);
        else
            fileTable[single.entry] = value;
        return 0;
    }
    const int entry = ReplaceableFileEntry(key);
    if (entry >= 0) {
        if (!value.empty()) fileTable[entry] = value;
        return 0;
    }
    if (key == "BIN" || key == "AI") return 0;
    PrintMessage(Msg::UnknownFilesProperty, line);
    return 0;
}

int ParseArcadeLine(const std::string&) { return 0; }

int DispatchDefLine(const std::string& line) {
    if (!line.empty() && line[0] == '[') {
        const int mode = SectionModeOf(line);
        SetDefSectionMode(mode < 0 ? kDefNone : mode);
        if (mode < 0) PrintMessage(Msg::UndefinedSection, line);
        return 0;
    }
    switch (sectionMode) {
    case kDefInfo: return ParseInfoLine(line);
    case kDefFiles: return ParseFilesLine(line);
    case kDefArcade: return ParseArcadeLine(line);
    default: return 0;
    }
}

int SplitDefLines(const std::string& text) {
    const int result = SplitSourceLines(text, QuoteMode::Recognised, DispatchDefLine);
    if (result != 0) return result;
    EmitMarker(kEndWord);
    return 0;
}

int LoadDefFile(const std::string& path) {
    ResetDefinitionReader();
    FILE* file = OsOpenFile(path, "rb");
    if (!file) {
        PrintMessage(Msg::DefCannotOpen);
        return -1;
    }
    std::fclose(file);
    std::string text;
    if (!ReadWholeFile(path, text) || text.empty()) return -1;
    text.push_back('\r');
    return SplitDefLines(text);
}
