// ConverterMain.cpp -- the ravelbind program: one character into one compiled script file.
//
// The run is linear: keyword maps, definition path, output header, definition, constants,
// data\core.cns, the state and command files, then the final write. Nothing but the
// 12-byte header reaches the output before the final write, so a failed run leaves a
// file that no reader accepts.
#include "converter/ConverterMain.h"

#include "compat/OsFile.h"
#include "converter/CodeEmitter.h"
#include "converter/ConstantsCompiler.h"
#include "converter/ConverterMessages.h"
#include "converter/DefinitionReader.h"
#include "converter/FileSearch.h"
#include "converter/KeywordMaps.h"
#include "converter/OutputFile.h"
#include "converter/StateFileReader.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsageOrDefinition = -1;
constexpr int kExitUnusableInput = -2;
constexpr int kExitWriteOrStates = -3;

// The state and command files, in the order their records are written.
int ConvertStateFiles(const CharacterFileTable& files, const std::string& input) {
    for (int entry = kFileStCommon; entry <= kFileCmd; ++entry) {
        const std::string& name = files[entry];
        if (name.empty()) {
            if (entry == kFileStCommon) return PrintMessage(Msg::NoStCommonInDef), kExitWriteOrStates;
            if (entry == kFileCmd) return PrintMessage(Msg::NoCmdInDef), kExitWriteOrStates;
            continue;
        }
        const std::string path = SearchInputFile(name, input);
        if (ConvertStateFile(path) != 0) return PrintMessage(Msg::ConversionFailed, path), kExitWriteOrStates;
    }
    return kExitOk;
}

// Steps from the definition to the last state file; the code stays in memory.
int ConvertInputs(const std::string& input, const std::string& defPath) {
    if (LoadDefFile(defPath) != 0) return kExitUsageOrDefinition;
    const CharacterFileTable& files = GetCharacterFileTable();
    if (files[kFileCns].empty()) return PrintMessage(Msg::NoCnsInDef), kExitUnusableInput;
    if (ConvertConstantsFile(SearchInputFile(files[kFileCns], input)) != 0) return kExitUnusableInput;
    if (ConvertStateFile("data\\core.cns") != 0) return PrintMessage(Msg::CoreCnsNotFound), kExitWriteOrStates;
    return ConvertStateFiles(files, input);
}

// Everything after the argument check, with the output open.
int ConvertToOutput(const std::string& input, const std::string& defPath, const std::string& outName) {
    FILE* out = OsOpenFile(outName, "wb");
    if (!out) return PrintMessage(Msg::OutputFailed, outName), kExitUnusableInput;
    if (!WriteHeader(out)) {
        std::fclose(out);
        return PrintMessage(Msg::OutputFailed, outName), kExitWriteOrStates;
    }
    const int result = ConvertInputs(input, defPath);
    if (result != kExitOk) {
        std::fclose(out);
        return result;
    }
    const bool written = WriteFinalOutput(out);
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) return PrintMessage(Msg::OutputFailed, outName), kExitWriteOrStates;
    return kExitOk;
}

}  // namespace

int ConverterMain(int argc, char** argv) {
    if (argc != 3) {
        PrintMessage(Msg::Usage, argc > 0 && argv[0] ? argv[0] : "");
        return kExitUsageOrDefinition;
    }
    BuildKeywordMaps();
    ResetCode();
    const std::string input = argv[1];
    const std::string defPath = FindDefinitionPath(input);
    int result = kExitUnusableInput;
    if (defPath.empty())
        PrintMessage(Msg::InputNotFound, input);
    else
        result = ConvertToOutput(input, defPath, argv[2]);
    FreeKeywordMaps();
    std::fflush(stdout);
    return result;
}
